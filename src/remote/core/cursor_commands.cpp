// The cursor and display commands: the "CURSOR:" table with its bar tables, and the "DISPLAY:" table. The bars read
// and place levels and times of the data-source channel.

#include "base/arithmetic.h"
#include "base/parse.h"
#include "base/text.h"
#include "instrument/instrument.h"
#include "instrument/shell.h"
#include "panel/core/panel.h"
#include "remote/core/command_families.h"
#include "remote/core/cursor_bars.h"
#include "remote/core/remote_commands.h"
#include "remote/core/remote_host.h"

#include <algorithm>

namespace kiv
{
namespace
{

KIV_REMOTE_HANDLER(CmdDisplayQuickDraw);
KIV_REMOTE_HANDLER(CmdDisplayPanelSize);
KIV_REMOTE_HANDLER(CmdDisplayZoomWindow);
KIV_REMOTE_HANDLER(CmdCursorFunction);
KIV_REMOTE_HANDLER(CmdCursorMode);
KIV_REMOTE_HANDLER(DispatchCursorHBars);
KIV_REMOTE_HANDLER(DispatchCursorVBars);
KIV_REMOTE_HANDLER(CmdCursorHBarsPosition);
KIV_REMOTE_HANDLER(CmdCursorHBarsUnits);
KIV_REMOTE_HANDLER(CmdCursorHBarsDeltaQuery);
KIV_REMOTE_HANDLER(CmdCursorVBarsPosition);
KIV_REMOTE_HANDLER(CmdCursorVBarsUnits);
KIV_REMOTE_HANDLER(CmdCursorVBarsDeltaQuery);

constexpr std::array kDisplayTable{
    RemoteCmdEntry{"QUICKDRAW", CmdDisplayQuickDraw},
    RemoteCmdEntry{"PANELSIZE", CmdDisplayPanelSize},
    RemoteCmdEntry{"ZOOMWINDOW", CmdDisplayZoomWindow},
};
static_assert(IsWellOrdered(kDisplayTable));

constexpr std::array kCursorTable{
    RemoteCmdEntry{"FUNCTION", CmdCursorFunction}, RemoteCmdEntry{"FUNC", CmdCursorFunction},
    RemoteCmdEntry{"MODE", CmdCursorMode},         RemoteCmdEntry{"MOD", CmdCursorMode},
    RemoteCmdEntry{"HBARS:", DispatchCursorHBars}, RemoteCmdEntry{"HBA:", DispatchCursorHBars},
    RemoteCmdEntry{"VBARS:", DispatchCursorVBars}, RemoteCmdEntry{"VBA:", DispatchCursorVBars},
};
static_assert(IsWellOrdered(kCursorTable));

// "POSITION1" has the index 0 and "POSITION2" the index 1: the bar.
constexpr std::array kHBarsTable{
    RemoteCmdEntry{"POSITION1", CmdCursorHBarsPosition}, RemoteCmdEntry{"POSITION2", CmdCursorHBarsPosition},
    RemoteCmdEntry{"UNITS", CmdCursorHBarsUnits},        RemoteCmdEntry{"UNI", CmdCursorHBarsUnits},
    RemoteCmdEntry{"DELTA?", CmdCursorHBarsDeltaQuery},
};
static_assert(IsWellOrdered(kHBarsTable));

constexpr std::array kVBarsTable{
    RemoteCmdEntry{"POSITION1", CmdCursorVBarsPosition}, RemoteCmdEntry{"POSITION2", CmdCursorVBarsPosition},
    RemoteCmdEntry{"UNITS", CmdCursorVBarsUnits},        RemoteCmdEntry{"UNI", CmdCursorVBarsUnits},
    RemoteCmdEntry{"DELTA?", CmdCursorVBarsDeltaQuery},
};
static_assert(IsWellOrdered(kVBarsTable));

// ---- Display ----

/// The argument of a DISPLAY: command: everything after the keyword, without blanks.
std::string Compact(std::string_view command, int length)
{
    std::string argument(command.substr(std::min(command.size(), static_cast<std::size_t>(length))));
    std::erase(argument, ' ');
    return argument;
}

/// True for "ON" and "1", false for "OFF" and "0", nothing else.
std::optional<bool> OnOff(std::string_view argument)
{
    if (argument == "ON" || argument == "1")
        return true;
    if (argument == "OFF" || argument == "0")
        return false;
    return std::nullopt;
}

KIV_REMOTE_HANDLER(CmdDisplayQuickDraw)
{
    const std::string argument = Compact(command, length);
    bool& quickDraw = remote.instrument.display.fQuickDraw;
    if (argument == "?")
        remote.SendRemoteReply(quickDraw ? "ON" : "OFF");
    else if (const std::optional<bool> on = OnOff(argument))
        quickDraw = *on;
    remote.panel.OnDisplayItem(DisplayItem::SecondSubPage, 1);
}

KIV_REMOTE_HANDLER(CmdDisplayPanelSize)
{
    constexpr int kSmallest = 2;
    constexpr int kLargest = 7;
    const std::int64_t size = SaturatingAdd(LeadingInt64(Compact(command, length)), kSmallest);
    remote.instrument.layout.iWinSize = static_cast<int>(std::clamp<std::int64_t>(size, kSmallest, kLargest));
    remote.host.FitWindowToLayout();
}

KIV_REMOTE_HANDLER(CmdDisplayZoomWindow)
{
    const Instrument& instrument = remote.instrument;
    const std::optional<bool> on = OnOff(Compact(command, length));
    if (!instrument.devices.IsOnBoardCal() || instrument.roll.m_fRollMode || !on || *on == instrument.view.m_fZoom)
        return;
    // At once, so that the next command finds the window as this one left it.
    remote.shell.SendCommand(Command::Zoom, kNotifyLeftClick);
}

// ---- Name lists ----

struct ListName
{
    std::string_view name;
    int value;
};

/// A setting that a list of names sets and reads back. A value's first name is its reply.
struct NameList
{
    std::span<const ListName> names;
    std::string_view error;
};

/// "?" answers the name of the stored value; any other argument that begins with a name sets its value.
template <class Setting>
void RunNameList(RemoteCommands& remote, std::string_view command, int length, const NameList& list, Setting& setting)
{
    const std::string_view argument = TrimLeft(command.substr(std::min(command.size(), std::size_t(length))), " ");
    if (argument == "?")
    {
        const auto value = static_cast<int>(setting);
        const auto found = std::ranges::find(list.names, value, &ListName::value);
        remote.SendRemoteReply(found == list.names.end() ? list.error : found->name);
    }
    else
    {
        const auto found = std::ranges::find_if(
            list.names, [&](const ListName& name) { return StartsWithNoCase(argument, name.name); });
        if (found != list.names.end())
            setting = static_cast<Setting>(found->value);
    }
    remote.ShowPanelPage(PanelPage::Cursor);
}

constexpr std::array<ListName, 6> kFunctions{{
    {"OFF", 0},
    {"VERTICAL", 1},
    {"HORIZONTAL", 2},
    {"ALL", 3},
    {"VER", 1},
    {"HOR", 2},
}};
constexpr std::array<ListName, 3> kModes{{{"INDEPENDENT", 0}, {"TRACK", 1}, {"IND", 0}}};
constexpr std::array<ListName, 2> kVoltUnits{{{"VOLT", 0}, {"IRE", 1}}};
constexpr std::array<ListName, 3> kTimeUnits{{{"TIME", 0}, {"FREQUENCY", 1}, {"FREQ", 1}}};

KIV_REMOTE_HANDLER(CmdCursorFunction)
{
    RunNameList(remote, command, length, {kFunctions, "Invalid Cursor Function"},
                remote.instrument.cursors.iCursorFunc);
}

KIV_REMOTE_HANDLER(CmdCursorMode)
{
    RunNameList(remote, command, length, {kModes, "Invalid Cursor Mode"}, remote.instrument.cursors.iCursorMode);
}

KIV_REMOTE_HANDLER(CmdCursorHBarsUnits)
{
    RunNameList(remote, command, length, {kVoltUnits, "Invalid HCursor Unit"}, remote.instrument.cursors.iHorzUnit);
}

KIV_REMOTE_HANDLER(CmdCursorVBarsUnits)
{
    RunNameList(remote, command, length, {kTimeUnits, "Invalid VCursor Unit"}, remote.instrument.cursors.iVertUnit);
}

// ---- Bars ----

/// The argument of a bar command, in lower case: its first word and the one after it.
struct BarWords
{
    std::string first;
    std::string second;
};

BarWords ReadBarWords(std::string_view command, int length)
{
    const std::string argument = ToLower(TrimLeft(command.substr(std::min(command.size(), std::size_t(length))), " "));
    const std::vector<std::string_view> words = Split(argument, ' ');
    return {std::string(words[0]), words.size() > 1 ? std::string(words[1]) : std::string()};
}

/// Whether the other bar of the pair follows the one that moved.
bool Tracks(const Instrument& instrument, int bar, const BarWords& words)
{
    return (bar == 1 && instrument.cursors.iCursorMode == CursorMode::Track) || Contains(words.second, "track");
}

KIV_REMOTE_HANDLER(CmdCursorHBarsPosition)
{
    Instrument& instrument = remote.instrument;
    const int bar = remote.m_iRemoteSubIndex;
    const int channel = remote.m_iDataSourceCh;
    const BarWords words = ReadBarWords(command, length);
    if (Contains(words.first, "?"))
        remote.SendRemoteReply(HBarLevelText(instrument, channel, HBarMicrovolts(instrument, channel, bar)));
    else if (!words.first.empty())
    {
        if (const std::optional<std::int32_t> position = HBarPosition(instrument, channel, words.first))
            MoveBar(instrument.cursors.m_iCsrVolt, bar, *position, Tracks(instrument, bar, words));
    }
    remote.ShowPanelPage(PanelPage::Cursor);
}

KIV_REMOTE_HANDLER(CmdCursorHBarsDeltaQuery)
{
    const Instrument& instrument = remote.instrument;
    const int channel = remote.m_iDataSourceCh;
    const std::int64_t difference = HBarMicrovolts(instrument, channel, 0) - HBarMicrovolts(instrument, channel, 1);
    remote.SendRemoteReply(HBarLevelText(instrument, channel, difference < 0 ? -difference : difference));
    remote.ShowPanelPage(PanelPage::Cursor);
}

KIV_REMOTE_HANDLER(CmdCursorVBarsPosition)
{
    Instrument& instrument = remote.instrument;
    const int bar = remote.m_iRemoteSubIndex;
    const int channel = remote.m_iDataSourceCh;
    const BarWords words = ReadBarWords(command, length);
    if (Contains(words.first, "?") || words.second == "?")
        remote.SendRemoteReply(VBarQuery(instrument, data, channel, bar, words.second));
    else if (!words.first.empty())
    {
        if (const std::optional<std::int64_t> time = VBarTime(instrument, data, channel, words.first))
            MoveBar(instrument.cursors.i64CsrTime, bar, *time, Tracks(instrument, bar, words));
    }
    remote.ShowPanelPage(PanelPage::Cursor);
}

KIV_REMOTE_HANDLER(CmdCursorVBarsDeltaQuery)
{
    remote.SendRemoteReply(VBarDeltaText(remote.instrument));
    remote.ShowPanelPage(PanelPage::Cursor);
}

KIV_REMOTE_HANDLER(DispatchCursorHBars)
{
    DispatchIndexedSubTable(kHBarsTable, SubLength::Own, remote, command, reply, length, data);
}

KIV_REMOTE_HANDLER(DispatchCursorVBars)
{
    DispatchIndexedSubTable(kVBarsTable, SubLength::Own, remote, command, reply, length, data);
}

} // namespace

KIV_REMOTE_HANDLER(DispatchDisplay)
{
    DispatchSubTable(kDisplayTable, SubLength::Own, remote, command, reply, length, data);
}

KIV_REMOTE_HANDLER(DispatchCursor)
{
    DispatchSubTable(kCursorTable, SubLength::Own, remote, command, reply, length, data);
}

} // namespace kiv
