#include "remote/core/web/web_action.h"

#include <gtest/gtest.h>

namespace kiv::web
{
namespace
{

using namespace page_action;

TEST(PageAction, ReadsTheCodesOfTheBrowserPages)
{
    struct Case
    {
        std::uintptr_t code;
        std::intptr_t argument;
        PageAction action;
    };
    const Case cases[] = {
        {0, 0, RenderImage{}},
        {0, -77, RenderImage{}}, // the argument is the pages' refresh time, which the picture ignores
        {1, 0, StepTime{StepDirection::Up}},
        {1, 1, StepTime{StepDirection::Down}},
        {1, 2, StepVolts{StepDirection::Down}},
        {1, 3, StepVolts{StepDirection::Up}},
        {1, 4, SelectChannel{0}},
        {1, 5, SelectChannel{1}},
        {2, 0, ShowPage{PanelPage::Trigger}},
        {2, 7, ShowPage{PanelPage::Demo}},
        {257, 0, Acknowledge{}},
        {261, 1, Acknowledge{}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadPageAction(c.code, c.argument), c.action) << c.code << " " << c.argument;
}

TEST(PageAction, IgnoresWordsThatNoPageSends)
{
    const std::pair<std::uintptr_t, std::intptr_t> ignored[] = {
        {1, 6},          {1, -1}, {1, INTPTR_MAX}, {2, 8},   {2, -1},
        {2, INTPTR_MIN}, {3, 0},  {256, 0},        {262, 0}, {UINTPTR_MAX, 0},
    };
    for (const auto& [code, argument] : ignored)
        EXPECT_EQ(ReadPageAction(code, argument), PageAction{}) << code << " " << argument;
}

} // namespace
} // namespace kiv::web
