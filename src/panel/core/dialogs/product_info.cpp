#include "panel/core/dialogs/product_info.h"

#include "base/format.h"
#include "base/local_time.h"
#include "base/text.h"
#include "hwapi/hardware_calls.h"
#include "instrument/instrument.h"

namespace kiv
{
namespace
{

constexpr std::string_view kDemoSeries = "RI";

bool IsDemo(const Devices& devices)
{
    return devices.m_fDemo || (!devices.IsOnBoardCal() && devices.m_DevRec[0].DeviceId().starts_with(kDemoSeries));
}

// The memory of a unit without on-board calibration shows in the second letter of its ID. Empty for an unknown unit.
std::string_view MemoryOf(const Devices& devices)
{
    if (devices.IsOnBoardCal())
        return devices.m_iModelCode == ModelCode::OnBoard10K ? "10K/Channel" : "64M/Channel";

    const std::string_view id = devices.m_fDemo ? kDemoSeries : devices.m_DevRec[0].DeviceId();
    if (id.size() < 2 || id[0] != DeviceRecord::kSeriesLetter)
        return {};
    const std::string_view letter = id.substr(1, 1);
    if (Contains("BDFH", letter) || (letter == "K" && devices.m_iModelCode == ModelCode::Software512K))
        return "512K/Channel";
    if (Contains("GM", letter))
        return "2M/Channel";
    return Contains("ACELIK", letter) ? "64K/Channel" : "";
}

int MillisecondsPerMebibyte(HardwareLibrary& hardware)
{
    return QueryInfo<std::int32_t>(hardware, 0, InfoSelector::TransferTime);
}

double MegabitsPerSecond(int millisecondsPerMebibyte)
{
    return 8388.608 / millisecondsPerMebibyte;
}

std::string UsbSpeed(const Instrument& instrument, HardwareLibrary& hardware)
{
    constexpr int kQuickestFullSpeedMs = 300;
    const int transferMs = MillisecondsPerMebibyte(hardware);
    if (transferMs == 0)
        return {};
    if (instrument.engineering.m_fEngineering)
        return Format("%.3f Mb, T = %.2f", MegabitsPerSecond(transferMs),
                      static_cast<double>(hardware.KivTemperature()) / kTemperatureStepsPerDegree);
    return transferMs >= kQuickestFullSpeedMs ? "Full Speed(12M/Bits)" : "High Speed(480M/Bits)";
}

std::string UnitVersion(int packed)
{
    return packed > 0 ? Format("Ver %d.%02d", packed / 16 + 1, packed % 16) : "Ver 1.00";
}

std::string FileVersionText(const FileVersion& version, std::string_view file)
{
    return Format("Ver %d.%d.%d.%d (%s)", version[0], version[1], version[2], version[3], file);
}

std::string CalibrationTime(const Devices& devices, HardwareLibrary& hardware)
{
    std::int64_t time =
        devices.IsOnBoardCal() ? QueryInfo<CalibrationTimeQuery>(hardware, 0, InfoSelector::CalibrationTime).time : 0;
    if (time <= 0)
        time = devices.m_DevRec[0].calibrationTime;
    return time > 0 ? FormatLocalTime(time, "%d-%b-%Y %H:%M:%S") : "";
}

} // namespace

ProductInfo DescribeProduct(const Instrument& instrument, HardwareLibrary& hardware)
{
    const Devices& devices = instrument.devices;
    ProductInfo info{.model = "Unknown Device",
                     .recordLength = std::string(MemoryOf(devices)),
                     .usbSpeed = UsbSpeed(instrument, hardware),
                     .softwareVersion = FileVersionText(devices.m_iVerExe, "Kiv.EXE"),
                     .libraryVersion = FileVersionText(devices.m_iVerLib, "KivRun.DLL")};
    if (info.recordLength.empty())
        return info;

    const DeviceRecord& unit = devices.m_DevRec[0];
    info.model = IsDemo(devices) ? "Demo Mode" : unit.ModelName();
    info.serialNumber = unit.DeviceId();
    info.hardwareVersion = UnitVersion(unit.hardwareVersion);
    info.firmwareVersion = UnitVersion(unit.firmwareVersion);
    info.calibrationTime = CalibrationTime(devices, hardware);
    return info;
}

std::string MeasureThroughput(HardwareLibrary& hardware)
{
    const int transferMs = MillisecondsPerMebibyte(hardware);
    return transferMs == 0 ? "" : Format("%.3f M/Bits(RTS)", MegabitsPerSecond(transferMs));
}

} // namespace kiv
