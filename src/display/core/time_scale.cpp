#include "display/core/time_scale.h"

#include "base/arithmetic.h"
#include "base/format.h"
#include "base/local_time.h"
#include "base/text.h"
#include "instrument/frame_view.h"
#include "instrument/instrument.h"
#include "instrument/scales.h"
#include "instrument/view_geometry.h"

#include <array>
#include <chrono>
#include <cmath>

namespace kiv
{
namespace
{

/// To the nanosecond, without trailing zeros; zero has no unit.
std::string TimeText(std::int64_t picoseconds)
{
    constexpr std::array kUnits{"ps", "ns", "us", "ms", "s"};
    constexpr int kNanoseconds = 1;
    if (picoseconds == 0)
        return "0";

    double value = static_cast<double>(picoseconds);
    int unit = 0;
    for (; std::abs(value) >= 1000 && unit + 1 < std::ssize(kUnits); ++unit)
        value /= 1000;
    const std::string number = Format("%.*f", std::max(unit - kNanoseconds, 0) * 3, value);
    return Format("%s%s", unit > kNanoseconds ? TrimRight(TrimRight(number, "0"), ".") : number, kUnits[unit]);
}

/// Month and day have no leading zero.
std::string LocalDateAndTime(std::int64_t seconds)
{
    return ReplaceAll(FormatLocalTime(seconds, "%Y/%m/%d\n%H:%M:%S"), "/0", "/");
}

/// Counted from the start of 1970 in no time zone, so that the clock reads the time elapsed.
std::string ElapsedDateAndTime(std::int64_t seconds)
{
    const std::chrono::sys_seconds moment{std::chrono::seconds(seconds)};
    const auto midnight = std::chrono::floor<std::chrono::days>(moment);
    const std::chrono::year_month_day date(midnight);
    const std::chrono::hh_mm_ss time(moment - midnight);
    return Format("%d/%d/%d\n%02d:%02d:%02d", int{date.year()}, unsigned{date.month()}, unsigned{date.day()},
                  time.hours().count(), time.minutes().count(), time.seconds().count());
}

/// `picoseconds` count from `clock`, the seconds since 1970. A clock of 0 stands for none and shows the elapsed time.
std::string DatedText(std::int64_t clock, std::int64_t picoseconds)
{
    const std::int64_t wholeSeconds = MulDiv(picoseconds, 1, kPicosecondsPerSecond, Rounding::Down);
    const std::int64_t seconds = std::max(wholeSeconds, -clock);
    return Format("%s\n%s", clock != 0 ? LocalDateAndTime(SaturatingAdd(clock, seconds)) : ElapsedDateAndTime(seconds),
                  TimeText(picoseconds - seconds * kPicosecondsPerSecond));
}

std::int64_t TimeAtRightEdge(const Instrument& instrument, bool dated)
{
    const int columns = instrument.layout.Columns();
    if (!dated && !instrument.roll.m_fRollMode)
        return SaturatingSub(PixelToTimeRaw(instrument, columns), LiveFrameView(instrument).Block().timeOffsetPs);

    const std::int64_t scrolled = instrument.run.IsInStop() ? PixelToTimeRaw(instrument, columns - 1) : 0;
    if (!dated || instrument.logger.LogCaptureTime != 0)
        return scrolled;
    return SaturatingAdd(scrolled, SaturatingMul(instrument.roll.m_iRollIndex, instrument.timeBase.m_i64SamplePeriod));
}

} // namespace

std::vector<TimeLabel> TimeScaleLabels(const Instrument& instrument, bool dated)
{
    const Layout& layout = instrument.layout;
    const std::int64_t rightEdge = TimeAtRightEdge(instrument, dated);
    const std::int64_t divisionTime = DivisionTime(instrument.timeBase.i64TimeDiv);

    std::vector<TimeLabel> labels;
    for (int division = 1; division < kDivisionsAcross; division += 2)
    {
        const std::int64_t time = SaturatingSub(rightEdge, (kDivisionsAcross - division) * divisionTime);
        labels.push_back({layout.m_rcWave.left + division * layout.Columns() / kDivisionsAcross,
                          dated ? DatedText(instrument.logger.LogCaptureTime, time) : TimeText(time)});
    }
    return labels;
}

} // namespace kiv
