// The cost of the Excel report's comma-separated file for a long record, beside formatting its rows in memory.
#include "report/core/report_csv.h"

#include <benchmark/benchmark.h>
#include <filesystem>

namespace kiv
{
namespace
{

constexpr std::int64_t kRows = 2'000'000;

/// Two channels of a ramp, one sample a nanosecond.
class Ramp final : public ReportSamples
{
public:
    int ColumnCount() const override { return 2; }
    bool HasData(int) const override { return true; }
    std::int64_t Microvolts(int column, std::int64_t index) const override { return (index % 4096) * 1000 - column; }
    std::int64_t Picoseconds(std::int64_t index) const override { return (index - kRows / 2) * 1000; }
};

void FormatRowsInMemory(benchmark::State& state)
{
    const Ramp samples;
    std::string buffer;
    buffer.reserve(1 << 20);
    for ([[maybe_unused]] const auto round : state)
        for (std::int64_t index = 0; index < kRows; ++index)
        {
            AppendReportRow(buffer, samples, index);
            if (buffer.size() > 999'000)
                buffer.clear();
        }
    benchmark::DoNotOptimize(buffer.data());
}
BENCHMARK(FormatRowsInMemory)->Unit(benchmark::kMillisecond);

void SaveReportCsvFile(benchmark::State& state)
{
    const Ramp samples;
    const auto file = std::filesystem::temp_directory_path() / "kiv-report-bench.csv";
    for ([[maybe_unused]] const auto round : state)
    {
        ReportProgress progress(kRows, [](int position) { benchmark::DoNotOptimize(position); });
        benchmark::DoNotOptimize(SaveReportCsv(file, samples, {0, kRows}, progress));
    }
    std::filesystem::remove(file);
}
BENCHMARK(SaveReportCsvFile)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace kiv
