// The calibration of units that do not calibrate themselves, in the form in which it is stored.
#pragma once

#include "hwapi/channels.h"
#include "instrument/scales.h"
#include "instrument/sync.h"

#include <array>
#include <cstdint>
#include <string>

namespace kiv
{

// One value for each of a unit's two converters.
struct CalibrationGroup
{
    std::array<double, 2> offset{};   // the code at 0 V
    std::array<double, 2> gainCode{}; // millivolts per code at 1 V/div = (gainCode + 240) / 10
};

// The conditions under which the groups of an entry hold.
enum class CalibrationCondition
{
    FirstIsSource, // both channels on
    SecondIsSource,
    FirstAlone, // both converters sample one input
    SecondAlone,
};

struct CalibrationEntry
{
    CalibrationGroup& operator[](CalibrationCondition condition) { return groups[static_cast<int>(condition)]; }
    const CalibrationGroup& operator[](CalibrationCondition condition) const
    {
        return groups[static_cast<int>(condition)];
    }

    std::array<CalibrationGroup, 4> groups{};
};

using RangeCalibration = std::array<CalibrationEntry, RateCount()>;   // by rate class
using UnitCalibration = std::array<RangeCalibration, VoltDivCount()>; // by volt range
using CalibrationTables = PerUnit<UnitCalibration>;

static_assert(sizeof(CalibrationEntry) == 128);
static_assert(sizeof(CalibrationTables) == 119'808);

// The two columns that the screen shows while a calibration runs.
struct CalibrationProgress
{
    std::string steps;
    std::string results;
};

struct CalibrationState
{
    CalibrationTables tables{};
    PerChannel<std::int32_t> iDacOfs{};      // offset-converter codes
    std::array<std::int32_t, 8> iCalThres{}; // trigger-comparator codes
    bool m_fCalibrated = false;              // the tables were measured, not derived from the factory values

    AtomicFlag m_fCalibRunning;
    AtomicFlag m_fCalibRemote; // started by a remote command: no instruction box
    AtomicFlag m_fCalibrating; // the UTILITY page's item is switched on
    Guarded<CalibrationProgress> m_pCalibText;
};

} // namespace kiv
