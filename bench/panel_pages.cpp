// The cost of rebuilding each page of the side panel, which can happen once a frame, beside a plain copy of its cells.
#include "unit/support/panel_bench.h"

#include <benchmark/benchmark.h>

namespace kiv::test
{
namespace
{

constexpr int kLastPage = static_cast<int>(PanelPage::Demo);

void CopyPage(benchmark::State& state)
{
    PanelBench bench(kDemo);
    bench.controls.BuildPanelPage(PanelPage::Trigger);
    for ([[maybe_unused]] const auto round : state)
    {
        PanelState copy = bench.panel;
        benchmark::DoNotOptimize(copy);
    }
}
BENCHMARK(CopyPage);

void RebuildPage(benchmark::State& state)
{
    PanelBench bench(kDemo);
    for ([[maybe_unused]] const auto round : state)
        bench.controls.BuildPanelPage(static_cast<PanelPage>(state.range(0)));
}
BENCHMARK(RebuildPage)->DenseRange(0, kLastPage);

} // namespace
} // namespace kiv::test
