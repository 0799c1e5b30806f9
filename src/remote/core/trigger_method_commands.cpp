// The trigger method commands of the "TRIGGER:A:" table: METHOD? and one setter per method. A setter writes the
// method, then applies its condition through the TRIGGER page, so that the page, the levels and the record sent to
// the units follow as after a press on the panel.

#include "base/parse.h"
#include "base/text.h"
#include "instrument/instrument.h"
#include "panel/core/panel.h"
#include "remote/core/remote_commands.h"
#include "remote/core/trigger_family.h"
#include "remote/core/trigger_methods.h"

#include <vector>

namespace kiv
{
namespace
{

/// What follows the method name and the one character after it: "METHOD:WIDTH HIGH L 5NS" and "WIDTH" give
/// "HIGH L 5NS".
std::string_view MethodArguments(std::string_view command, std::string_view method)
{
    const std::size_t name = command.find(method, command.find_first_of(" :") + 1);
    if (name == std::string_view::npos)
        return {};
    command.remove_prefix(std::min(command.size(), name + method.size() + 1));
    return command;
}

/// The arguments as words; empty words count.
std::vector<std::string_view> MethodWords(std::string_view command, std::string_view method)
{
    const std::string_view arguments = MethodArguments(command, method);
    return arguments.empty() ? std::vector<std::string_view>{} : Split(arguments, ' ');
}

bool InRange(std::int64_t picoseconds, std::int64_t least)
{
    return picoseconds >= least && picoseconds <= kMaxConditionPs;
}

void ApplyCondition(RemoteCommands& remote, TriggerType type, int condition)
{
    remote.instrument.KvTrig.type = type;
    remote.panel.OnTriggerItem(TriggerItem::Condition, condition);
}

/// For the conditions that the TRIGGER page's item cannot take whole: stored when the item is available, then the
/// page is shown and the record sent as after the item.
void StoreCondition(RemoteCommands& remote, std::int32_t& field, std::int32_t condition)
{
    constexpr int kConditionItem = static_cast<int>(TriggerItem::Condition);
    if (IsPanelItemEnabled(remote.instrument, PanelPage::Trigger, kConditionItem))
        field = condition;
    remote.panel.BuildPanelPage(PanelPage::Trigger);
    remote.panel.OnTriggerItem(TriggerItem::None);
}

} // namespace

KIV_REMOTE_HANDLER(CmdTrigAMethodQuery)
{
    remote.SendRemoteReply(MethodText(remote.instrument.KvTrig));
}

KIV_REMOTE_HANDLER(CmdTrigAMethodEdge)
{
    constexpr std::array<std::string_view, 4> kSlopes{"RISING", "FALLING", "EITHER", "ALTERNATE"};
    const std::string_view slope = MethodArguments(command, "EDGE");
    const auto found = std::ranges::find(kSlopes, slope);
    ApplyCondition(remote, TriggerType::Edge, found == kSlopes.end() ? 0 : static_cast<int>(found - kSlopes.begin()));
}

KIV_REMOTE_HANDLER(CmdTrigAMethodVideo)
{
    constexpr std::array<std::string_view, 4> kModes{"SCANLINE", "FIELD", "ODD FIELD", "EVEN FIELD"};
    TriggerRecord& trigger = remote.instrument.KvTrig;
    trigger.type = TriggerType::Video;
    const std::string_view argument = MethodArguments(command, "VIDEO");
    if (argument.starts_with(kModes[0]))
    {
        ApplyCondition(remote, TriggerType::Video, 0);
        // The line goes to the unit with the next sending of the record.
        const std::string_view number = argument.substr(std::min(argument.size(), kModes[0].size() + 1));
        const int line = LeadingInt(number);
        if (line >= 0 && line <= TriggerRecord::kMaxVideoLine)
            trigger.videoLine = line;
        return;
    }
    const auto found = std::ranges::find(kModes, argument);
    if (found != kModes.end())
        ApplyCondition(remote, TriggerType::Video, static_cast<int>(found - kModes.begin()));
}

KIV_REMOTE_HANDLER(CmdTrigAMethodWidth)
{
    const std::vector<std::string_view> words = MethodWords(command, "WIDTH");
    if (words.size() < 3)
        return;
    const std::optional<int> polarity = PolarityWord(words[0]);
    const std::optional<int> comparison = ComparisonWord(words[1]);
    const std::optional<std::int64_t> time = TimeArgumentPs(words[2], command, TimeReading::Whole);
    if (!polarity || !comparison || !time || !InRange(*time, kMinConditionPs))
        return;
    remote.instrument.KvTrig.qualifierPs = *time;
    ApplyCondition(remote, TriggerType::Width, *polarity * 4 + *comparison);
}

KIV_REMOTE_HANDLER(CmdTrigAMethodRunt)
{
    const std::vector<std::string_view> words = MethodWords(command, "RUNT");
    const std::optional<int> polarity = words.empty() ? std::nullopt : PolarityWord(words[0]);
    if (!polarity)
        return;
    int condition = *polarity;
    if (words.size() > 1)
    {
        const std::optional<int> comparison = ComparisonWord(words[1]);
        if (!comparison)
            return;
        condition = 3 + *comparison * 3 + *polarity;
    }
    std::int64_t time = 0;
    if (words.size() > 2)
    {
        const std::optional<std::int64_t> given = TimeArgumentPs(words[2], command, TimeReading::Whole);
        if (!given || !InRange(*given, 0))
            return;
        time = *given;
    }
    TriggerRecord& trigger = remote.instrument.KvTrig;
    trigger.type = TriggerType::Runt;
    trigger.qualifierPs = time;
    StoreCondition(remote, trigger.runtCondition, condition);
}

KIV_REMOTE_HANDLER(CmdTrigAMethodPattern)
{
    const std::vector<std::string_view> words = MethodWords(command, "PATTERN");
    const std::optional<std::int32_t> condition = PatternCondition(words);
    if (!condition)
        return;
    TriggerRecord& trigger = remote.instrument.KvTrig;
    trigger.type = TriggerType::Pattern;
    StoreCondition(remote, trigger.patternCondition, *condition);
}

KIV_REMOTE_HANDLER(CmdTrigAMethodState)
{
    const std::optional<StateOperands> operands = StateForm(MethodArguments(command, "STATE"));
    if (!operands)
        return;
    // The first operand is the data (source A), the second the clock (source B); the panel's source items keep the
    // two apart and set the inversion bits.
    remote.instrument.KvTrig.type = TriggerType::State;
    remote.panel.OnTriggerItem(TriggerItem::SourceA, LogicSourceIndex(operands->a, operands->aInverted));
    remote.panel.OnTriggerItem(TriggerItem::SourceB, LogicSourceIndex(operands->b, operands->bInverted));
}

KIV_REMOTE_HANDLER(CmdTrigAMethodTimeout)
{
    const std::vector<std::string_view> words = MethodWords(command, "TIMEOUT");
    if (words.size() < 2)
        return;
    const std::optional<int> level = PolarityWord(words[0]);
    const std::optional<std::int64_t> time = TimeArgumentPs(words[1], command, TimeReading::Fraction);
    if (!level || !time || !InRange(*time, kMinConditionPs))
        return;
    remote.instrument.KvTrig.qualifierPs = *time;
    ApplyCondition(remote, TriggerType::Timeout, *level);
}

KIV_REMOTE_HANDLER(CmdTrigAMethodWindow)
{
    constexpr std::array<std::string_view, 2> kDirections{"EXIT", "ENTER"};
    const auto found = std::ranges::find(kDirections, MethodArguments(command, "WINDOW"));
    if (found != kDirections.end())
        ApplyCondition(remote, TriggerType::Window, static_cast<int>(found - kDirections.begin()));
}

} // namespace kiv
