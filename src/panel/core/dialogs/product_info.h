// What the product information dialog says about the first unit and the software.
#pragma once

#include <string>

namespace kiv
{

class HardwareLibrary;
struct Instrument;

/// A text is empty when the fact is not known.
struct ProductInfo
{
    std::string model;
    std::string serialNumber;
    std::string recordLength;
    std::string usbSpeed;
    std::string hardwareVersion;
    std::string firmwareVersion;
    std::string softwareVersion;
    std::string libraryVersion;
    std::string calibrationTime;
};

ProductInfo DescribeProduct(const Instrument& instrument, HardwareLibrary& hardware);

/// The transfer rate, measured anew; empty when the library cannot tell.
std::string MeasureThroughput(HardwareLibrary& hardware);

} // namespace kiv
