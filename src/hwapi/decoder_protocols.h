// The protocol words of a DecodeResult: what the program tells each bus's decoder library about its input.
// A `...Line` word is the bit number of that signal in the words of the bit stream.
#pragma once

#include "hwapi/decode_bus_fields.h"

#include <cstdint>

namespace kiv
{

#pragma pack(push, 1)

// ARINC 429 and MIL-STD-1553 are three-level signals, thresholded twice: `upperLine` is 1 above the higher level,
// `lowerLine` is 1 above the lower one.
struct Arinc429Protocol
{
    Arinc429Leg leg = Arinc429Leg::A;
    std::int32_t upperLine = 0;
    std::int32_t lowerLine = 1;
    Arinc429Rate rate = Arinc429Rate::Low12500;
    std::int32_t toleranceIndex = 0;
    std::int32_t equipmentIndex = 0;
    DataFormat format = DataFormat::Hex;
};

struct CanProtocol
{
    std::int32_t line = 0;    // 1 is recessive
    std::int32_t bitRate = 0; // bit/s; 0: automatic
    std::int32_t reserved = 0;
    std::int32_t noBitStuffing = 0;
};

struct DpAuxProtocol
{
    DataFormat format = DataFormat::Hex;
};

struct I2cProtocol
{
    std::int32_t sclLine = 0;
    std::int32_t sdaLine = 1;
    std::int32_t addressBits = 7; // 7, 8 (with the direction bit) or 10
    DataFormat format = DataFormat::Hex;
};

struct LinProtocol
{
    std::int32_t bitRate = 0; // bit/s; 0: measured on each frame's sync field
    std::int32_t line = 0;
    std::int32_t reserved = 0;
    LinVersion version = LinVersion::V1_2;
    LinChecksum checksum = LinChecksum::Classic;
};

struct MilStd1553Protocol
{
    std::int32_t upperLine = 0;
    std::int32_t lowerLine = 1;
    MilBusPair busPair = MilBusPair::Primary;
    std::int32_t responseFromIndex = 0;
    std::int32_t responseToIndex = 0;
    std::int32_t minimumGapIndex = 0;
    std::int32_t toleranceIndex = 0;
    DataFormat format = DataFormat::Hex;
};

struct ProfibusProtocol
{
    std::int32_t autoDetect = 0; // rate and polarity
    std::int32_t line = 0;       // idles high
    std::int32_t bitRate = 0;
    std::int32_t reserved = 0;
    std::int32_t msbFirst = 0;
    DataFormat format = DataFormat::Hex;
};

struct SpiProtocol
{
    std::int32_t clockLine = 0;
    std::int32_t csLine = 3;
    std::int32_t mosiLine = 1;
    std::int32_t misoLine = 2;
    std::int32_t wires = 4; // 2: clock and MOSI; 3: also CS; 4: also MISO
    std::int32_t wordBits = 8;
    SpiEdge mosiEdge = SpiEdge::Rising;
    SpiEdge misoEdge = SpiEdge::Rising;
    std::uint8_t csActiveLow = 1;
    std::uint8_t msbFirst = 1;
    SpiGuardTime guardTime{};
    DataFormat format = DataFormat::Hex;
};

struct UartProtocol
{
    std::int32_t autoDetect = 0; // rate, data bits and parity
    std::int32_t line = 0;       // idles high
    std::int32_t bitRate = 0;
    std::int32_t dataBits = 8;
    UartParity parity = UartParity::None;
    std::int32_t stopBitsIndex = 0;
    DataFormat format = DataFormat::Hex;
};

struct UsbProtocol
{
    std::int32_t dPlusLine = 0;
    std::int32_t dMinusLine = 1;
    UsbSpeed speed = UsbSpeed::Auto;
    UsbReportFormat reportFormat = UsbReportFormat::Bytes8;
    UsbMarkedPid markedPid = UsbMarkedPid::Sof;
    std::int32_t reserved = 0;
    DataFormat format = DataFormat::Hex;
};

#pragma pack(pop)

} // namespace kiv
