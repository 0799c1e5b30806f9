#include "instrument/conversion.h"

#include "base/arithmetic.h"
#include "instrument/instrument.h"
#include "instrument/sample_rate.h"

#include <new>

namespace kiv
{
namespace
{

using enum CalibrationCondition;

bool BringsOwnCalibration(const Instrument& instrument, int channel)
{
    return instrument.devices.m_fOnBoardCal[UnitOf(channel)];
}

bool TriggersOnSecondInput(const Instrument& instrument)
{
    return instrument.KvTrig.SourceA() == TriggerInput::Second;
}

const CalibrationEntry& EntryOf(const Instrument& instrument, int channel, std::int32_t voltDiv, std::int64_t rate)
{
    return instrument.calibration.tables[UnitOf(channel)][IndexOfVoltDiv(voltDiv)][IndexOfRate(rate)];
}

// A variant unit divides every rate down from one of two clocks, and its zero level depends only on that clock.
std::int64_t ConverterClock(std::int64_t rate)
{
    constexpr std::int64_t kSlowClock = 80'000'000;
    constexpr std::int64_t kFastClock = 100'000'000;
    return rate > 0 && kSlowClock % rate == 0 ? kSlowClock : kFastClock;
}

// The offset and the gain choose their groups by different rules; stored calibrations rely on both.
CalibrationCondition OffsetCondition(const Instrument& instrument, int channel)
{
    if (IsFrameInterleaved(instrument))
        return instrument.KvTrig.IsChannelOn(0) ? FirstAlone : SecondAlone;
    const bool onCurrentUnit = UnitOf(channel) == UnitOf(instrument.channels.iCurCh);
    return TriggersOnSecondInput(instrument) && onCurrentUnit ? SecondIsSource : FirstIsSource;
}

CalibrationCondition GainCondition(const Instrument& instrument, int channel)
{
    if (IsFrameInterleaved(instrument))
        return TriggersOnSecondInput(instrument) ? SecondAlone : FirstAlone;
    return TriggersOnSecondInput(instrument) && UnitOf(channel) == 0 ? SecondIsSource : FirstIsSource;
}

// The calibration of `converter` while it samples the input of `channel`.
ChannelCalibration TableCalibration(const Instrument& instrument, int channel, int converter)
{
    const std::int32_t voltDiv = instrument.frame.m_AcqBlock.voltDivMv[channel];
    const double sign = instrument.KvTrig.IsInverted(channel) ? -1.0 : 1.0;
    return {.zeroCode = GetCalOffset(instrument, converter, voltDiv),
            .gainMv = sign * GetCalGain(instrument, converter, voltDiv),
            .probe = instrument.channels.iProbe[channel]};
}

RecordTiming SoftwareCalTiming(const Instrument& instrument, std::int64_t count, std::int64_t period)
{
    const std::int64_t duration = SaturatingMul(count, period);
    const std::int64_t beforeTrigger = duration / (HasTriggerAtSixteenth(instrument) ? 16 : 2);
    const std::int64_t start = IsDelayInEffect(instrument)
                                   ? SaturatingAdd(-beforeTrigger, instrument.KvTrig.delayPs)
                                   : SaturatingSub(-beforeTrigger, instrument.KvTrig.positionPs);
    return {.m_i64RecStart = start, .m_i64RecEnd = SaturatingAdd(start, duration), .m_i64RecPeriod = period};
}

} // namespace

double GetCalOffset(const Instrument& instrument, int channel, std::int32_t voltDiv)
{
    if (BringsOwnCalibration(instrument, channel))
        return instrument.frame.m_AcqBlock.zeroCode[channel];
    if (instrument.devices.m_fDemo)
        return 0;

    const std::int64_t rate = GetSampleRate(instrument, Of::Record);
    const CalibrationEntry& entry =
        EntryOf(instrument, channel, voltDiv, instrument.devices.IsVariant() ? ConverterClock(rate) : rate);
    return entry[OffsetCondition(instrument, channel)].offset[InputOf(channel)];
}

double GetCalGain(const Instrument& instrument, int channel, std::int32_t voltDiv)
{
    if (BringsOwnCalibration(instrument, channel))
        return instrument.frame.m_AcqBlock.gainMv[channel];
    if (instrument.devices.m_fDemo)
        return 1;

    const std::int32_t range = voltDiv != 0 ? voltDiv : instrument.channels.imvVoltDiv[channel];
    const CalibrationEntry& entry = EntryOf(instrument, channel, range, GetSampleRate(instrument, Of::Record));
    const double gainCode = entry[GainCondition(instrument, channel)].gainCode[InputOf(channel)];
    const double gain = (gainCode + 240) / 10 * (range / 1000.0);

    // The 2 mV range is the 5 mV amplifier, magnified on the screen.
    return range == 2 ? gain * 2.5 : gain;
}

double GetCalVoltOffset(const Instrument& instrument, int channel)
{
    return BringsOwnCalibration(instrument, channel) ? instrument.frame.m_AcqBlock.baseMv[channel] : 0;
}

ChannelCalibration CalibrationOf(const Instrument& instrument, int channel)
{
    if (!BringsOwnCalibration(instrument, channel))
        return TableCalibration(instrument, channel, channel);
    ChannelCalibration calibration = LiveFrameView(instrument).Calibration(channel);
    calibration.probe = instrument.channels.iProbe[channel];
    return calibration;
}

std::optional<RecordReader> RecordReader::Open(const Instrument& instrument, int channel)
{
    if (LiveFrameView(instrument).Samples(channel).empty())
        return std::nullopt;
    if (instrument.devices.IsOnBoardCal())
        return ConvertRecordAlt(instrument, channel);
    if (!instrument.KvTrig.IsChannelOn(channel))
        return std::nullopt;
    return OpenSoftwareCal(instrument, channel);
}

RecordReader RecordReader::OpenSoftwareCal(const Instrument& instrument, int channel)
{
    const FrameView frame = LiveFrameView(instrument);
    const std::size_t held = frame.Samples(channel).size();
    const std::size_t unsettled = held / 512 * 6; // at each end of a buffer
    const std::size_t used = held - 2 * unsettled;
    const bool interleaved = IsFrameInterleaved(instrument) && !frame.Samples(PartnerOf(channel)).empty();
    const int lanes = interleaved ? 2 : 1;

    RecordReader reader;
    reader.m_count = static_cast<std::int64_t>(used) * lanes;
    reader.m_timing = SoftwareCalTiming(instrument, reader.m_count, instrument.timeBase.m_i64SamplePeriod / lanes);
    if (instrument.channels.IsGrounded(channel))
        return reader;

    reader.m_laneCount = lanes;
    for (int lane = 0; lane < lanes; ++lane)
    {
        const int converter = lane == 0 ? channel : PartnerOf(channel);
        reader.m_lanes[lane] = {frame.Samples(converter).subspan(unsettled, used),
                                TableCalibration(instrument, channel, converter)};
    }
    return reader;
}

// Takes the record length around the horizontal position, and enough more to cover the unit's trigger offset.
RecordReader RecordReader::ConvertRecordAlt(const Instrument& instrument, int channel)
{
    const FrameView frame = LiveFrameView(instrument);
    const TimeAxis axis = frame.Axis();
    const std::int64_t position = instrument.view.m_i64HorzPos;
    const std::int64_t triggerOffset = frame.Block().triggerOffsetPs[UnitOf(channel)];
    const std::int64_t length = frame.Block().RecordLength();

    const auto wholeSamples = [&](std::int64_t time) -> std::int64_t {
        return SaturateCast<std::int32_t>(time / axis.period);
    };
    const std::int64_t margin = 2 * std::abs(wholeSamples(triggerOffset));
    const std::int64_t startTime = SaturatingSub(SaturatingMul(-length, axis.period) / 2, position);
    const std::int64_t wantedFirst = axis.count / 2 + wholeSamples(startTime) - margin;
    const std::int64_t first = std::clamp<std::int64_t>(wantedFirst, 0, axis.count - 1);
    const std::int64_t end = std::clamp(wantedFirst + length + 2 * margin, first, axis.count - 1);

    const auto timeOf = [&](std::int64_t index) {
        return SaturatingSub(SaturatingAdd(axis.start, SaturatingMul(index, axis.period)), position);
    };
    RecordReader reader;
    reader.m_onBoardCal = true;
    reader.m_count = end - first;
    reader.m_timing = {timeOf(first), timeOf(end), axis.period, position, triggerOffset};
    if (!frame.HasData(channel) || instrument.channels.IsGrounded(channel))
        return reader;

    ChannelCalibration calibration = frame.Calibration(channel);
    calibration.probe = instrument.channels.iProbe[channel];
    reader.m_laneCount = 1;
    reader.m_lanes[0] = {frame.Samples(channel).subspan(static_cast<std::size_t>(first)), calibration};
    return reader;
}

std::int64_t RecordReader::operator[](std::int64_t index) const
{
    if (m_laneCount == 0)
        return 0;
    const auto at = static_cast<std::size_t>(index);
    const bool interleaved = m_laneCount == 2;
    const Lane& lane = m_lanes[interleaved ? at % 2 : 0];
    const double millivolts = lane.calibration.Millivolts(lane.samples[interleaved ? at / 2 : at]);
    const double probe = lane.calibration.probe;

    // The order of the factors decides the last digit of the saved values.
    return SaturateCast<std::int64_t>(m_onBoardCal ? millivolts * (1000 * probe) : probe * millivolts * 1000);
}

ConvertResult ConvertRecord(const Instrument& instrument, int channel, std::vector<std::int64_t>& values,
                            RecordTiming& timing)
{
    const std::optional<RecordReader> reader = RecordReader::Open(instrument, channel);
    if (!reader)
        return ConvertResult::NoChannel;
    try
    {
        values.resize(static_cast<std::size_t>(reader->Count()));
    }
    catch (const std::bad_alloc&)
    {
        return ConvertResult::NoMemory;
    }

    for (std::size_t index = 0; index < values.size(); ++index)
        values[index] = (*reader)[static_cast<std::int64_t>(index)];
    timing = reader->Timing();
    return ConvertResult::Converted;
}

} // namespace kiv
