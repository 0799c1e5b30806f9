// How many remote queries a second the running program answers in demo mode, beside the bare round trip of a
// message that it answers at once. It should answer well over 1,000 queries a second.
//
//     scripts/build win64 remote_bench && KIV_PROJECT=Z:$PWD scripts/in-desktop wine
//     build/win64/test-bin/remote_bench.exe

#include "instrument/messages.h"
#include "system/harness/installation.h"
#include "system/harness/program.h"
#include "system/remote_peer.h"

#include <chrono>
#include <cstdio>
#include <functional>

namespace kiv
{
namespace
{

double PerSecond(int count, const std::function<void()>& work)
{
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < count; ++i)
        work();
    const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
    return count / seconds.count();
}

void Run()
{
    constexpr int kCount = 3000;
    test::Installation installation;
    test::Program kiv(installation);
    const win::WindowRef main = kiv.WaitUntilReady();
    test::Peer peer(main);
    peer.Register();

    const double pings = PerSecond(kCount, [&] { main.Send(UM_PING); });
    std::printf("%-24s %8.0f /s\n", "UM_PING", pings);
    for (const char* query : {"*STB?", "WFMPRE:YMUL?", "HORIZONTAL:SCALE?", "ACQUIRE:MODE?"})
    {
        const double rate = PerSecond(kCount, [&] { peer.Ask(query); });
        std::printf("%-24s %8.0f /s   %5.1f%% of UM_PING\n", query, rate, 100 * rate / pings);
    }
    kiv.Close();
}

} // namespace
} // namespace kiv

int main()
{
    kiv::Run();
}
