#include "instrument/scales.h"

#include "instrument/instrument.h"

#include <algorithm>
#include <span>

namespace kiv
{
namespace
{

constexpr TimeDivTable kTimeDivs125{50'000'000'000,
                                    20'000'000'000,
                                    10'000'000'000, //
                                    5'000'000'000,
                                    2'000'000'000,
                                    1'000'000'000,
                                    500'000'000,
                                    200'000'000,
                                    100'000'000, //
                                    50'000'000,
                                    20'000'000,
                                    10'000'000,
                                    5'000'000,
                                    2'000'000,
                                    1'000'000, //
                                    500'000,
                                    200'000,
                                    100'000,
                                    50'000,
                                    20'000,
                                    10'000, //
                                    5'000,
                                    2'000,
                                    1'000,
                                    500,
                                    200,
                                    100, //
                                    50,
                                    20,
                                    10,
                                    5,
                                    2,
                                    1};

// Every third entry is 2.5 in place of 2, as far as that is a whole number.
constexpr TimeDivTable kTimeDivsOnBoard = [] {
    TimeDivTable table = kTimeDivs125;
    for (std::size_t i = 1; i < table.size(); i += 3)
        table[i] = table[i - 1] / 2;
    return table;
}();

constexpr std::size_t kSoftwareCalTimeDivCount = 28; // down to 2 s per division
constexpr std::size_t kTimeDivIndexOffScale = 9;     // 2 us per division

// A value between two entries of the falling table counts as the smaller one, a value outside it as `offScale`.
template <typename T>
T StepAlong(std::span<const T> table, T value, StepDirection direction, std::size_t offScale)
{
    std::size_t index = offScale;
    if (value <= table.front() && value >= table.back())
        index = static_cast<std::size_t>(std::ranges::count_if(table, [&](T entry) { return entry > value; }));

    if (direction == StepDirection::Down)
        return index + 1 < table.size() ? table[index + 1] : value;
    return index > 0 ? table[index - 1] : value;
}

template <typename Table, typename T>
int IndexOrLast(const Table& table, T value)
{
    return static_cast<int>(std::find(table.begin(), table.end() - 1, value) - table.begin());
}

} // namespace

const TimeDivTable& TimeDivTableOf(bool onBoardCal)
{
    return onBoardCal ? kTimeDivsOnBoard : kTimeDivs125;
}

const TimeDivTable& ActiveTimeDivTable(const Instrument& instrument)
{
    return TimeDivTableOf(instrument.devices.IsOnBoardCal());
}

bool IsTimeDivValid(const Instrument& instrument, std::int64_t timeDiv)
{
    return std::ranges::count(ActiveTimeDivTable(instrument), timeDiv) != 0;
}

std::int64_t StepTimeDiv(const Instrument& instrument, StepDirection direction, std::int64_t timeDiv)
{
    std::span<const std::int64_t> usable = ActiveTimeDivTable(instrument);
    if (!instrument.devices.IsOnBoardCal())
        usable = usable.first(kSoftwareCalTimeDivCount);
    return StepAlong(usable, timeDiv, direction, kTimeDivIndexOffScale);
}

void StepTimeDiv(Instrument& instrument, StepDirection direction)
{
    TimeBase& timeBase = instrument.timeBase;
    std::int64_t stepped = StepTimeDiv(instrument, direction, timeBase.i64TimeDiv);

    const bool rolling = instrument.roll.m_fRollMode && !instrument.run.IsInStop();
    if (rolling && !instrument.roll.fAutoRoll && !timeBase.IsRollTimeDiv(stepped))
        stepped = timeBase.FastestRollTimeDiv();
    timeBase.i64TimeDiv = stepped;
}

std::int32_t VoltDivAt(int index)
{
    return index >= 0 && index < VoltDivCount() ? kVoltDivs[index] : -1;
}

int IndexOfVoltDiv(std::int32_t millivolts)
{
    return IndexOrLast(kVoltDivs, millivolts);
}

bool IsVoltDivValid(std::int32_t millivolts)
{
    return std::ranges::count(kVoltDivs, millivolts) != 0;
}

bool IsVoltDivX8Valid(std::int32_t eighths)
{
    return eighths % 8 == 0 && IsVoltDivValid(eighths / 8);
}

bool StepChannelVoltDiv(Instrument& instrument, StepDirection direction, int channel)
{
    if (!instrument.devices.HasChannel(channel))
        return false;
    std::int32_t& voltDiv = instrument.channels.imvVoltDiv[channel];
    voltDiv = StepAlong<std::int32_t>(kVoltDivs, voltDiv, direction, 0);
    return true;
}

std::int64_t RateAt(int index)
{
    return index >= 0 && index < RateCount() ? kRateClasses[index] : -1;
}

int IndexOfRate(std::int64_t rate)
{
    return IndexOrLast(kRateClasses, rate);
}

std::int32_t Step125(StepDirection direction, std::int32_t value)
{
    constexpr std::int64_t kSmallest = 2;
    constexpr std::int64_t kLargest = 5'000'000;

    std::int64_t decade = 1;
    while (value / decade >= 10)
        decade *= 10;
    const std::int64_t digit = value / decade;

    if (direction == StepDirection::Up)
    {
        const std::int64_t next = digit >= 5 ? 10 * decade : digit >= 2 ? 5 * decade : 2 * decade;
        return static_cast<std::int32_t>(std::min(next, kLargest));
    }
    const std::int64_t next = digit >= 5 ? 2 * decade : digit >= 2 ? decade : decade / 2;
    return static_cast<std::int32_t>(std::max(next, kSmallest));
}

} // namespace kiv
