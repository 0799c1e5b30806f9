#include "remote/core/web/bridge_command.h"

#include "base/parse.h"
#include "base/text.h"
#include "instrument/instrument.h"

#include <array>
#include <limits>
#include <span>

namespace kiv::web
{
namespace
{

using Arguments = std::span<const std::int64_t>;

constexpr std::int64_t kHighestCommandNumber = 1000; // larger numbers are unknown commands like any other

// KIV=2+b: one byte, the channel in its low bits and the direction in its top bit.
constexpr std::int64_t kHighestVoltsStep = 255;
constexpr std::int64_t kVoltsDownBit = 0x80;
constexpr std::int64_t kVoltsChannelBits = kVoltsDownBit - 1;

constexpr int kLevelChannels = 2;                         // the viewer sets the levels of the first two channels
constexpr std::int64_t kHighestLevelUv = 100'000'000'000; // 100 kV, beyond any probe
constexpr int kGroundChannels = 7;                        // the viewer mirrors the ground positions of channels 0 to 6
constexpr std::int64_t kHighestGround = 16'000;           // screen units: the grid's full height, twice over

constexpr int kDisplaySubPages = 3;
constexpr int kCouplings = 3;             // DC, AC, ground
constexpr int kConditionsOfEveryType = 2; // the first two conditions exist for every trigger type

StepDirection DirectionOf(bool down)
{
    return down ? StepDirection::Down : StepDirection::Up;
}

bool IsWithin(std::int64_t value, std::int64_t lowest, std::int64_t highest)
{
    return value >= lowest && value <= highest;
}

BridgeDecision Nothing(std::string_view answer = {})
{
    return {std::monostate{}, answer};
}

BridgeDecision SendBlock(Arguments arguments, const Instrument&)
{
    switch (arguments[0])
    {
    case 0:
        return {bridge::SendState{}, {}};
    case 1:
        return {bridge::SendWaveform{}, {}};
    default:
        return Nothing(kAnswerUnknown);
    }
}

BridgeDecision StepTime(Arguments arguments, const Instrument&)
{
    return {bridge::StepTime{DirectionOf(arguments[0] != 0)}, kAnswerOk};
}

BridgeDecision StepVolts(Arguments arguments, const Instrument& instrument)
{
    const std::int64_t step = arguments[0];
    const auto channel = static_cast<int>(step & kVoltsChannelBits);
    if (!IsWithin(step, 0, kHighestVoltsStep) || !instrument.devices.HasChannel(channel))
        return Nothing(kAnswerError);
    return {bridge::StepVolts{channel, DirectionOf((step & kVoltsDownBit) != 0)}, kAnswerOk};
}

BridgeDecision SetTriggerLevel(Arguments arguments, const Instrument&)
{
    if (!IsWithin(arguments[0], 0, kLevelChannels - 1) || !IsWithin(arguments[1], -kHighestLevelUv, kHighestLevelUv))
        return Nothing();
    return {bridge::SetTriggerLevel{static_cast<int>(arguments[0]), arguments[1]}, {}};
}

BridgeDecision ShowPage(Arguments arguments, const Instrument&)
{
    if (!IsWithin(arguments[0], 0, static_cast<std::int64_t>(PanelPage::Demo)))
        return Nothing();
    return {bridge::ShowPage{static_cast<PanelPage>(arguments[0])}, {}};
}

BridgeDecision PressChannelButton(Arguments arguments, const Instrument&)
{
    if (!IsWithin(arguments[0], 0, kMaxChannels - 1))
        return Nothing();
    return {bridge::PressChannelButton{static_cast<int>(arguments[0])}, {}};
}

BridgeDecision PressRunStop(Arguments, const Instrument&)
{
    return {bridge::PressRunStop{}, {}};
}

// Only choices from the item's own list pass, and none that would open a window on the instrument's computer.
std::optional<bridge::ChooseTriggerItem> TriggerChoice(std::int64_t item, int choice, const Instrument& instrument)
{
    const int channels = instrument.devices.ChannelCount();
    const auto recordLengths = static_cast<int>(instrument.timeBase.RecordLengths().size());
    const auto triggerItem = static_cast<TriggerItem>(item);
    const bool offered = [&] {
        switch (triggerItem)
        {
        case TriggerItem::Mode:
            return choice <= static_cast<int>(TriggerMode::Single);
        case TriggerItem::RecordLength:
            return choice < recordLengths;
        case TriggerItem::SourceA:
            return choice <= channels; // the channel count stands for Ext
        case TriggerItem::Condition:
            return choice < kConditionsOfEveryType;
        default:
            return false;
        }
    }();
    return offered ? std::optional(bridge::ChooseTriggerItem{triggerItem, choice}) : std::nullopt;
}

std::optional<bridge::ChooseDisplayItem> DisplayChoice(std::int64_t item, int choice, const Instrument& instrument)
{
    const auto displayItem = static_cast<DisplayItem>(item);
    const bool offered = [&] {
        switch (displayItem)
        {
        case DisplayItem::SubPage:
            return choice < kDisplaySubPages;
        case DisplayItem::Coupling:
            return instrument.devices.HasChannel(CouplingChannelOf(choice)) && CouplingIndexOf(choice) < kCouplings;
        default:
            return false;
        }
    }();
    return offered ? std::optional(bridge::ChooseDisplayItem{displayItem, choice}) : std::nullopt;
}

BridgeDecision ChoosePanelItem(Arguments arguments, const Instrument& instrument)
{
    const std::int64_t item = arguments[0];
    if (!IsWithin(item, 0, kPanelItemCount - 1) || !IsWithin(arguments[1], 0, std::numeric_limits<std::int32_t>::max()))
        return Nothing();
    const auto choice = static_cast<int>(arguments[1]);
    switch (instrument.panel.iFlowFunc)
    {
    case PanelPage::Trigger:
        if (const auto chosen = TriggerChoice(item, choice, instrument))
            return {*chosen, {}};
        return Nothing();
    case PanelPage::Display:
        if (const auto chosen = DisplayChoice(item, choice, instrument))
            return {*chosen, {}};
        return Nothing();
    default:
        return Nothing();
    }
}

BridgeDecision SetGround(Arguments arguments, const Instrument&)
{
    if (!IsWithin(arguments[0], 0, kGroundChannels - 1) || !IsWithin(arguments[1], 0, kHighestGround))
        return Nothing();
    return {bridge::SetGround{static_cast<int>(arguments[0]), static_cast<std::int32_t>(arguments[1])}, {}};
}

struct BridgeCommandEntry
{
    int number; ///< after "KIV="
    int argumentCount;
    BridgeDecision (*decide)(Arguments arguments, const Instrument& instrument);
};

constexpr std::array kBridgeCommands{
    BridgeCommandEntry{0, 1, SendBlock},    BridgeCommandEntry{1, 1, StepTime},
    BridgeCommandEntry{2, 1, StepVolts},    BridgeCommandEntry{3, 2, SetTriggerLevel},
    BridgeCommandEntry{4, 1, ShowPage},     BridgeCommandEntry{5, 1, PressChannelButton},
    BridgeCommandEntry{6, 0, PressRunStop}, BridgeCommandEntry{7, 2, ChoosePanelItem},
    BridgeCommandEntry{8, 2, SetGround},
};

constexpr bool IsNumberedInOrder(const auto& table)
{
    for (std::size_t i = 0; i < table.size(); ++i)
        if (table[i].number != static_cast<int>(i))
            return false;
    return true;
}
static_assert(IsNumberedInOrder(kBridgeCommands));

const BridgeCommandEntry* EntryOf(int command)
{
    return command >= 0 && command < static_cast<int>(kBridgeCommands.size())
               ? &kBridgeCommands[static_cast<std::size_t>(command)]
               : nullptr;
}

} // namespace

int ArgumentCount(int command)
{
    const BridgeCommandEntry* entry = EntryOf(command);
    return entry ? entry->argumentCount : 0;
}

std::optional<BridgeCommand> ParseBridgeCommand(std::string_view text)
{
    text = text.substr(0, std::min(text.size(), kMaxCommandBytes));
    text = text.substr(0, text.find('\0'));
    if (!text.starts_with("KIV="))
        return std::nullopt;
    text.remove_prefix(4);

    BridgeCommand command;
    if (text.empty())
        return command;
    const std::vector<std::string_view> fields = Split(text, '+');
    std::vector<std::int64_t> numbers;
    for (const std::string_view field : fields)
    {
        const auto number = ParseInt(Trim(field));
        if (!number)
        {
            command.wellFormed = false;
            return command;
        }
        numbers.push_back(*number);
    }
    if (!IsWithin(numbers.front(), 0, kHighestCommandNumber))
    {
        command.number = kHighestCommandNumber;
        return command;
    }
    command.number = static_cast<int>(numbers.front());
    command.arguments.assign(numbers.begin() + 1, numbers.end());
    command.wellFormed = static_cast<int>(command.arguments.size()) >= ArgumentCount(command.number);
    return command;
}

BridgeDecision DecideBridgeCommand(const BridgeCommand& command, const Instrument& instrument)
{
    const BridgeCommandEntry* entry = EntryOf(command.number);
    if (!command.wellFormed || !entry || static_cast<int>(command.arguments.size()) < entry->argumentCount)
        return Nothing(kAnswerError);
    return entry->decide(command.arguments, instrument);
}

} // namespace kiv::web
