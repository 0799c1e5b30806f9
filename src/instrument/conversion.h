// From converter codes to volts: the calibration in force, and whole records in microvolts.
// Everything here reads the frame, so hold the drawing lock unless this is the capture thread.
#pragma once

#include "instrument/frame_view.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace kiv
{

struct Instrument;

// A code means (code - offset) * gain + voltage offset millivolts at the input. On-board units bring these values with
// each frame; the other units' come from the calibration tables, for a volts-per-division value in millivolts.
double GetCalOffset(const Instrument& instrument, int channel, std::int32_t voltDiv);
double GetCalGain(const Instrument& instrument, int channel, std::int32_t voltDiv = 0); // 0: the channel's setting
double GetCalVoltOffset(const Instrument& instrument, int channel);

// What a code in the channel's own buffer means: the frame's own values on an on-board unit, the calibration tables
// otherwise, with the channel's probe factor either way.
ChannelCalibration CalibrationOf(const Instrument& instrument, int channel);

// Where the values of a converted record lie in time, in picoseconds from the trigger.
struct RecordTiming
{
    std::int64_t m_i64RecStart = 0;
    std::int64_t m_i64RecEnd = 0; // one period after the last value
    std::int64_t m_i64RecPeriod = 1;
    std::int64_t m_i64RecTrigPos = 0; // on-board units only: the horizontal position
    std::int64_t m_i64RecTrigOfs = 0; // on-board units only: the trigger offset of the channel's unit
};

// One channel of the live frame in microvolts at the probe tip, converted as it is read, so that even the longest
// record needs no memory. A grounded or missing channel reads as zeros.
class RecordReader
{
public:
    // Nothing for a channel that is not present, or that is hidden on a unit without on-board calibration.
    static std::optional<RecordReader> Open(const Instrument& instrument, int channel);

    const RecordTiming& Timing() const { return m_timing; }
    std::int64_t Count() const { return m_count; }

    // For an index below Count().
    std::int64_t operator[](std::int64_t index) const;

private:
    // The samples of one converter, from the first that is converted.
    struct Lane
    {
        std::span<const std::int16_t> samples;
        ChannelCalibration calibration;
    };

    RecordReader() = default;
    static RecordReader OpenSoftwareCal(const Instrument& instrument, int channel);
    static RecordReader ConvertRecordAlt(const Instrument& instrument, int channel);

    RecordTiming m_timing;
    std::int64_t m_count = 0;
    std::array<Lane, 2> m_lanes;
    int m_laneCount = 0; // 2 when the converters take turns, 0 for a record of zeros
    bool m_onBoardCal = false;
};

enum class ConvertResult
{
    Converted,
    NoChannel, // `values` and `timing` are untouched
    NoMemory,  // likewise; show kConvertMemoryError once the drawing lock is released
};

inline constexpr std::string_view kConvertMemoryError = "Memory Error. Please contact your supplier";

// The whole record at once; `values` takes its length and keeps its capacity from call to call.
ConvertResult ConvertRecord(const Instrument& instrument, int channel, std::vector<std::int64_t>& values,
                            RecordTiming& timing);

} // namespace kiv
