// The words of the web action message, which the form handler of the browser pages (KivCgi.exe) sends the main
// window: a code and its argument. The handler writes them and the program reads them, both by these names; since
// any program on the desktop may send the same message, the program checks every word it reads.
#pragma once

#include <cstdint>

namespace kiv::web_action
{

enum class Code : std::uintptr_t
{
    RenderImage = 0, ///< the screen into the pages' picture; the argument is the pages' refresh time in seconds
    Step = 1,        ///< the argument is a StepArgument
    ShowPage = 2,    ///< the argument is the number of a panel page, 0 (TRIGGER) to 7 (DEMO)
};

/// The buttons of the pages that step a setting, as the argument of Code::Step.
enum class StepArgument : std::intptr_t
{
    TimeUp,              ///< TZOOMIN
    TimeDown,            ///< TZOOMOUT
    VoltsDown,           ///< VZOOMIN: fewer volts per division
    VoltsUp,             ///< VZOOMOUT
    SelectFirstChannel,  ///< CH1
    SelectSecondChannel, ///< CH2
};

} // namespace kiv::web_action
