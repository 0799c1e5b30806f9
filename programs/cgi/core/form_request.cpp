#include "core/form_request.h"

#include "base/text.h"

#include <array>
#include <utility>

namespace kiv::cgi
{
namespace
{

using web_action::StepArgument;

constexpr std::array<std::pair<std::string_view, StepArgument>, 6> kButtons{{
    {"TZOOMIN=", StepArgument::TimeUp},
    {"TZOOMOUT=", StepArgument::TimeDown},
    {"VZOOMIN=", StepArgument::VoltsDown},
    {"VZOOMOUT=", StepArgument::VoltsUp},
    {"CH1=", StepArgument::SelectFirstChannel},
    {"CH2=", StepArgument::SelectSecondChannel},
}};

constexpr std::array<std::string_view, 8> kPages = {"TRIGGER", "DISPLAY",     "CURSOR",  "MEASURE",
                                                    "UTILITY", "SAVE/RECALL", "ACQUIRE", "DEMO"};

int HexValue(char c)
{
    if (IsAsciiDigit(c))
        return c - '0';
    const char upper = ToUpperAscii(c);
    return upper >= 'A' && upper <= 'F' ? upper - 'A' + 10 : -1;
}

// A form value: '+' is a space and "%xx" a byte.
std::string DecodeValue(std::string_view text)
{
    std::string value;
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] == '+')
            value += ' ';
        else if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0)
        {
            value += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
            i += 2;
        }
        else
            value += text[i];
    }
    return value;
}

int RefreshSeconds(std::string_view body)
{
    const std::string_view value = TrimLeft(body.substr(body.find('=') + 1));
    long long seconds = 0;
    for (const char c : value)
    {
        if (!IsAsciiDigit(c) || seconds > kMaxRefreshSeconds)
            break;
        seconds = seconds * 10 + (c - '0');
    }
    return seconds < kMinRefreshSeconds || seconds > kMaxRefreshSeconds ? kDefaultRefreshSeconds
                                                                        : static_cast<int>(seconds);
}

void AddPageChoice(std::string_view body, FormPlan& plan)
{
    std::vector<std::string_view> tokens;
    for (std::string_view rest = body; !rest.empty();)
    {
        const std::size_t end = std::min(rest.find_first_of("=&"), rest.size());
        tokens.push_back(rest.substr(0, end));
        rest.remove_prefix(std::min(end + 1, rest.size()));
    }
    for (std::size_t i = 0; i + 1 < tokens.size(); ++i)
    {
        if (tokens[i] == "THRESHOLD" || tokens[i] == "OFSCH1" || tokens[i] == "OFSCH2")
            ++i;
        else if (tokens[i] == "KIVFUNC")
        {
            const std::string page = DecodeValue(tokens[++i]);
            for (std::size_t p = 0; p < kPages.size(); ++p)
                if (page == kPages[p])
                    plan.calls.push_back({WebAction::ShowPage, static_cast<int>(p)});
        }
    }
}

} // namespace

FormPlan PlanForm(std::string_view body)
{
    FormPlan plan;
    if (body.find('=') == std::string_view::npos)
        return plan;
    plan.handled = true;
    plan.refreshSeconds = RefreshSeconds(body);
    plan.calls.push_back({WebAction::RenderImage, plan.refreshSeconds});
    if (body.starts_with("REFRESHTIME="))
    {
        plan.regeneratePages = true;
        return plan;
    }
    bool acted = false;
    for (const auto& [start, step] : kButtons)
    {
        if (body.starts_with(start))
        {
            plan.calls.push_back({WebAction::Step, static_cast<int>(step)});
            acted = true;
        }
    }
    if (body.starts_with("THRESHOLD="))
    {
        AddPageChoice(body, plan);
        acted = true;
    }
    if (acted)
        plan.calls.push_back({WebAction::RenderImage, plan.refreshSeconds});
    return plan;
}

std::string FillTemplate(std::string_view text, long long number)
{
    std::string page(text);
    if (const std::size_t at = page.find("%d"); at != std::string::npos)
        page.replace(at, 2, std::to_string(number));
    return page;
}

} // namespace kiv::cgi
