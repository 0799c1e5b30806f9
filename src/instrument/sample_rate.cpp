#include "instrument/sample_rate.h"

#include "base/arithmetic.h"
#include "hwapi/hardware_calls.h"
#include "instrument/instrument.h"
#include "instrument/shell.h"

#include <algorithm>
#include <utility>

namespace kiv
{
namespace
{

// The rates of the units that are calibrated by software. There is no 5 MS/s.
constexpr std::array<std::int64_t, 36> kSoftwareCalRates{
    100'000'000, 80'000'000, 50'000'000, 40'000'000, 25'000'000, 20'000'000, 10'000'000, 8'000'000, 4'000'000,
    2'500'000,   2'000'000,  1'000'000,  800'000,    500'000,    400'000,    250'000,    200'000,   100'000,
    80'000,      50'000,     40'000,     25'000,     20'000,     10'000,     8000,       5000,      4000,
    2500,        2000,       1000,       800,        500,        400,        250,        200,       100};

constexpr std::int64_t kOnBoardInterleavedRate = 1'000'000'000;

using LengthPair = std::pair<std::int32_t, std::int32_t>;

// How many samples of a record lie across the screen, where that is not all of them.
constexpr std::array<LengthPair, 6> kSamplesOnScreen{{{8000, 5000},
                                                      {16'000, 10'000},
                                                      {32'000, 25'000},
                                                      {64'000, 50'000},
                                                      {64'000'000, 50'000'000},
                                                      {128'000'000, 100'000'000}}};

constexpr std::int32_t kUsualDecimation = 32;
constexpr std::int32_t kEquivalentTimeDecimation = 128;
constexpr std::int32_t kUndecimatedLength = 65536;
constexpr std::array<LengthPair, 10> kDecimations{{{500, 128},
                                                   {1000, 64},
                                                   {2000, 32},
                                                   {4000, 16},
                                                   {8000, 8},
                                                   {16'000, 4},
                                                   {32'000, 2},
                                                   {64'000, 1},
                                                   {512'000, 1},
                                                   {2'000'000, 1}}};

std::int32_t LookUp(std::span<const LengthPair> table, std::int32_t length, std::int32_t otherwise)
{
    const auto found = std::ranges::find(table, length, &LengthPair::first);
    return found != table.end() ? found->second : otherwise;
}

// Whether a unit without on-board calibration joins its two converters at that rate.
bool InterleavesAt(const Instrument& instrument, std::int64_t rate)
{
    const Devices& devices = instrument.devices;
    return rate >= MaxSampleRate(instrument) && instrument.KvTrig.equivalentTime == 0 && HasChannelOff(instrument, 0) &&
           devices.m_iDevCount == 1 && !devices.m_fDemo;
}

void DeriveTriggerPosition(Instrument& instrument, HardwareLibrary& hardware, Of which)
{
    const std::int64_t length = instrument.KvTrig.recordLength;
    const std::int64_t samples = instrument.KvTrig.positionPs / PeriodOfRate(SelectSampleRate(instrument, hardware));
    const bool atSixteenth = HasTriggerAtSixteenth(instrument, which);
    const std::int64_t before = atSixteenth ? length / 16 : length / 2;
    const std::int64_t after = atSixteenth ? 15 * before : before;
    instrument.timeBase.iNewTrPos = SaturateCast<std::int32_t>(std::max(-before, std::min(samples, after - 1)));
}

void LimitDelay(Instrument& instrument)
{
    const std::int64_t period = PeriodOfRate(GetSampleRate(instrument, Of::Record));
    const std::int64_t limit = period * LongestSoftwareCalRecord(instrument.devices.m_iModelCode);
    instrument.KvTrig.delayPs = std::min(instrument.KvTrig.delayPs, limit);
}

// Equivalent-time sampling builds one picture from many frames, which must all start on the same slope.
void KeepToOneSlope(Instrument& instrument, Shell& shell)
{
    const TriggerSlope slope = instrument.KvTrig.Slope();
    if (slope != TriggerSlope::Either && slope != TriggerSlope::Alternate)
        return;
    instrument.KvTrig.SetSlope(TriggerSlope::Rising);
    if (instrument.panel.iFlowFunc == PanelPage::Trigger)
        shell.Post(UM_SET_MODE, kShownPage);
}

} // namespace

std::int64_t SelectSampleRate(const Instrument& instrument, HardwareLibrary& hardware, std::int64_t divisionTime,
                              std::int32_t depth)
{
    const std::int64_t period = MulDiv(divisionTime, kDivisionsAcross, LookUp(kSamplesOnScreen, depth, depth));
    const std::int64_t wanted = kPicosecondsPerSecond / std::max<std::int64_t>(period, 1);
    if (instrument.devices.IsOnBoardCal())
        return AdjustSampleRate(hardware, instrument.KvTrig, wanted);

    const std::int64_t highest = std::min(wanted, MaxSampleRate(instrument));
    const auto rate = std::ranges::find_if(kSoftwareCalRates, [&](std::int64_t entry) { return entry <= highest; });
    return rate != kSoftwareCalRates.end() ? *rate : kSoftwareCalRates.back();
}

std::int64_t SelectSampleRate(const Instrument& instrument, HardwareLibrary& hardware)
{
    return SelectSampleRate(instrument, hardware, DivisionTime(instrument.timeBase.i64TimeDiv),
                            instrument.KvTrig.recordLength);
}

std::int64_t GetRecordTime(const Instrument& instrument, HardwareLibrary& hardware, std::int64_t divisionTime,
                           std::int32_t count)
{
    return SaturatingMul(count, PeriodOfRate(SelectSampleRate(instrument, hardware, divisionTime, count)));
}

std::int64_t GetSampleRate(const Instrument& instrument, Of which)
{
    return which == Of::View ? instrument.timeBase.m_i64SampleRate : instrument.frame.m_AcqBlock.sampleRate;
}

std::int64_t MaxSampleRate(const Instrument& instrument)
{
    if (instrument.devices.IsOnBoardCal())
        return kOnBoardInterleavedRate / 2;
    return instrument.devices.m_iModelCode == ModelCode::Software50Ms ? 50'000'000 : kSoftwareCalRates.front();
}

std::int32_t LongestSoftwareCalRecord(ModelCode model)
{
    if (model == ModelCode::Software2M)
        return 2'000'000;
    return model == ModelCode::Software512K ? 512'000 : 64'000;
}

bool IsFrameInterleaved(const Instrument& instrument)
{
    return !instrument.devices.IsOnBoardCal() && InterleavesAt(instrument, GetSampleRate(instrument, Of::Record));
}

bool IsHighRateSingleChannel(const Instrument& instrument, int unit)
{
    if (instrument.devices.IsOnBoardCal())
    {
        return HasChannelOff(instrument, kEveryUnit) && HasChannelOff(instrument, unit) &&
               instrument.timeBase.NominalRate() >= kOnBoardInterleavedRate;
    }
    return instrument.KvTrig.type != TriggerType::Video &&
           InterleavesAt(instrument, GetSampleRate(instrument, Of::View));
}

bool HasChannelOff(const Instrument& instrument, int unit)
{
    const TriggerRecord& trigger = instrument.KvTrig;
    if (unit != kEveryUnit)
        return !trigger.IsChannelOn(ChannelOf(unit, 0)) || !trigger.IsChannelOn(ChannelOf(unit, 1));

    for (int each = 0; each < instrument.devices.m_iDevCount; ++each)
    {
        if (!HasChannelOff(instrument, each))
            return false;
    }
    return true;
}

bool IsDelayInEffect(const Instrument& instrument)
{
    return instrument.KvTrig.IsDelayed() && (instrument.devices.IsOnBoardCal() || instrument.timeBase.iSecBlock != 1);
}

bool HasTriggerAtSixteenth(const Instrument& instrument, Of which)
{
    constexpr std::int32_t kLongestFrame = 524'288;
    if (instrument.devices.m_iModelCode != ModelCode::Software512K)
        return false;
    return which == Of::Record ? instrument.frame.m_AcqBlock.sampleCount == kLongestFrame
                               : instrument.KvTrig.recordLength == LongestSoftwareCalRecord(ModelCode::Software512K);
}

void UpdateTriggerPosition(Instrument& instrument, HardwareLibrary& hardware, Shell& shell, Of which)
{
    if (!IsDelayInEffect(instrument))
        DeriveTriggerPosition(instrument, hardware, which);
    else if (!instrument.run.IsInStop() && !instrument.devices.IsOnBoardCal())
        LimitDelay(instrument);
    shell.Invalidate(instrument.hitAreas.triggerPositionText);
}

double GetTriggerPositionPercent(Instrument& instrument)
{
    const std::int32_t length = std::max(instrument.KvTrig.recordLength, 1);
    const std::int32_t half = length / 2;
    std::int32_t& position = instrument.timeBase.iNewTrPos;
    position = std::clamp(position, -half, half);
    return static_cast<double>(half + position) / length * 100;
}

void UpdateRateLimit(Instrument& instrument)
{
    // Only the two longest records count by the part that lies on the screen.
    const std::int32_t length = instrument.KvTrig.recordLength;
    const std::int32_t counted = length >= 64'000'000 ? LookUp(kSamplesOnScreen, length, length) : length;
    instrument.timeBase.m_i64RateFactor = counted / 100;
}

std::int64_t ScaleByBits(const Instrument& instrument, std::int32_t ticks)
{
    return ticks * ClockTickPs(instrument.acquire.iHwBits);
}

void UpdateDecimation(Instrument& instrument, Shell& shell)
{
    if (instrument.devices.IsOnBoardCal())
        return;

    TriggerRecord& trigger = instrument.KvTrig;
    TimeBase& timeBase = instrument.timeBase;
    if (trigger.equivalentTime != 0)
    {
        timeBase.iSecBlock = kEquivalentTimeDecimation;
        trigger.bufferLength = kUndecimatedLength / kEquivalentTimeDecimation * timeBase.m_iAcqWord;
        KeepToOneSlope(instrument, shell);
        return;
    }
    const std::int32_t decimation = LookUp(kDecimations, trigger.recordLength, kUsualDecimation);
    timeBase.iSecBlock = decimation;
    trigger.bufferLength = decimation > 1 ? kUndecimatedLength / decimation : instrument.devices.m_iMemPoints;
}

} // namespace kiv
