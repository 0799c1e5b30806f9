// What a whole paint of the largest window costs with twelve channels, beside the copy to the window that no paint
// can avoid. It should stay under the 16 ms of one monitor frame.
//
//     scripts/build win64 paint_bench && scripts/in-desktop wine build/win64/test-bin/paint_bench.exe

#include "system/screen_stage.h"

#include <chrono>
#include <cstdio>

namespace kiv
{
namespace
{

void Report(const char* name, const std::function<void()>& work)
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
    std::printf("%-28s median %6.2f ms   fastest %6.2f ms\n", name, milliseconds[kRuns / 2], milliseconds.front());
}

void Run()
{
    test::ScreenStage stage(kMaxWinSize, kMaxUnits);
    stage.scope.panel.items.fill({{"CH1 Coupling"}, {"DC", PANEL_BOX}});
    const auto paintNewFrame = [&] {
        stage.scope.frame.MarkChanged();
        stage.Paint();
    };

    Report("CopyToWindow",
           [&] { win::ClientDc(stage.window).Copy(stage.window.ClientRect(), stage.screen.BackBuffer()); });
    Report("PaintUnchangedFrame", [&] { stage.Paint(); });
    Report("PaintNewFrame", paintNewFrame);
    stage.scope.display.iPersistence = kEndless;
    Report("PaintNewFrameWithPersistence", paintNewFrame);
    stage.scope.display.iPersistence = 0;
    stage.scope.display.iDrawType = DrawType::Dots;
    Report("PaintNewFrameAsDots", paintNewFrame);
}

} // namespace
} // namespace kiv

int main()
{
    kiv::Run();
}
