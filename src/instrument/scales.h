// The fixed scales of the instrument (time base, volts per division, calibration rates) and the steps along them.
#pragma once

#include <array>
#include <cstdint>

namespace kiv
{

struct Instrument;

inline constexpr std::int64_t kPicosecondsPerSecond = 1'000'000'000'000;

// The time base is held as T, the points per second at 100 points per division. T must be positive.
constexpr std::int64_t DivisionTime(std::int64_t timeDiv) // picoseconds
{
    return 100 * kPicosecondsPerSecond / timeDiv;
}

// The time across the ten divisions, in picoseconds.
constexpr std::int64_t SpanFromTimeBase(std::int64_t timeDiv)
{
    return 1000 * kPicosecondsPerSecond / timeDiv;
}

// Whole picoseconds, and at least one, so that it is always safe to divide by.
constexpr std::int64_t PeriodOfRate(std::int64_t samplesPerSecond)
{
    return samplesPerSecond > 0 && samplesPerSecond < kPicosecondsPerSecond ? kPicosecondsPerSecond / samplesPerSecond
                                                                            : 1;
}

inline constexpr std::int64_t kFastestTimeDiv = 50'000'000'000; // 2 ns per division
inline constexpr std::int64_t kSlowestTimeDiv = 1;              // 100 s per division

using TimeDivTable = std::array<std::int64_t, 33>;

// From fast to slow: 1-2.5-5 steps for the on-board-calibration family, 1-2-5 for the others.
const TimeDivTable& TimeDivTableOf(bool onBoardCal);
const TimeDivTable& ActiveTimeDivTable(const Instrument& instrument);
bool IsTimeDivValid(const Instrument& instrument, std::int64_t timeDiv);

// Down goes to the next smaller number: a slower time base, fewer volts per division.
enum class StepDirection
{
    Up,
    Down,
};

// The neighbour of `timeDiv` within the model's range.
[[nodiscard]] std::int64_t StepTimeDiv(const Instrument& instrument, StepDirection direction, std::int64_t timeDiv);
// Steps i64TimeDiv itself; while rolling it stays among the roll-mode time bases.
void StepTimeDiv(Instrument& instrument, StepDirection direction);

// Millivolts per division.
inline constexpr std::array<std::int32_t, 12> kVoltDivs{10000, 5000, 2000, 1000, 500, 200, 100, 50, 20, 10, 5, 2};

constexpr int VoltDivCount()
{
    return static_cast<int>(kVoltDivs.size());
}
std::int32_t VoltDivAt(int index);            // -1 outside the table
int IndexOfVoltDiv(std::int32_t millivolts);  // the last index when absent
bool IsVoltDivValid(std::int32_t millivolts); // it is in the table
bool IsVoltDivX8Valid(std::int32_t eighths);  // the same in the eighth-millivolts of older setup files

// False when the channel is not present.
bool StepChannelVoltDiv(Instrument& instrument, StepDirection direction, int channel);

// The rate classes of the calibration tables, in samples per second.
inline constexpr std::array<std::int64_t, 13> kRateClasses{100'000'000, 80'000'000, 50'000'000, 40'000'000, 25'000'000,
                                                           20'000'000,  10'000'000, 8'000'000,  5'000'000,  4'000'000,
                                                           2'500'000,   2'000'000,  1'000'000};

constexpr int RateCount()
{
    return static_cast<int>(kRateClasses.size());
}
std::int64_t RateAt(int index);     // -1 outside the table
int IndexOfRate(std::int64_t rate); // the last index when absent

// The neighbour along 1-2-5; at least 2 going down, at most 5,000,000 going up.
[[nodiscard]] std::int32_t Step125(StepDirection direction, std::int32_t value);

} // namespace kiv
