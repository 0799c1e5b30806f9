// The command texts that a remote viewer sends through the CGI bridge: "KIV=" and fields separated by '+'. The text
// comes from the network, so each command is read into a value and checked here against the instrument as it
// stands; the main window only applies what passed.
#pragma once

#include "instrument/panel_state.h"
#include "instrument/scales.h"
#include "panel/core/panel_items.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <variant>
#include <vector>

namespace kiv
{
struct Instrument;
}

namespace kiv::web
{

/// The most bytes of a command that the bridge reads.
inline constexpr std::size_t kMaxCommandBytes = 32;

struct BridgeCommand
{
    int number = -1; ///< -1 when the text holds nothing after "KIV="
    std::vector<std::int64_t> arguments;
    bool wellFormed = true; ///< false when a field is not a number or an argument is missing
};

/// Empty when the text is not for the bridge. Reads at most kMaxCommandBytes bytes and stops at a NUL.
std::optional<BridgeCommand> ParseBridgeCommand(std::string_view text);

/// The arguments that a command needs; 0 for a number that names no command.
int ArgumentCount(int command);

/// What a command asks for, with every value already checked.
namespace bridge
{
struct SendState // KIV=0+0: the state block, then the UTILITY page
{
    bool operator==(const SendState&) const = default;
};
struct SendWaveform // KIV=0+1
{
    bool operator==(const SendWaveform&) const = default;
};
struct StepTime // KIV=1+d
{
    bool operator==(const StepTime&) const = default;
    StepDirection direction;
};
struct StepVolts // KIV=2+b: the channel in the low seven bits, the direction in bit 7
{
    bool operator==(const StepVolts&) const = default;
    int channel;
    StepDirection direction;
};
struct SetTriggerLevel // KIV=3+c+level
{
    bool operator==(const SetTriggerLevel&) const = default;
    int channel;
    std::int64_t levelUv;
};
struct ShowPage // KIV=4+p
{
    bool operator==(const ShowPage&) const = default;
    PanelPage page;
};
struct PressChannelButton // KIV=5+b
{
    bool operator==(const PressChannelButton&) const = default;
    int channel;
};
struct PressRunStop // KIV=6
{
    bool operator==(const PressRunStop&) const = default;
};
template <class Item>
struct ChooseItem // KIV=7+item+choice: an item of the page shown, which the kind of item names
{
    bool operator==(const ChooseItem&) const = default;
    Item item;
    int choice;
};
using ChooseTriggerItem = ChooseItem<TriggerItem>; // while the TRIGGER page is shown
using ChooseDisplayItem = ChooseItem<DisplayItem>; // while the DISPLAY page is shown
struct SetGround                                   // KIV=8+i+position
{
    bool operator==(const SetGround&) const = default;
    int channel;
    std::int32_t position;
};
} // namespace bridge

/// Nothing to do, or one checked action.
using BridgeAction =
    std::variant<std::monostate, bridge::SendState, bridge::SendWaveform, bridge::StepTime, bridge::StepVolts,
                 bridge::SetTriggerLevel, bridge::ShowPage, bridge::PressChannelButton, bridge::PressRunStop,
                 bridge::ChooseTriggerItem, bridge::ChooseDisplayItem, bridge::SetGround>;

// The answer texts. The leading line end is the empty head of the CGI output, so the client receives only the word.
inline constexpr std::string_view kAnswerOk = "\r\nOK";
inline constexpr std::string_view kAnswerUnknown = "\r\nUnknown";
inline constexpr std::string_view kAnswerError = "\r\nError";

struct BridgeDecision
{
    BridgeAction action;
    /// Sent after any block, and followed by a NUL. Commands that change a setting answer nothing but the NUL,
    /// whether they were carried out or not.
    std::string_view answer;
};

/// The action that a command of a remote viewer asks for, or none when a value lies outside its list, names an
/// absent channel or an item that the panel page shown does not offer.
BridgeDecision DecideBridgeCommand(const BridgeCommand& command, const Instrument& instrument);

} // namespace kiv::web
