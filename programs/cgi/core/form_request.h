// What the form handler makes of the body of a form that the browser pages post.
#pragma once

#include "hwapi/web_action_codes.h"

#include <string>
#include <string_view>
#include <vector>

namespace kiv::cgi
{

/// The actions of the main window's web action message.
using WebAction = web_action::Code;

struct ActionCall
{
    WebAction action;
    int argument;
};

struct FormPlan
{
    bool handled = false; ///< false for a body without '=': nothing is done and nothing written
    int refreshSeconds = 60;
    bool regeneratePages = false;
    std::vector<ActionCall> calls; ///< in order; each ends with rendering the picture
};

/// The seconds between two pictures lie in this range; anything else counts as the default.
inline constexpr int kMinRefreshSeconds = 1;
inline constexpr int kMaxRefreshSeconds = 86'400;
inline constexpr int kDefaultRefreshSeconds = 60;

/// The most bytes of a body that the handler reads.
inline constexpr std::size_t kMaxBodyBytes = 65'535;

FormPlan PlanForm(std::string_view body);

/// The template with its first "%d" replaced by the number; the template as it is when it has none.
std::string FillTemplate(std::string_view text, long long number);

/// What the handler answers: a page that loads the picture page into the frame that posted the form. Browsers show
/// it as a page only with its type, since they take a body that begins with META for plain text.
inline constexpr std::string_view kAnswer =
    "Content-Type: text/html\r\n\r\n<META HTTP-EQUIV=\"Refresh\" CONTENT=\"0;URL=../Image.htm\">\r\n";

} // namespace kiv::cgi
