#include "core/form_request.h"

#include <gtest/gtest.h>

namespace kiv::cgi
{
namespace
{

using Calls = std::vector<std::pair<WebAction, int>>;

Calls CallsOf(const FormPlan& plan)
{
    Calls calls;
    for (const ActionCall& call : plan.calls)
        calls.emplace_back(call.action, call.argument);
    return calls;
}

TEST(FormRequest, StepsAndRendersAroundEachButton)
{
    const FormPlan plan = PlanForm("TZOOMOUT=Zoom+Out%28T%29");
    EXPECT_TRUE(plan.handled);
    EXPECT_EQ(CallsOf(plan), (Calls{{WebAction::RenderImage, 60}, {WebAction::Step, 1}, {WebAction::RenderImage, 60}}));
    EXPECT_EQ(CallsOf(PlanForm("CH2=CH2")),
              (Calls{{WebAction::RenderImage, 60}, {WebAction::Step, 5}, {WebAction::RenderImage, 60}}));
    EXPECT_FALSE(PlanForm("nothing").handled);
}

TEST(FormRequest, ChoosesThePageByItsDecodedName)
{
    const auto pageOf = [](std::string_view body) {
        Calls calls = CallsOf(PlanForm(body));
        return calls.size() == 3 ? calls[1].second : -1;
    };
    EXPECT_EQ(pageOf("THRESHOLD=1.5&OFSCH1=1.5&OFSCH2=1.5&KIVFUNC=MEASURE&ParameterSubmit=Submit"), 3);
    EXPECT_EQ(pageOf("THRESHOLD=1.5&OFSCH1=1.5&OFSCH2=1.5&KIVFUNC=SAVE%2FRECALL&ParameterSubmit=Submit"), 5);
    EXPECT_EQ(pageOf("THRESHOLD=KIVFUNC&KIVFUNC=UTILITY"), 4);
}

TEST(FormRequest, KeepsTheRefreshTimeInRange)
{
    const std::pair<const char*, int> cases[] = {{"REFRESHTIME=5&APPLY=Apply", 5},
                                                 {"REFRESHTIME=0&APPLY=Apply", 60},
                                                 {"REFRESHTIME=abc", 60},
                                                 {"REFRESHTIME=99999999999999", 60},
                                                 {"REFRESHTIME=86400", 86400}};
    for (const auto& [body, seconds] : cases)
    {
        const FormPlan plan = PlanForm(body);
        EXPECT_TRUE(plan.regeneratePages);
        EXPECT_EQ(plan.refreshSeconds, seconds) << body;
    }
}

TEST(FormRequest, FillsOnlyTheFirstPlaceholder)
{
    EXPECT_EQ(FillTemplate("a %d b %d %s %n", 5000), "a 5000 b %d %s %n");
    EXPECT_EQ(FillTemplate("no placeholder", 5), "no placeholder");
}

} // namespace
} // namespace kiv::cgi
