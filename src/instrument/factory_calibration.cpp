#include "instrument/factory_calibration.h"

#include "hwapi/hardware_calls.h"
#include "instrument/instrument.h"

#include <algorithm>

namespace kiv
{
namespace
{

constexpr double kNominalGainCode = 24.0;
constexpr std::int32_t kNominalOffsetDac = 1350;
constexpr std::int32_t kOffsetDacBase = 1500;
constexpr std::int32_t kNominalThreshold = 2200;
constexpr std::int32_t kNominalFullScale = 1000;

// The row of the factory's zero steps for each volt range: ranges that share an amplifier gain share a row.
constexpr std::array<int, VoltDivCount()> kStepRowOfRange{0, 1, 2, 3, 1, 2, 3, 1, 2, 3, 4, 4};

bool IsSensitiveRange(int range)
{
    return VoltDivAt(range) <= 5;
}

// How far the zero levels of the two channels move at the rates that disturb them. The values are single precision.
std::array<double, 2> ZeroShift(bool variant, int range, std::int64_t rate)
{
    const bool sensitive = IsSensitiveRange(range);
    if (variant)
        return rate == 80'000'000 ? std::array{-6.0, -6.0} : std::array{0.0, 0.0};
    if (rate == 40'000'000)
    {
        const double shift = sensitive ? 5.6F : 2.8F;
        return {shift, shift};
    }
    if (rate == 100'000'000)
        return sensitive ? std::array{42.5, 37.5} : std::array{double{22.8F}, 19.0};
    return {};
}

CalibrationEntry FactoryEntry(const DeviceRecord& record, bool variant, int range, std::int64_t rate)
{
    const auto step = [&](int index) {
        return static_cast<double>(record.stepMultiplier) * record.zeroSteps[kStepRowOfRange[range]][index];
    };
    const std::array<double, 2> shift = ZeroShift(variant, range, rate);
    const std::array<double, 2> gain{static_cast<double>(record.gainCode[0]), static_cast<double>(record.gainCode[1])};
    const bool sensitive = IsSensitiveRange(range);

    using enum CalibrationCondition;
    CalibrationEntry entry;
    entry[FirstIsSource] = {{step(0) + shift[0], step(1) + shift[1]}, gain};
    entry[SecondIsSource] = {{step(2) + shift[0], step(3) + shift[1]}, gain};
    entry[FirstAlone] = {{step(0) + (sensitive ? 40 : 17), step(1) + (sensitive ? 120 : 65)}, gain};
    entry[SecondAlone] = {{step(2) - 15, step(3) + (sensitive ? 40 : 20)}, gain};
    return entry;
}

void FillFactoryTables(UnitCalibration& tables, const DeviceRecord& record, bool variant)
{
    for (int range = 0; range < VoltDivCount(); ++range)
    {
        for (int rateClass = 0; rateClass < RateCount(); ++rateClass)
            tables[range][rateClass] = FactoryEntry(record, variant, range, RateAt(rateClass));
    }
}

void FillNominalTables(UnitCalibration& tables)
{
    CalibrationEntry nominal;
    nominal.groups.fill({.gainCode = {kNominalGainCode, kNominalGainCode}});
    for (RangeCalibration& range : tables)
        range.fill(nominal);
}

void ApplyFactoryBlock(CalibrationState& calibration, int unit, const DeviceRecord& record, bool variant)
{
    std::int32_t& firstDac = calibration.iDacOfs[ChannelOf(unit, 0)];
    std::int32_t& secondDac = calibration.iDacOfs[ChannelOf(unit, 1)];
    const auto& thresholds = record.thresholds;

    if (record.hardwareVersion == DeviceRecord::kNoFactoryValues)
    {
        FillNominalTables(calibration.tables[unit]);
        firstDac = secondDac = kNominalOffsetDac;
        calibration.iCalThres.fill(kNominalThreshold);
        calibration.iCalThres[6] = calibration.iCalThres[7] = kNominalFullScale;
    }
    else if (record.hardwareVersion == DeviceRecord::kThresholdsOnly)
    {
        FillNominalTables(calibration.tables[unit]);
        firstDac = kOffsetDacBase - record.offsetDac[0];
        secondDac = kOffsetDacBase - record.offsetDac[1];
        calibration.iCalThres = {thresholds[0], thresholds[1], thresholds[2],     thresholds[3],
                                 thresholds[0], thresholds[1], kNominalFullScale, kNominalFullScale};
    }
    else if (record.hardwareVersion > 0)
    {
        FillFactoryTables(calibration.tables[unit], record, variant);
        firstDac = record.offsetDac[0];
        secondDac = record.offsetDac[1];
        std::ranges::copy(thresholds, calibration.iCalThres.begin());
    }
}

} // namespace

void LoadFactoryCalibration(Instrument& instrument, HardwareLibrary& hardware, int unit)
{
    const Devices& devices = instrument.devices;
    if (devices.IsOnBoardCal())
    {
        hardware.KivHwInfo(unit, InfoSelector::RestoreFactoryCalibration, nullptr);
        return;
    }
    if (!devices.m_DevRec[unit].HasFactoryBlock())
        return;

    CalibrationState& calibration = instrument.calibration;
    ApplyFactoryBlock(calibration, unit, devices.m_DevRec[unit], devices.m_fUnitVariant[unit]);
    SendDac(hardware, unit, Dac::Offset1, calibration.iDacOfs[ChannelOf(unit, 0)]);
    SendDac(hardware, unit, Dac::Offset2, calibration.iDacOfs[ChannelOf(unit, 1)]);
}

} // namespace kiv
