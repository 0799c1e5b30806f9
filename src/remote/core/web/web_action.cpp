#include "remote/core/web/web_action.h"

namespace kiv::web
{
namespace
{

enum class Code : std::uintptr_t
{
    RenderImage = 0,
    Step = 1,
    ShowPage = 2,
    FirstAcknowledged = 257,
    LastAcknowledged = 261,
};

enum class StepArgument : std::intptr_t
{
    TimeUp,
    TimeDown,
    VoltsDown, // fewer volts per division
    VoltsUp,
    SelectFirstChannel,
    SelectSecondChannel,
};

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
        if (code >= static_cast<std::uintptr_t>(Code::FirstAcknowledged) &&
            code <= static_cast<std::uintptr_t>(Code::LastAcknowledged))
            return Acknowledge{};
        return std::monostate{};
    }
}

} // namespace kiv::web
