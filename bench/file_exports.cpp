// The CSV export of a long record beside a plain snprintf loop that writes the same lines into the same kind of file.
#include "files/core/export/data_writers.h"
#include "files/core/log_map_file.h"
#include "paired.h"
#include "unit/support/instruments.h"

#include <cstdio>

namespace kiv
{
namespace
{

constexpr int kRecordLength = 1'000'000;

/// A folder in memory where the system has one: the figure is of the writer, not of the disk of a busy machine, which
/// the writer's flush to the disk would otherwise wait for.
std::filesystem::path InMemory()
{
    const std::filesystem::path memory = "/dev/shm";
    return std::filesystem::is_directory(memory) ? memory : std::filesystem::temp_directory_path();
}

struct Record
{
    Record()
    {
        scope.KvTrig.recordLength = kRecordLength;
        scope.SetFrame(kRecordLength + 4096, 100'000'000, [](int, int index) { return index % 4000 - 2000; });
    }

    ~Record() { std::filesystem::remove_all(folder); }

    const std::filesystem::path folder = InMemory() / "kiv-export-bench";
    const bool made = std::filesystem::create_directories(folder);
    test::SoftwareCalInstrument scope;
    LogMapFile log;
};

/// What the writer does, written plainly: each line formatted by snprintf into a buffer that goes to the file.
void WritePlainly(const ExportSource& source, const std::filesystem::path& path)
{
    std::string buffer(1 << 20, '\0');
    std::FILE* file = std::fopen(path.string().c_str(), "wb");
    std::size_t used = 0;
    for (std::int64_t index = source.First(); index < source.End(); ++index)
    {
        const std::int64_t sample = index + source.Shift(0);
        used += static_cast<std::size_t>(std::snprintf(buffer.data() + used, buffer.size() - used, "%e,%f\r\n",
                                                       source.Seconds(sample), source.Reading(0, sample)));
        if (used > 999'000)
        {
            std::fwrite(buffer.data(), 1, used, file);
            used = 0;
        }
    }
    std::fwrite(buffer.data(), 1, used, file);
    std::fclose(file);
}

/// Beside a plain snprintf loop that writes the same lines.
void CsvWriter(benchmark::State& state)
{
    Record record;
    const ExportSource source(record.scope, record.log);
    bench::RunPaired(
        state, [&] { WritePlainly(source, record.folder / "plain.csv"); },
        [&] {
            benchmark::DoNotOptimize(SaveChannelText(source, record.folder / "fast.csv", TextLayout::Csv, 0, nullptr));
        });
    state.SetItemsProcessed(state.iterations() * kRecordLength);
}
BENCHMARK(CsvWriter)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
} // namespace kiv
