// The measurement commands: the "MEASUREMENT:" table with one query per measurement type, ALL?, and the slot tables
// that choose what the two measurement lists show. All work on the data-source channel.

#include "analysis/core/measure/types.h"
#include "base/text.h"
#include "instrument/instrument.h"
#include "instrument/wo_sys.h"
#include "panel/core/panel.h"
#include "remote/core/command_families.h"
#include "remote/core/measure_all.h"
#include "remote/core/remote_commands.h"
#include "remote/core/remote_host.h"

#include <algorithm>

namespace kiv
{
namespace
{

/// One query per named type, all alike.
template <MeasType type>
KIV_REMOTE_HANDLER(CmdMeasTypeQuery)
{
    remote.SendRemoteReply(remote.host.MeasuredText(remote.m_iDataSourceCh, type));
}

// The queries by the names that the command tree gives them.
constexpr RemoteCmdHandler CmdMeasFrequencyQuery = CmdMeasTypeQuery<MeasType::Frequency>;
constexpr RemoteCmdHandler CmdMeasDutyQuery = CmdMeasTypeQuery<MeasType::Period>;
constexpr RemoteCmdHandler CmdMeasVMeanQuery = CmdMeasTypeQuery<MeasType::Mean>;
constexpr RemoteCmdHandler CmdMeasVMaxQuery = CmdMeasTypeQuery<MeasType::Max>;
constexpr RemoteCmdHandler CmdMeasVMinQuery = CmdMeasTypeQuery<MeasType::Min>;
constexpr RemoteCmdHandler CmdMeasVHighQuery = CmdMeasTypeQuery<MeasType::High>;
constexpr RemoteCmdHandler CmdMeasVLowQuery = CmdMeasTypeQuery<MeasType::Low>;
constexpr RemoteCmdHandler CmdMeasVppQuery = CmdMeasTypeQuery<MeasType::Vpp>;
constexpr RemoteCmdHandler CmdMeasVAmplitudeQuery = CmdMeasTypeQuery<MeasType::Amplitude>;
constexpr RemoteCmdHandler CmdMeasVrmsQuery = CmdMeasTypeQuery<MeasType::Vrms>;
constexpr RemoteCmdHandler CmdMeasPosDutyQuery = CmdMeasTypeQuery<MeasType::PositiveDuty>;
constexpr RemoteCmdHandler CmdMeasNegDutyQuery = CmdMeasTypeQuery<MeasType::NegativeDuty>;
constexpr RemoteCmdHandler CmdMeasPosPulseWidthQuery = CmdMeasTypeQuery<MeasType::PositiveWidth>;
constexpr RemoteCmdHandler CmdMeasNegPulseWidthQuery = CmdMeasTypeQuery<MeasType::NegativeWidth>;
constexpr RemoteCmdHandler CmdMeasPosOvershootQuery = CmdMeasTypeQuery<MeasType::PositiveOvershoot>;
constexpr RemoteCmdHandler CmdMeasNegOvershootQuery = CmdMeasTypeQuery<MeasType::NegativeOvershoot>;
constexpr RemoteCmdHandler CmdMeasRiseDelayQuery = CmdMeasTypeQuery<MeasType::RiseDelay>;
constexpr RemoteCmdHandler CmdMeasRisePreshootQuery = CmdMeasTypeQuery<MeasType::RisePreshoot>;
constexpr RemoteCmdHandler CmdMeasRisingTimeQuery = CmdMeasTypeQuery<MeasType::RiseTime>;
constexpr RemoteCmdHandler CmdMeasFallDelayQuery = CmdMeasTypeQuery<MeasType::FallDelay>;
constexpr RemoteCmdHandler CmdMeasFallPreshootQuery = CmdMeasTypeQuery<MeasType::FallPreshoot>;
constexpr RemoteCmdHandler CmdMeasFallingTimeQuery = CmdMeasTypeQuery<MeasType::FallTime>;
constexpr RemoteCmdHandler CmdMeasVMiddleQuery = CmdMeasTypeQuery<MeasType::Mid>;
constexpr RemoteCmdHandler CmdMeasCycleVrmsQuery = CmdMeasTypeQuery<MeasType::CycleVrms>;
constexpr RemoteCmdHandler CmdMeasCycleVmeanQuery = CmdMeasTypeQuery<MeasType::CycleMean>;
constexpr RemoteCmdHandler CmdMeasPhaseDelayQuery = CmdMeasTypeQuery<MeasType::Phase>;

KIV_REMOTE_HANDLER(CmdMeasAllQuery);
KIV_REMOTE_HANDLER(DispatchMeasSlot);
KIV_REMOTE_HANDLER(DispatchMeasTagSlot);
KIV_REMOTE_HANDLER(CmdMeasSlotType);
KIV_REMOTE_HANDLER(CmdMeasTagSlotType);

using enum MeasType;

// "DUTY?" reads the period; the duty cycles are "POSDUTY?" and "NEGDUTY?". "MEASTAG" stands before "MEAS".
constexpr std::array kMeasTable{
    RemoteCmdEntry{"FREQUENCY?", CmdMeasFrequencyQuery},
    RemoteCmdEntry{"FREQ?", CmdMeasFrequencyQuery},
    RemoteCmdEntry{"DUTY?", CmdMeasDutyQuery},
    RemoteCmdEntry{"VMEAN?", CmdMeasVMeanQuery},
    RemoteCmdEntry{"VMAX?", CmdMeasVMaxQuery},
    RemoteCmdEntry{"VMIN?", CmdMeasVMinQuery},
    RemoteCmdEntry{"VHIGH?", CmdMeasVHighQuery},
    RemoteCmdEntry{"VLOW?", CmdMeasVLowQuery},
    RemoteCmdEntry{"VPP?", CmdMeasVppQuery},
    RemoteCmdEntry{"VAMPLITUDE?", CmdMeasVAmplitudeQuery},
    RemoteCmdEntry{"VAMP?", CmdMeasVAmplitudeQuery},
    RemoteCmdEntry{"VRMS?", CmdMeasVrmsQuery},
    RemoteCmdEntry{"POSDUTY?", CmdMeasPosDutyQuery},
    RemoteCmdEntry{"POSD?", CmdMeasPosDutyQuery},
    RemoteCmdEntry{"NEGDUTY?", CmdMeasNegDutyQuery},
    RemoteCmdEntry{"NEGD?", CmdMeasNegDutyQuery},
    RemoteCmdEntry{"POSPULSEWIDTH?", CmdMeasPosPulseWidthQuery},
    RemoteCmdEntry{"POSP?", CmdMeasPosPulseWidthQuery},
    RemoteCmdEntry{"NEGPULSEWIDTH?", CmdMeasNegPulseWidthQuery},
    RemoteCmdEntry{"NEGP?", CmdMeasNegPulseWidthQuery},
    RemoteCmdEntry{"POSOVERSHOOT?", CmdMeasPosOvershootQuery},
    RemoteCmdEntry{"POSO?", CmdMeasPosOvershootQuery},
    RemoteCmdEntry{"NEGOVERSHOOT?", CmdMeasNegOvershootQuery},
    RemoteCmdEntry{"NEGO?", CmdMeasNegOvershootQuery},
    RemoteCmdEntry{"RISEDELAY?", CmdMeasRiseDelayQuery},
    RemoteCmdEntry{"RISEPRESHOOT?", CmdMeasRisePreshootQuery},
    RemoteCmdEntry{"RISINGTIME?", CmdMeasRisingTimeQuery},
    RemoteCmdEntry{"RIS?", CmdMeasRisingTimeQuery},
    RemoteCmdEntry{"FALLDELAY?", CmdMeasFallDelayQuery},
    RemoteCmdEntry{"FALLPRESHOOT?", CmdMeasFallPreshootQuery},
    RemoteCmdEntry{"FALLINGTIME?", CmdMeasFallingTimeQuery},
    RemoteCmdEntry{"FAL?", CmdMeasFallingTimeQuery},
    RemoteCmdEntry{"VMIDDLE?", CmdMeasVMiddleQuery},
    RemoteCmdEntry{"VMID?", CmdMeasVMiddleQuery},
    RemoteCmdEntry{"CYCLEVRMS?", CmdMeasCycleVrmsQuery},
    RemoteCmdEntry{"CYCLEVMEAN?", CmdMeasCycleVmeanQuery},
    RemoteCmdEntry{"PHASEDELAY?", CmdMeasPhaseDelayQuery},
    RemoteCmdEntry{"ALL?", CmdMeasAllQuery},
    RemoteCmdEntry{"MEASTAG", DispatchMeasTagSlot},
    RemoteCmdEntry{"MEAS", DispatchMeasSlot},
};
static_assert(IsWellOrdered(kMeasTable));

constexpr std::array kMeasSlotTable{RemoteCmdEntry{"TYPE", CmdMeasSlotType}};
constexpr std::array kMeasTagSlotTable{RemoteCmdEntry{"TYPE", CmdMeasTagSlotType}};

/// The names by which commands choose a measurement type; the first whose keyword begins the argument counts.
struct MeasKeywordEntry
{
    std::string_view keyword;
    int id; ///< 0 empties the entry
};

constexpr int IdOf(MeasType type)
{
    return kFirstMeasureId + static_cast<int>(type);
}

constexpr std::array<MeasKeywordEntry, 38> MeasKeywordTable{{
    {"NONE", 0},
    {"FREQUENCY", IdOf(Frequency)},
    {"FREQ", IdOf(Frequency)},
    {"DUTY", IdOf(Period)},
    {"VMEAN", IdOf(Mean)},
    {"VMAX", IdOf(Max)},
    {"VMIN", IdOf(Min)},
    {"VHIGH", IdOf(High)},
    {"VLOW", IdOf(Low)},
    {"VPP", IdOf(Vpp)},
    {"VAMPLITUDE", IdOf(Amplitude)},
    {"VAMP", IdOf(Amplitude)},
    {"VRMS", IdOf(Vrms)},
    {"POSDUTY", IdOf(PositiveDuty)},
    {"POSD", IdOf(PositiveDuty)},
    {"NEGDUTY", IdOf(NegativeDuty)},
    {"NEGD", IdOf(NegativeDuty)},
    {"POSPULSEWIDTH", IdOf(PositiveWidth)},
    {"POSP", IdOf(PositiveWidth)},
    {"NEGPULSEWIDTH", IdOf(NegativeWidth)},
    {"NEGP", IdOf(NegativeWidth)},
    {"POSOVERSHOOT", IdOf(PositiveOvershoot)},
    {"POSO", IdOf(PositiveOvershoot)},
    {"NEGOVERSHOOT", IdOf(NegativeOvershoot)},
    {"NEGO", IdOf(NegativeOvershoot)},
    {"RISEDELAY", IdOf(RiseDelay)},
    {"RISEPRESHOOT", IdOf(RisePreshoot)},
    {"RISINGTIME", IdOf(RiseTime)},
    {"RIS", IdOf(RiseTime)},
    {"FALLDELAY", IdOf(FallDelay)},
    {"FALLPRESHOOT", IdOf(FallPreshoot)},
    {"FALLINGTIME", IdOf(FallTime)},
    {"FAL", IdOf(FallTime)},
    {"VMIDDLE", IdOf(Mid)},
    {"VMID", IdOf(Mid)},
    {"CYCLEVRMS", IdOf(CycleVrms)},
    {"CYCLEVMEAN", IdOf(CycleMean)},
    {"PHASEDELAY", IdOf(Phase)},
}};

KIV_REMOTE_HANDLER(CmdMeasAllQuery)
{
    const std::string_view argument = std::string_view(command).substr(std::min(command.size(), std::size_t(length)));
    remote.SendRemoteReply(MeasureAll(remote.instrument, remote.m_iDataSourceCh, MeasureRangeOf(argument)));
}

/// Sets or reads the entry of a measurement list that the slot dispatcher chose.
void RunSlotType(RemoteCommands& remote, std::string_view command, int length, MeasList& list)
{
    MeasListEntry& entry = list[static_cast<std::size_t>(remote.m_iRemoteSubIndex)];
    const std::string_view argument = TrimLeft(command.substr(std::min(command.size(), std::size_t(length))));
    if (argument == "?")
    {
        // Scripts read the English names, whatever the interface language.
        if (entry.Id() >= kFirstMeasureId && entry.Id() <= kLastMeasureId)
            remote.SendRemoteReply(woSys::LoadText(static_cast<TextId>(entry.Id()), Language::English));
    }
    else
    {
        const auto found = std::ranges::find_if(MeasKeywordTable, [&](const MeasKeywordEntry& keyword) {
            return StartsWithNoCase(argument, keyword.keyword);
        });
        if (found != MeasKeywordTable.end())
            entry = found->id == 0 ? MeasListEntry{} : MeasListEntry::OfChannel(found->id, remote.m_iDataSourceCh);
    }
    remote.ShowPanelPage(PanelPage::Measure);
}

KIV_REMOTE_HANDLER(CmdMeasSlotType)
{
    RunSlotType(remote, command, length, remote.instrument.measure.iMeasure);
}

KIV_REMOTE_HANDLER(CmdMeasTagSlotType)
{
    RunSlotType(remote, command, length, remote.instrument.measure.iMeasureTag);
}

KIV_REMOTE_HANDLER(DispatchMeasSlot)
{
    DispatchSlotTable(kMeasSlotTable, kMeasureListSize, remote, command, reply, length, data);
}

KIV_REMOTE_HANDLER(DispatchMeasTagSlot)
{
    DispatchSlotTable(kMeasTagSlotTable, kMeasureListSize, remote, command, reply, length, data);
}

} // namespace

KIV_REMOTE_HANDLER(DispatchMeas)
{
    DispatchSubTable(kMeasTable, SubLength::Own, remote, command, reply, length, data);
}

} // namespace kiv
