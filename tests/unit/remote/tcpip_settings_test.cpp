#include "remote/core/web/tcpip_settings.h"

#include <gtest/gtest.h>

namespace kiv::web
{
namespace
{

TEST(TcpipSettings, ChecksThePortOfTheChosenMode)
{
    const std::pair<const char*, bool> ports[] = {{"0", false},     {"1", true}, {"65535", true},
                                                  {"65536", false}, {"", false}, {"8x", false}};
    for (const auto& [port, valid] : ports)
    {
        const TcpipCheck check = CheckTcpipChoice({.serverMode = true, .serverPort = port, .clientPort = "0"});
        EXPECT_EQ(check.settings.has_value(), valid) << port;
        EXPECT_EQ(check.problem.has_value(), !valid) << port;
    }
    // In server mode the period is neither checked nor stored.
    const TcpipCheck server = CheckTcpipChoice({.serverMode = true, .serverPort = "81", .periodMs = "1"});
    ASSERT_TRUE(server.settings);
    EXPECT_FALSE(server.settings->periodMs);
}

TEST(TcpipSettings, ViewerNeedsAPeriodOfAtLeast50Ms)
{
    EXPECT_EQ(CheckTcpipChoice({.serverMode = false, .clientPort = "81", .periodMs = "49"}).problem,
              TcpipProblem::PeriodTooShort);
    EXPECT_EQ(CheckTcpipChoice({.serverMode = false, .clientPort = "81", .periodMs = "50"}).settings->periodMs, 50);
    EXPECT_EQ(Describe(TcpipProblem::PeriodTooShort), "Update time is too small!");
}

TEST(TcpipSettings, SpeedsStandForTheirPeriods)
{
    EXPECT_EQ(SpeedOfPeriod(200), 1);
    EXPECT_EQ(SpeedOfPeriod(300), kCustomSpeed);
    EXPECT_EQ(kNetworkSpeeds[SpeedOfPeriod(500)].name, "DSL 384K/2M");
}

} // namespace
} // namespace kiv::web
