#include "remote/core/web/web_action.h"

#include "hwapi/web_action_codes.h"

namespace kiv::web
{
namespace
{

using web_action::Code;
using web_action::StepArgument;

// Codes that no page sends and that carry no action, which the main window only acknowledges.
constexpr std::uintptr_t kFirstAcknowledged = 257;
constexpr std::uintptr_t kLastAcknowledged = 261;

PageAction ReadStep(std::intptr_t argument)
{
    using namespace page_action;
    switch (static_cast<StepArgument>(argument))
    {
    case StepArgument::TimeUp:
        return StepTime{StepDirection::Up};
    case StepArgument::TimeDown:
        return StepTime{StepDirection::Down};
    case StepArgument::VoltsDown:
        return StepVolts{StepDirection::Down};
    case StepArgument::VoltsUp:
        return StepVolts{StepDirection::Up};
    case StepArgument::SelectFirstChannel:
        return SelectChannel{0};
    case StepArgument::SelectSecondChannel:
        return SelectChannel{1};
    }
    return std::monostate{};
}

} // namespace

PageAction ReadPageAction(std::uintptr_t code, std::intptr_t argument)
{
    using namespace page_action;
    switch (static_cast<Code>(code))
    {
    case Code::RenderImage:
        return RenderImage{};
    case Code::Step:
        return ReadStep(argument);
    case Code::ShowPage:
        if (argument < 0 || argument > static_cast<std::intptr_t>(PanelPage::Demo))
            return std::monostate{};
        return ShowPage{static_cast<PanelPage>(argument)};
    default:
        if (code >= kFirstAcknowledged && code <= kLastAcknowledged)
            return Acknowledge{};
        return std::monostate{};
    }
}

} // namespace kiv::web
