// The choices of the TCP/IP settings dialog, and the checks made before any of them is stored.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace kiv::web
{

struct NetworkSpeed
{
    std::string_view name;
    int periodMs; ///< 0 for the custom entry
};

inline constexpr std::array<NetworkSpeed, 6> kNetworkSpeeds{{
    {"LAN 10/100M", 50},
    {"DSL 1/6M", 200},
    {"DSL 384K/2M", 500},
    {"DSL 256K/1M", 2000},
    {"DSL 64/512K", 5000},
    {"Custom", 0},
}};
inline constexpr int kCustomSpeed = 5;
inline constexpr int kShortestPollMs = 50;
inline constexpr int kDefaultPort = 81;

/// The entry whose period this is; the custom entry for any other.
int SpeedOfPeriod(int periodMs);

struct TcpipChoice
{
    bool serverMode = true;
    std::string_view serverPort; ///< as typed
    std::string_view clientPort;
    std::string_view periodMs;
};

struct TcpipSettings
{
    bool serverMode;
    int port;
    std::optional<int> periodMs; ///< only in client mode
};

enum class TcpipProblem
{
    PortOutOfRange,
    PeriodTooShort,
};

/// The text that the user is shown.
std::string_view Describe(TcpipProblem problem);

/// The settings, or why they cannot be taken.
struct TcpipCheck
{
    std::optional<TcpipSettings> settings;
    std::optional<TcpipProblem> problem;
};

TcpipCheck CheckTcpipChoice(const TcpipChoice& choice);

} // namespace kiv::web
