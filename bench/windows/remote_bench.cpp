// How many remote queries a second the running program answers in demo mode, beside the bare exchange of the link.
// They take turns in short rounds, so that all meet the same load of the machine; each query must make at least 60 %
// of the exchanges of its rounds. Exits with 1 when one does not.
//
// A query is two round trips between the processes: the client's WM_COPYDATA with the command, and within it the
// program's WM_COPYDATA with the answer to the client's window. The program has no message that is answered by a
// message to the client and does nothing else, so the bare exchange is two WM_COPYDATA round trips in a row, each
// carrying a text as long as a query, of a kind that the program takes and ignores. That is the link's own cost
// without the command's work. The answer travels the other way, nested in the command's send; under the same load a
// nested send costs what a send in a row does, and no reference that the program offers comes closer. A single
// UM_PING, which the program answers at once, is timed beside them to show the cost of one round trip.
//
//     scripts/build win64 remote_bench && KIV_PROJECT=Z:$PWD scripts/in-desktop wine
//     build/win64/test-bin/remote_bench.exe

#include "instrument/messages.h"
#include "system/harness/installation.h"
#include "system/harness/program.h"
#include "system/remote_peer.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kiv
{
namespace
{

constexpr int kRounds = 31;
constexpr int kSendsPerRound = 150;
constexpr double kLeastShareOfRoundTrip = 0.6;
constexpr std::array kQueries{"*STB?", "WFMPRE:YMUL?", "HORIZONTAL:SCALE?", "ACQUIRE:MODE?"};
/// A kind of block that the link takes and ignores.
constexpr UINT_PTR kIgnoredKind = 1;
constexpr std::string_view kBareText = "HORIZONTAL:SCALE?";

double PerSecond(const std::function<void()>& work)
{
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kSendsPerRound; ++i)
        work();
    const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
    return kSendsPerRound / seconds.count();
}

double Median(std::vector<double> values)
{
    std::ranges::sort(values);
    return values[values.size() / 2];
}

/// The rates of one message over the rounds, and their shares of the round trips of the same rounds.
struct Rates
{
    std::vector<double> perSecond;
    std::vector<double> shares;
};

int Run()
{
    test::Installation installation;
    test::Program kiv(installation);
    const win::WindowRef main = kiv.WaitUntilReady();
    test::Peer peer(main);
    peer.Register();

    const std::string bare(kBareText);
    const auto sendBare = [&] { peer.Send(kIgnoredKind, bare.c_str(), static_cast<DWORD>(bare.size() + 1)); };
    Rates pings;
    Rates exchanges;
    std::array<Rates, kQueries.size()> queries;
    for (int round = 0; round < kRounds; ++round)
    {
        const double pingsPerSecond = PerSecond([&] { main.Send(UM_PING); });
        pings.perSecond.push_back(pingsPerSecond);
        const double exchangesPerSecond = PerSecond([&] {
            sendBare();
            sendBare();
        });
        exchanges.perSecond.push_back(exchangesPerSecond);
        exchanges.shares.push_back(exchangesPerSecond / pingsPerSecond);
        for (std::size_t query = 0; query < kQueries.size(); ++query)
        {
            const double perSecond = PerSecond([&] { peer.Ask(kQueries[query]); });
            queries[query].perSecond.push_back(perSecond);
            queries[query].shares.push_back(perSecond / exchangesPerSecond);
        }
    }
    kiv.Close();

    std::printf("%-20s %8.0f /s (median of %d rounds)\n", "UM_PING", Median(pings.perSecond), kRounds);
    std::printf("%-20s %8.0f /s   %5.1f %% of UM_PING (the bare exchange: two ignored WM_COPYDATA)\n", "bare exchange",
                Median(exchanges.perSecond), 100 * Median(exchanges.shares));
    int status = 0;
    for (std::size_t query = 0; query < kQueries.size(); ++query)
    {
        const Rates& rates = queries[query];
        const double share = Median(rates.shares);
        const bool enough = share >= kLeastShareOfRoundTrip;
        status |= enough ? 0 : 1;
        std::printf("%-20s %8.0f /s   %5.1f %% of the bare exchange (%.1f-%.1f %%, at least %.0f %%)%s\n",
                    kQueries[query], Median(rates.perSecond), 100 * share, 100 * std::ranges::min(rates.shares),
                    100 * std::ranges::max(rates.shares), 100 * kLeastShareOfRoundTrip, enough ? "" : "  TOO FEW");
    }
    return status;
}

} // namespace
} // namespace kiv

int main()
{
    return kiv::Run();
}
