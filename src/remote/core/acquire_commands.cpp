// The acquisition and horizontal commands: the acquisition mode, the converter's resolution, the record length, the
// time base, the trigger position within the record and the horizontal position of the view.

#include "base/arithmetic.h"
#include "base/format.h"
#include "base/parse.h"
#include "base/text.h"
#include "hwapi/hardware_calls.h"
#include "instrument/frame_view.h"
#include "instrument/instrument.h"
#include "instrument/sample_rate.h"
#include "instrument/scales.h"
#include "instrument/shell.h"
#include "instrument/view_geometry.h"
#include "panel/core/panel.h"
#include "panel/core/setting_steps.h"
#include "remote/core/command_families.h"
#include "remote/core/command_words.h"
#include "remote/core/remote_commands.h"

#include <algorithm>
#include <cmath>
#include <mutex>

namespace kiv
{
namespace
{

constexpr std::int64_t kPsPerSecond = 1'000'000'000'000;
// One division of the time base T lasts 10^14 / T picoseconds.
constexpr std::int64_t kDivisionPsTimesT = 100'000'000'000'000;
// "RECORDLENGTH?" in the sin(x)/x view: the points that span the screen.
constexpr int kInterpolatedPoints = 400;

// In the order of AcquireMode.
constexpr std::array<std::string_view, 6> kModeNames{"SAMPLE", "ETS", "AVERAGE", "ENVELOPE", "PEAKDETECT", "HIRES"};
constexpr std::array kResolutionBits{8, 12, 14, 15, 16};

KIV_REMOTE_HANDLER(CmdHorRecordLengthQuery);
KIV_REMOTE_HANDLER(CmdHorRecordLength);
KIV_REMOTE_HANDLER(CmdHorScaleQuery);
KIV_REMOTE_HANDLER(CmdHorScale);
KIV_REMOTE_HANDLER(CmdHorTrigPositionQuery);
KIV_REMOTE_HANDLER(CmdHorPositionQuery);
KIV_REMOTE_HANDLER(CmdHorPosition);

constexpr std::array kHorTable{
    RemoteCmdEntry{"RECORDLENGTH?", CmdHorRecordLengthQuery},
    RemoteCmdEntry{"REC?", CmdHorRecordLengthQuery},
    RemoteCmdEntry{"RECORDLENGTH", CmdHorRecordLength},
    RemoteCmdEntry{"REC", CmdHorRecordLength},
    RemoteCmdEntry{"SCALE?", CmdHorScaleQuery},
    RemoteCmdEntry{"SCA?", CmdHorScaleQuery},
    RemoteCmdEntry{"SCALE", CmdHorScale},
    RemoteCmdEntry{"SCA", CmdHorScale},
    RemoteCmdEntry{"TRIGGER:POSITION?", CmdHorTrigPositionQuery},
    RemoteCmdEntry{"TRIGGER:POSITION", CmdTrigPosition},
    RemoteCmdEntry{"POSITION?", CmdHorPositionQuery},
    RemoteCmdEntry{"POSITION", CmdHorPosition},
};
static_assert(IsWellOrdered(kHorTable));

/// The sample rate of the record that the settings ask for. While capture runs that is the rate which the next
/// arming chooses, also before it has come: a position set right after a new time base is one in the frames of that
/// time base. In Stop, and in the zoom window, whose frames keep their rate, it is the rate of the last arming.
std::int64_t RecordRate(RemoteCommands& remote)
{
    const Instrument& instrument = remote.instrument;
    if (instrument.run.IsInStop() || instrument.view.m_fZoom || instrument.roll.m_fRollMode ||
        instrument.review.m_bReviewSaved)
        return instrument.KvTrig.sampleRate;
    return SelectSampleRate(instrument, remote.hardware);
}

/// The duration of the record that the settings ask for, in picoseconds; 0 without a sample rate.
std::int64_t RecordSpanPs(const TriggerRecord& trigger, std::int64_t sampleRate)
{
    if (sampleRate <= 0)
        return 0;
    return MulDiv(trigger.recordLength, kPsPerSecond, sampleRate);
}

bool ShowsInterpolatedView(const Instrument& instrument)
{
    const std::scoped_lock lock(instrument.m_hDrawSem);
    return LiveFrameView(instrument).Block().IsInterpolated();
}

/// A time in picoseconds, cut toward zero; nothing when it does not fit 64 bits.
std::optional<std::int64_t> Picoseconds(double value)
{
    constexpr double kLimit = 9.2e18;
    if (!(std::abs(value) < kLimit))
        return std::nullopt;
    return static_cast<std::int64_t>(value);
}

void RepaintTimeBase(RemoteCommands& remote)
{
    RecalcViewWindow(remote.instrument, remote.shell);
    remote.shell.Repaint();
}

} // namespace

KIV_REMOTE_HANDLER(CmdAcquireModeQuery)
{
    const auto mode = static_cast<std::size_t>(remote.instrument.acquire.iTrCapture);
    remote.SendRemoteReply(mode < kModeNames.size() ? kModeNames[mode] : "");
}

KIV_REMOTE_HANDLER(CmdAcquireMode)
{
    const std::optional<std::string_view> name = CommandWord(command, 1);
    const auto* found = name ? std::ranges::find(kModeNames, *name) : kModeNames.end();
    if (found == kModeNames.end())
        return;
    Instrument& instrument = remote.instrument;
    const auto mode = static_cast<AcquireMode>(found - kModeNames.begin());
    instrument.acquire.iTrCapture = mode;
    if (!instrument.devices.IsOnBoardCal() && mode != AcquireMode::Equivalent)
        SendValue(remote.hardware, SettingCode::CaptureMode, 0);
    remote.panel.OnAcquireItem(AcquireItem::None);
    remote.RebuildPanelPage();
}

KIV_REMOTE_HANDLER(CmdAcquireResolution)
{
    const std::string_view rest = ArgumentText(command, length);
    if (rest.starts_with('?'))
        remote.SendRemoteReply(Format("%dbits", remote.instrument.acquire.iHwBits));
    else if (!rest.empty())
    {
        // The panel's own item refuses what the model and roll mode do not allow, and sends the consequences.
        const int bits = LeadingInt(rest);
        const auto* found = std::ranges::find(kResolutionBits, bits);
        if (found != kResolutionBits.end())
            remote.panel.OnAcquireItem(AcquireItem::AdcBits, static_cast<int>(found - kResolutionBits.begin()));
    }
    remote.ShowPanelPage(PanelPage::Acquire);
}

KIV_REMOTE_HANDLER(DispatchHor)
{
    DispatchSubTable(kHorTable, SubLength::Enclosing, remote, command, reply, length, data);
}

namespace
{

KIV_REMOTE_HANDLER(CmdHorRecordLengthQuery)
{
    const Instrument& instrument = remote.instrument;
    if (ShowsInterpolatedView(instrument))
        remote.SendRemoteReply(Format("%d", kInterpolatedPoints));
    else
        remote.SendRemoteReply(Format("%d", instrument.KvTrig.recordLength));
}

KIV_REMOTE_HANDLER(CmdHorRecordLength)
{
    const std::optional<std::string_view> word = CommandWord(command, 1);
    if (!word)
        return;
    std::int64_t multiplier = 1;
    if (command.ends_with('M'))
        multiplier = 1'000'000;
    else if (command.ends_with('K'))
        multiplier = 1'000;
    const std::int64_t samples = SaturatingMul(LeadingInt(*word), multiplier);
    const std::span<const std::int32_t> lengths = remote.instrument.timeBase.RecordLengths();
    const auto found = std::ranges::find(lengths, samples);
    if (found != lengths.end())
        remote.panel.OnTriggerItem(TriggerItem::RecordLength, static_cast<int>(found - lengths.begin()));
}

KIV_REMOTE_HANDLER(CmdHorScaleQuery)
{
    if (data.timeDiv > 0)
        remote.SendRemoteReply(Format("%I64d ps", kDivisionPsTimesT / data.timeDiv));
}

KIV_REMOTE_HANDLER(CmdHorScale)
{
    const std::optional<std::string_view> word = CommandWord(command, 1);
    if (!word)
        return;
    const std::int64_t count = LeadingInt64(*word);
    const std::int64_t unitPs = TimeUnitPs(command, 1);
    // Zero or a negative count gives no time base; a division shorter than the unit's fraction none either.
    if (count > 0)
    {
        const std::int64_t timeDiv = kDivisionPsTimesT / unitPs / count;
        const TimeDivTable& table = ActiveTimeDivTable(remote.instrument);
        if (std::ranges::find(table, timeDiv) != table.end())
            StepViewTimeBase(remote.panel.Context(), Step::To(timeDiv));
    }
    RepaintTimeBase(remote);
}

KIV_REMOTE_HANDLER(CmdHorTrigPositionQuery)
{
    const TriggerRecord& trigger = remote.instrument.KvTrig;
    const std::int64_t span = RecordSpanPs(trigger, RecordRate(remote));
    const double percent =
        span > 0 ? (static_cast<double>(trigger.positionPs) / static_cast<double>(span) + 0.5) * 100 : 50.0;
    remote.SendRemoteReply(Format("%.2f%%", percent));
}

KIV_REMOTE_HANDLER(CmdHorPositionQuery)
{
    constexpr std::array<std::string_view, 5> kUnits{"ps", "ns", "us", "ms", "s"};
    auto value = static_cast<double>(remote.instrument.view.m_i64HorzPos);
    std::size_t unit = 0;
    while (std::abs(value) > 1000 && unit + 1 < kUnits.size())
    {
        value /= 1000;
        ++unit;
    }
    remote.SendRemoteReply(Format("%.3f%s", value, kUnits[unit]));
}

/// The distance from the requested point to the middle of the record, in picoseconds; positive before the middle.
std::int64_t RequestedPosition(std::string_view argument, const TriggerRecord& trigger, std::int64_t sampleRate,
                               std::int64_t spanPs)
{
    const double number = LeadingDouble(argument);
    if (argument.ends_with('%'))
        return SaturateCast<std::int64_t>(static_cast<double>(spanPs) * (0.5 - number / 100));
    if (EndsWithNoCase(argument, "point"))
    {
        const double points = trigger.recordLength / 2 - number;
        return SaturateCast<std::int64_t>(points * static_cast<double>(kPsPerSecond) / static_cast<double>(sampleRate));
    }
    const std::int64_t unitPs = TimeUnitPs(argument, kPsPerSecond);
    const auto time = SaturateCast<std::int64_t>(number * static_cast<double>(unitPs));
    return SaturatingSub(-time, trigger.positionPs);
}

KIV_REMOTE_HANDLER(CmdHorPosition)
{
    const std::optional<std::string_view> word = CommandWord(command, 1);
    Instrument& instrument = remote.instrument;
    const TriggerRecord& trigger = instrument.KvTrig;
    const std::int64_t rate = RecordRate(remote);
    const std::int64_t span = RecordSpanPs(trigger, rate);
    if (!word || span <= 0)
        return;
    const std::int64_t half = span / 2;
    const std::int64_t halfView = GetScreenSpan(instrument, Of::View) / 2;
    const std::optional<std::int64_t> requested = RequestedPosition(TrimRight(*word), trigger, rate, span);
    if (!requested)
        return;
    std::int64_t position = *requested;
    if (position > half - halfView)
        position = half - halfView;
    else if (position < halfView - half)
        position = halfView - half;
    instrument.view.m_i64HorzPos = position;
    RepaintTimeBase(remote);
}

} // namespace

KIV_REMOTE_HANDLER(CmdTrigPosition)
{
    const std::optional<std::string_view> word = CommandWord(command, 1);
    Instrument& instrument = remote.instrument;
    const std::int64_t rate = RecordRate(remote);
    {
        // An arming on the capture thread derives the position from the samples: it sees the new one or none of it.
        const std::scoped_lock arming(instrument.armingLock);
        TriggerRecord& trigger = instrument.KvTrig;
        const std::int64_t span = RecordSpanPs(trigger, rate);
        if (!word || span <= 0)
            return;
        const std::optional<std::int64_t> position =
            Picoseconds((LeadingDouble(*word) / 100 - 0.5) * static_cast<double>(span));
        if (!position)
            return;
        trigger.positionPs = *position;
        UpdateTriggerPosition(instrument, remote.hardware, remote.shell, Of::View);
        SendTrigger(remote.hardware, trigger);
    }
    instrument.run.RequestRearm();
    remote.shell.Repaint();
}

} // namespace kiv
