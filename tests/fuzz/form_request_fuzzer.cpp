// Plans arbitrary bytes as the body of a form that a browser posts to the form handler, which reads it from the
// network. Whatever arrives, the plan asks the main window only for its three actions, with arguments from their
// ranges, and fills the page template with the seconds it chose.
#include "core/form_request.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace
{

using namespace kiv::cgi;

void Require(bool condition)
{
    if (!condition)
        std::abort();
}

constexpr int kStepCount = 6; // the two time and two volt buttons, and the two channels
constexpr int kPageCount = 8;

bool IsInRange(const ActionCall& call)
{
    switch (call.action)
    {
    case WebAction::RenderImage:
        return call.argument >= kMinRefreshSeconds && call.argument <= kMaxRefreshSeconds;
    case WebAction::Step:
        return call.argument >= 0 && call.argument < kStepCount;
    case WebAction::ShowPage:
        return call.argument >= 0 && call.argument < kPageCount;
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view body(reinterpret_cast<const char*>(data), std::min(size, kMaxBodyBytes));
    const FormPlan plan = PlanForm(body);
    if (!plan.handled)
    {
        Require(plan.calls.empty() && body.find('=') == std::string_view::npos);
        return 0;
    }
    Require(plan.refreshSeconds >= kMinRefreshSeconds && plan.refreshSeconds <= kMaxRefreshSeconds);
    Require(!plan.calls.empty() && plan.calls.front().action == WebAction::RenderImage);
    Require(plan.calls.back().action == WebAction::RenderImage);
    for (const ActionCall& call : plan.calls)
        Require(IsInRange(call));

    // The body itself as a template: only its first "%d" changes.
    const std::string page = FillTemplate(body, plan.refreshSeconds);
    const std::size_t at = body.find("%d");
    Require(at == std::string_view::npos ? page == body
                                         : page.size() == body.size() - 2 + std::to_string(plan.refreshSeconds).size());
    return 0;
}
