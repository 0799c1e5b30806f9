// Times to columns and back. The selection and the thumb are in view_window.cpp.
#include "instrument/view_geometry.h"

#include "base/arithmetic.h"
#include "instrument/instrument.h"
#include "instrument/sample_rate.h"

#include <algorithm>

namespace kiv
{
namespace
{

int LimitColumn(std::int64_t column)
{
    return static_cast<int>(std::clamp(column, -ColumnScale::kFarthestColumn, ColumnScale::kFarthestColumn));
}

// A frame that was never captured and an empty reference slot have the time base 0.
std::int64_t SpanOrSlowest(std::int64_t timeDiv)
{
    return SpanFromTimeBase(std::clamp(timeDiv, kSlowestTimeDiv, SpanFromTimeBase(1)));
}

std::int64_t SamplePeriodAt(const TimeBase& timeBase, OptionalTime timeDiv)
{
    const std::int64_t tenfoldRate = timeDiv ? SaturatingMul(*timeDiv, timeBase.m_i64RateFactor) : 0;
    const std::int64_t period = tenfoldRate > 0 ? 10 * kPicosecondsPerSecond / tenfoldRate : 0;
    return period != 0 ? period : std::max<std::int64_t>(timeBase.m_i64SamplePeriod, 1);
}

// Exactly half a period goes toward zero.
std::int64_t RoundToPeriods(std::int64_t time, std::int64_t period)
{
    const std::int64_t excess = time % period;
    const std::int64_t truncated = time - excess;
    if (std::abs(excess) <= period / 2)
        return truncated;
    return SaturatingAdd(truncated, time < 0 ? -period : period);
}

std::int64_t RecordSampleCount(const Instrument& instrument)
{
    const AcqParamBlock& block = instrument.frame.m_AcqBlock;
    if (instrument.roll.m_fRollMode)
        return instrument.roll.m_iRollLength;
    if (instrument.devices.IsOnBoardCal())
        return block.RecordLength();
    return block.sampleCount - 12 * (block.sampleCount / 512);
}

} // namespace

std::int64_t GetScreenSpan(const Instrument& instrument, Of which)
{
    return SpanOrSlowest(which == Of::View ? instrument.timeBase.i64TimeDiv : instrument.frame.m_AcqBlock.timeDiv);
}

std::int64_t GetRecordDuration(const Instrument& instrument, Of which)
{
    if (which == Of::View && !instrument.roll.m_fRollMode)
        return SaturatingMul(instrument.KvTrig.recordLength, PeriodOfRate(GetSampleRate(instrument, Of::View)));
    return SaturatingMul(RecordSampleCount(instrument), PeriodOfRate(GetSampleRate(instrument, Of::Record)));
}

std::int64_t ViewedRecordDuration(const Instrument& instrument)
{
    const AcqParamBlock& block = instrument.frame.m_AcqBlock;
    const TriggerRecord& settings = instrument.KvTrig;
    // The zoom window's frames keep their own time base.
    const bool otherTimeBase = !instrument.view.m_fZoom && block.timeDiv != instrument.timeBase.i64TimeDiv;
    const bool stale = block.RecordLength() != settings.recordLength || otherTimeBase;
    if (!stale || instrument.run.IsInStop() || instrument.roll.m_fRollMode || settings.sampleRate <= 0)
        return GetRecordDuration(instrument, Of::Record);
    return SaturatingMul(settings.recordLength, PeriodOfRate(settings.sampleRate));
}

int ReferenceColumn(const Instrument& instrument)
{
    const int columns = instrument.layout.Columns();
    return instrument.roll.m_fRollMode ? columns - 1 : columns / 2;
}

int ColumnScale::ToPixel(std::int64_t time) const
{
    const std::int64_t distance = SaturatingAdd(time, position);
    std::int64_t scaled = 0;
    if (__builtin_mul_overflow(distance, std::int64_t{columns}, &scaled))
        return LimitColumn(MulDiv(distance, columns, span));
    return LimitColumn(scaled / span + (scaled % span >= span / 2 ? 1 : 0));
}

ColumnScale MakeColumnScale(const Instrument& instrument, OptionalTime timeDiv, OptionalTime position)
{
    return {.span = SpanOrSlowest(timeDiv.value_or(instrument.timeBase.i64TimeDiv)),
            .position = position.value_or(instrument.view.m_i64HorzPos),
            .columns = instrument.layout.Columns()};
}

int TimeToPixel(const Instrument& instrument, std::int64_t time, OptionalTime timeDiv, OptionalTime position)
{
    return MakeColumnScale(instrument, timeDiv, position).ToPixel(time);
}

int TimeToPixelRounded(const Instrument& instrument, std::int64_t distance)
{
    const std::int64_t span = GetScreenSpan(instrument, Of::View);
    return LimitColumn(MulDiv(distance, instrument.layout.Columns(), span, Rounding::Nearest));
}

std::int64_t PixelToTime(const Instrument& instrument, int column, OptionalTime timeDiv, OptionalTime position)
{
    return RoundToPeriods(PixelToTimeRaw(instrument, column, timeDiv, position),
                          SamplePeriodAt(instrument.timeBase, timeDiv));
}

std::int64_t PixelToTimeRaw(const Instrument& instrument, int column, OptionalTime timeDiv, OptionalTime position)
{
    const ColumnScale scale = MakeColumnScale(instrument, timeDiv, position);
    const std::int64_t distance = std::int64_t{column} - ReferenceColumn(instrument);
    return SaturatingSub(MulDiv(distance, scale.span, scale.columns), scale.position);
}

} // namespace kiv
