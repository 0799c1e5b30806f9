// The channel commands: the "CH" table, reached as "CH", the channel number and a colon. Handlers receive the
// argument text and the 0-based channel.

#include "base/arithmetic.h"
#include "base/format.h"
#include "base/parse.h"
#include "base/text.h"
#include "hwapi/hardware_calls.h"
#include "instrument/instrument.h"
#include "instrument/scales.h"
#include "instrument/shell.h"
#include "panel/core/panel.h"
#include "remote/core/command_families.h"
#include "remote/core/remote_commands.h"

#include <algorithm>

namespace kiv
{
namespace
{

KIV_REMOTE_HANDLER(CmdChOnQuery);
KIV_REMOTE_HANDLER(CmdChOn);
KIV_REMOTE_HANDLER(CmdChProbeTypeQuery);
KIV_REMOTE_HANDLER(CmdChProbeType);
KIV_REMOTE_HANDLER(CmdChProbeCurrentQuery);
KIV_REMOTE_HANDLER(CmdChProbeCurrent);
KIV_REMOTE_HANDLER(CmdChProbeQuery);
KIV_REMOTE_HANDLER(CmdChProbe);
KIV_REMOTE_HANDLER(CmdChVoltsQuery);
KIV_REMOTE_HANDLER(CmdChVolts);
KIV_REMOTE_HANDLER(CmdChOffsetQuery);
KIV_REMOTE_HANDLER(CmdChOffset);
KIV_REMOTE_HANDLER(CmdChPositionQuery);
KIV_REMOTE_HANDLER(CmdChPosition);
KIV_REMOTE_HANDLER(CmdChBwLimitQuery);
KIV_REMOTE_HANDLER(CmdChBwLimit);
KIV_REMOTE_HANDLER(CmdChCouplingQuery);
KIV_REMOTE_HANDLER(CmdChCoupling);

/// Every query stands before its setter, and "PROBE" after the longer keywords that begin with it.
constexpr std::array kChannelTable{
    RemoteCmdEntry{"ON?", CmdChOnQuery},
    RemoteCmdEntry{"ON", CmdChOn},
    RemoteCmdEntry{"PROBETYPE?", CmdChProbeTypeQuery},
    RemoteCmdEntry{"PROBET?", CmdChProbeTypeQuery},
    RemoteCmdEntry{"PROBETYPE", CmdChProbeType},
    RemoteCmdEntry{"PROBET", CmdChProbeType},
    RemoteCmdEntry{"PROBECURRENT?", CmdChProbeCurrentQuery},
    RemoteCmdEntry{"PROBEC?", CmdChProbeCurrentQuery},
    RemoteCmdEntry{"PROBECURRENT", CmdChProbeCurrent},
    RemoteCmdEntry{"PROBEC", CmdChProbeCurrent},
    RemoteCmdEntry{"PROBE?", CmdChProbeQuery},
    RemoteCmdEntry{"PROBE", CmdChProbe},
    RemoteCmdEntry{"VOLTS?", CmdChVoltsQuery},
    RemoteCmdEntry{"VOLTS", CmdChVolts},
    RemoteCmdEntry{"OFFSET?", CmdChOffsetQuery},
    RemoteCmdEntry{"OFF?", CmdChOffsetQuery},
    RemoteCmdEntry{"OFFSET", CmdChOffset},
    RemoteCmdEntry{"OFF", CmdChOffset},
    RemoteCmdEntry{"POSITION?", CmdChPositionQuery},
    RemoteCmdEntry{"POS?", CmdChPositionQuery},
    RemoteCmdEntry{"POSITION", CmdChPosition},
    RemoteCmdEntry{"POS", CmdChPosition},
    RemoteCmdEntry{"BWLIMIT?", CmdChBwLimitQuery},
    RemoteCmdEntry{"BWL?", CmdChBwLimitQuery},
    RemoteCmdEntry{"BWLIMIT", CmdChBwLimit},
    RemoteCmdEntry{"BWL", CmdChBwLimit},
    RemoteCmdEntry{"COUPLING?", CmdChCouplingQuery},
    RemoteCmdEntry{"COUP?", CmdChCouplingQuery},
    RemoteCmdEntry{"COUPLING", CmdChCoupling},
    RemoteCmdEntry{"COUP", CmdChCoupling},
};
static_assert(IsWellOrdered(kChannelTable));

constexpr std::array<std::int32_t, 6> kProbeFactors{1, 10, 100, 1000, 200, 2000};

/// A word and the value it stands for.
struct Named
{
    std::string_view word;
    std::int32_t value;
};
constexpr std::array<Named, 3> kBandwidths{{
    {"FULL", kFullBandwidth},
    {"20MHZ", kBandwidth20MHz},
    {"100MHZ", kBandwidth100MHz},
}};

/// A unit at the end of the argument and what it multiplies by; the first that fits counts.
struct Suffix
{
    std::string_view text;
    std::int64_t factor;
};

template <std::size_t N>
std::int64_t SuffixFactor(std::string_view argument, const std::array<Suffix, N>& suffixes, std::int64_t bare)
{
    for (const Suffix& suffix : suffixes)
    {
        if (argument.ends_with(suffix.text))
            return suffix.factor;
    }
    return bare;
}

/// The page shown is rebuilt and the panel repainted.
void PageAndPanel(RemoteCommands& remote)
{
    remote.RebuildPanelPage();
}

KIV_REMOTE_HANDLER(CmdChOnQuery)
{
    remote.SendRemoteReply(remote.instrument.KvTrig.IsChannelOn(length) ? "1" : "0");
}

KIV_REMOTE_HANDLER(CmdChOn)
{
    Instrument& instrument = remote.instrument;
    TriggerRecord& trigger = instrument.KvTrig;
    trigger.SetChannelOn(length, LeadingInt(command) != 0);
    if (!trigger.IsChannelOn(0) || !trigger.IsChannelOn(1))
        instrument.math.iMath = MathFunction::Off;
    // The new enable bits reach the units with the next arming.
    if (instrument.devices.IsOnBoardCal())
        instrument.run.RequestRearm();
    PageAndPanel(remote);
}

KIV_REMOTE_HANDLER(CmdChProbeTypeQuery)
{
    remote.SendRemoteReply(remote.instrument.channels.HasCurrentProbe(length) ? "CURRENT" : "VOLTAGE");
}

KIV_REMOTE_HANDLER(CmdChProbeType)
{
    ChannelSettings& channels = remote.instrument.channels;
    if (command == "VOLTAGE")
        channels.iProbeType[length] = ProbeType::Voltage;
    else if (command == "CURRENT")
    {
        channels.iProbeType[length] = ProbeType::Current;
        channels.iProbe[length] = 1;
    }
    PageAndPanel(remote);
}

KIV_REMOTE_HANDLER(CmdChProbeCurrentQuery)
{
    remote.SendRemoteReply(Format("%d", remote.instrument.channels.iProbeCurrent[length]));
}

KIV_REMOTE_HANDLER(CmdChProbeCurrent)
{
    // Microvolts per ampere, as the settings keep it.
    const std::int64_t sensitivity = LeadingInt64(command);
    if (sensitivity <= 0 || sensitivity > std::numeric_limits<std::int32_t>::max())
        return;
    remote.instrument.channels.iProbeCurrent[length] = static_cast<std::int32_t>(sensitivity);
    PageAndPanel(remote);
}

KIV_REMOTE_HANDLER(CmdChProbeQuery)
{
    remote.SendRemoteReply(Format("%d", remote.instrument.channels.iProbe[length]));
}

KIV_REMOTE_HANDLER(CmdChProbe)
{
    const std::int64_t factor = LeadingInt64(command);
    if (std::ranges::find(kProbeFactors, factor) == kProbeFactors.end())
        return;
    remote.instrument.channels.iProbe[length] = static_cast<std::int32_t>(factor);
    PageAndPanel(remote);
}

KIV_REMOTE_HANDLER(CmdChVoltsQuery)
{
    remote.SendRemoteReply(Format("%d mV", remote.instrument.channels.imvVoltDiv[length]));
}

/// Sets the channel's scale whatever trace is selected: the panel's step would scale a selected reference, the math
/// trace or the spectrum instead.
void SetChannelVoltDiv(RemoteCommands& remote, int channel, std::int32_t millivolts)
{
    Instrument& instrument = remote.instrument;
    const Selection selection = instrument.view.m_iSelect;
    if (!selection.IsReference() && !selection.IsMath() && !selection.IsSpectrum())
    {
        remote.panel.StepSetting(Scale::VoltDiv(channel), Step::To(millivolts));
        return;
    }
    instrument.channels.imvVoltDiv[channel] = millivolts;
    if (!instrument.run.IsInStop())
        SendVoltDivs(remote.hardware, instrument.devices.ChannelCount(), instrument.channels.imvVoltDiv);
    remote.shell.Post(UM_APPLY_TRIGGER_LEVEL, kApplyStoredLevels);
    instrument.run.RequestRearm();
}

KIV_REMOTE_HANDLER(CmdChVolts)
{
    constexpr std::array<Suffix, 3> kSuffixes{{{"MV", 1}, {"KV", 1'000'000}, {"V", 1000}}};
    const std::int64_t millivolts = SaturatingMul(LeadingInt64(command), SuffixFactor(command, kSuffixes, 1));
    if (std::ranges::find(kVoltDivs, millivolts) == kVoltDivs.end())
        return;
    SetChannelVoltDiv(remote, length, static_cast<std::int32_t>(millivolts));

    // The strip below the grid shows the scales.
    const Rect scope = remote.instrument.layout.m_rcScope;
    remote.shell.Invalidate({scope.left, scope.bottom, scope.right, scope.bottom + 50});
}

KIV_REMOTE_HANDLER(CmdChOffsetQuery)
{
    remote.SendRemoteReply(Format("%d uV", remote.instrument.channels.iuvVofs[length]));
}

KIV_REMOTE_HANDLER(CmdChOffset)
{
    constexpr std::array<Suffix, 4> kSuffixes{{{"UV", 1}, {"MV", 1000}, {"KV", 1'000'000'000}, {"V", 1'000'000}}};
    const std::int64_t microvolts = SaturatingMul(LeadingInt64(command), SuffixFactor(command, kSuffixes, 1));
    if (!std::in_range<std::int32_t>(microvolts))
        return;
    ChannelSettings& channels = remote.instrument.channels;
    channels.iuvVofs[length] = static_cast<std::int32_t>(microvolts);
    // The units answer with the offsets that they could set.
    SendOffsets(remote.hardware, channels.iuvVofs);
    ReadOffsets(remote.hardware, channels.iuvVofs);
    PageAndPanel(remote);
}

KIV_REMOTE_HANDLER(CmdChPositionQuery)
{
    const double divisions =
        static_cast<double>(remote.instrument.channels.iGnd[length] - kScreenCentre) / kUnitsPerDivision;
    remote.SendRemoteReply(Format("%e", divisions));
}

KIV_REMOTE_HANDLER(CmdChPosition)
{
    const double code = std::trunc(LeadingDouble(command) * kUnitsPerDivision) + kScreenCentre;
    if (!(code >= 0 && code <= kScreenUnits))
        return;
    remote.panel.StepSetting(Scale::Ground(length), Step::To(static_cast<std::int64_t>(code)));
}

KIV_REMOTE_HANDLER(CmdChBwLimitQuery)
{
    const std::int32_t limit = remote.instrument.channels.iBwLimit[length];
    const auto found = std::ranges::find(kBandwidths, limit, &Named::value);
    remote.SendRemoteReply(found == kBandwidths.end() ? kBandwidths[0].word : found->word);
}

KIV_REMOTE_HANDLER(CmdChBwLimit)
{
    const auto found = std::ranges::find(kBandwidths, std::string_view(command), &Named::word);
    if (found != kBandwidths.end())
    {
        remote.instrument.channels.iBwLimit[length] = found->value;
        // As the DISPLAY page does: a limit that is reported is also switched.
        remote.panel.Context().host.capture.SetRelay(UnitOf(length), BandwidthRelay(length), found->value);
    }
    PageAndPanel(remote);
}

KIV_REMOTE_HANDLER(CmdChCouplingQuery)
{
    switch (remote.instrument.channels.CouplingOf(length))
    {
    case Coupling::Ac:
        remote.SendRemoteReply("AC");
        return;
    case Coupling::Ground:
        remote.SendRemoteReply("GND");
        return;
    case Coupling::Dc:
        break;
    }
    remote.SendRemoteReply("DC");
}

KIV_REMOTE_HANDLER(CmdChCoupling)
{
    struct Name
    {
        std::string_view word;
        Coupling coupling;
    };
    constexpr std::array<Name, 3> kNames{{{"DC", Coupling::Dc}, {"AC", Coupling::Ac}, {"GND", Coupling::Ground}}};
    const auto found = std::ranges::find(kNames, std::string_view(command), &Name::word);
    if (found != kNames.end())
        remote.panel.OnDisplayItem(DisplayItem::Coupling, CouplingChoice(length, found->coupling));
}

} // namespace

KIV_REMOTE_HANDLER(DispatchChannel)
{
    DispatchChannelTable(kChannelTable, remote, command, reply, data);
}

} // namespace kiv
