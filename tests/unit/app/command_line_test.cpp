#include "app/core/command_line.h"

#include <gtest/gtest.h>

namespace kiv
{
namespace
{

using Words = std::vector<std::string>;

TEST(CommandLine, ReadsSwitchesInAnyOrderAndKeepsThePathsCase)
{
    const CommandLine line =
        ParseCommandLine(Words{"/stack", "A1,b2,", "a1", "/SETUP", "C:\\My Setups\\Lab.set", "/VISA"});
    EXPECT_TRUE(line.visa);
    EXPECT_EQ(line.stackIds, (Words{"A1", "b2"}));
    EXPECT_EQ(line.setupFile, "C:\\My Setups\\Lab.set");
}

TEST(CommandLine, TakesNoSwitchFromInsideAnotherArgument)
{
    const CommandLine line = ParseCommandLine(Words{"/SETUP", "D:/VISA/x.set", "/STACK", "A1"});
    EXPECT_FALSE(line.visa);
    EXPECT_TRUE(line.stackIds.empty());
    EXPECT_EQ(line.setupFile, "D:/VISA/x.set");
}

} // namespace
} // namespace kiv
