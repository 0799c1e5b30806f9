#include "remote/core/web/tcpip_settings.h"

#include "base/parse.h"

namespace kiv::web
{

int SpeedOfPeriod(int periodMs)
{
    for (int i = 0; i < kCustomSpeed; ++i)
        if (kNetworkSpeeds[i].periodMs == periodMs)
            return i;
    return kCustomSpeed;
}

std::string_view Describe(TcpipProblem problem)
{
    return problem == TcpipProblem::PortOutOfRange ? "Port is over range!" : "Update time is too small!";
}

TcpipCheck CheckTcpipChoice(const TcpipChoice& choice)
{
    const auto port = ParseInt(choice.serverMode ? choice.serverPort : choice.clientPort);
    if (!port || *port < 1 || *port > 65535)
        return {.problem = TcpipProblem::PortOutOfRange};
    if (choice.serverMode)
        return {.settings = TcpipSettings{true, static_cast<int>(*port), std::nullopt}};
    const auto period = ParseInt(choice.periodMs);
    if (!period || *period < kShortestPollMs || *period > INT32_MAX)
        return {.problem = TcpipProblem::PeriodTooShort};
    return {.settings = TcpipSettings{false, static_cast<int>(*port), static_cast<int>(*period)}};
}

} // namespace kiv::web
