// What a whole paint of the largest window costs with twelve channels, beside the copy to the window that no paint
// can avoid. Each paint's median must stay under the 16 ms of one monitor frame; exits with 1 when one does not.
//
//     scripts/build win64 paint_bench && scripts/in-desktop wine build/win64/test-bin/paint_bench.exe

#include "system/screen_stage.h"

#include <chrono>
#include <cstdio>

namespace kiv
{
namespace
{

constexpr double kMonitorFrameMs = 16;

/// False when the median paint takes longer than a monitor frame.
bool Report(const char* name, const std::function<void()>& work)
{
    constexpr int kRuns = 301;
    std::vector<double> milliseconds;
    for (int run = 0; run < kRuns; ++run)
    {
        const auto start = std::chrono::steady_clock::now();
        work();
        GdiFlush();
        milliseconds.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::ranges::sort(milliseconds);
    const double median = milliseconds[kRuns / 2];
    const bool inTime = median <= kMonitorFrameMs;
    std::printf("%-28s median %6.2f ms   fastest %6.2f ms%s\n", name, median, milliseconds.front(),
                inTime ? "" : "  LONGER THAN A MONITOR FRAME");
    return inTime;
}

int Run()
{
    test::ScreenStage stage(kMaxWinSize, kMaxUnits);
    stage.scope.panel.items.fill({{"CH1 Coupling"}, {"DC", PANEL_BOX}});
    const auto paintNewFrame = [&] {
        stage.scope.frame.MarkChanged();
        stage.Paint();
    };

    bool inTime = Report("CopyToWindow", [&] {
        win::ClientDc(stage.window).Copy(stage.window.ClientRect(), stage.screen.BackBuffer());
    });
    inTime &= Report("PaintUnchangedFrame", [&] { stage.Paint(); });
    inTime &= Report("PaintNewFrame", paintNewFrame);
    stage.scope.display.iPersistence = kEndless;
    inTime &= Report("PaintNewFrameWithPersistence", paintNewFrame);
    stage.scope.display.iPersistence = 0;
    stage.scope.display.iDrawType = DrawType::Dots;
    inTime &= Report("PaintNewFrameAsDots", paintNewFrame);
    return inTime ? 0 : 1;
}

} // namespace
} // namespace kiv

int main()
{
    return kiv::Run();
}
