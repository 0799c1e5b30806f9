// Reads arbitrary bytes as a binary waveform file and reviews what is accepted, as the screen would read it.
#include "files/core/files.h"
#include "unit/files/file_bench.h"

#include <cstdlib>
#include <sstream>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace kiv;
    static test::FileBench<test::OnBoardInstrument> bench;
    std::istringstream stream(std::string(reinterpret_cast<const char*>(data), size));
    std::optional<KivFile> file = ReadKivFile(stream, bench.instrument);
    if (!file)
        return 0;
    for (int channel = 0; channel < file->unitCount * kChannelsPerUnit; ++channel)
    {
        const std::span<const std::int16_t> samples = file->block.Samples(channel);
        if (samples.empty() || samples.size() > file->buffers.Half(channel).size())
            std::abort();
        volatile std::int16_t last = samples.back();
        (void)last;
    }
    return 0;
}
