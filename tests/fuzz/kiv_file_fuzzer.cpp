// Reviews arbitrary bytes as a binary waveform file, and reads and saves what is accepted as the screen and the
// Save/Recall dialog would.
#include "base/file.h"
#include "files/core/files.h"
#include "files/core/waveform/wave_text.h"
#include "instrument/conversion.h"
#include "unit/files/file_bench.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace kiv;
    static test::FileBench<test::OnBoardInstrument> bench;
    static Files files(bench.links);
    const std::filesystem::path frame = bench.folder / "frame.kiv";
    if (!WriteWholeFile(frame, std::string_view(reinterpret_cast<const char*>(data), size)))
        std::abort();

    bench.instrument.shell.Clear();
    bench.controls.calls.clear();
    bench.instrument.files.m_strImportPath = frame;
    files.review.LoadKivFile();
    if (!bench.instrument.review.m_bReviewSaved)
        return 0;
    for (int channel = 0; channel < bench.instrument.devices.ChannelCount(); ++channel)
    {
        if (const auto record = RecordReader::Open(bench.instrument, channel); record && record->Count() > 0)
            (void)(*record)[record->Count() - 1];
        (void)SaveWaveTextFile(bench.instrument, bench.folder / "range.kivw", channel, WaveRange::Record);
    }
    return 0;
}
