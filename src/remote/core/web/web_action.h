// The actions of the browser pages, which their companion program posts to the main window as a code and an
// argument. Any program on the desktop can post the same message, so the words are read into a checked value here.
#pragma once

#include "instrument/panel_state.h"
#include "instrument/scales.h"

#include <cstdint>
#include <variant>

namespace kiv::web
{

namespace page_action
{
struct RenderImage // code 0: the screen into the pages' picture
{
    bool operator==(const RenderImage&) const = default;
};
struct StepTime // code 1, arguments 0 and 1
{
    bool operator==(const StepTime&) const = default;
    StepDirection direction;
};
struct StepVolts // code 1, arguments 2 and 3: the current channel's
{
    bool operator==(const StepVolts&) const = default;
    StepDirection direction;
};
struct SelectChannel // code 1, arguments 4 and 5: the first or second channel
{
    bool operator==(const SelectChannel&) const = default;
    int channel;
};
struct ShowPage // code 2
{
    bool operator==(const ShowPage&) const = default;
    PanelPage page;
};
struct Acknowledge // codes 257 to 261, which no page sends (see the wiring)
{
    bool operator==(const Acknowledge&) const = default;
};
} // namespace page_action

/// Nothing to do, or one action.
using PageAction = std::variant<std::monostate, page_action::RenderImage, page_action::StepTime, page_action::StepVolts,
                                page_action::SelectChannel, page_action::ShowPage, page_action::Acknowledge>;

PageAction ReadPageAction(std::uintptr_t code, std::intptr_t argument);

} // namespace kiv::web
