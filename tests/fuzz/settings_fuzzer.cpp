// Starts an instrument on arbitrary settings files and uses what was loaded the way the first frame does.
// The first byte picks the model; the rest serves as both the environment file and the first unit's file.
#include "base/bytes.h"
#include "instrument/conversion.h"
#include "instrument/sample_rate.h"
#include "instrument/view_geometry.h"
#include "unit/support/folders.h"
#include "unit/support/instruments.h"

#include <cstdlib>
#include <fstream>

namespace
{

using namespace kiv;

constexpr std::array kModels{ModelCode::Demo, ModelCode::Software512K, ModelCode::OnBoard64M};

void WriteSettings(const test::DetectedInstrument& instrument, std::string_view text)
{
    const std::filesystem::path folder = instrument.files.documentsFolder / "Morvik" / "KIV";
    std::filesystem::create_directories(folder / "Environment");
    const std::string unitFile = std::string(instrument.devices.m_DevRec[0].DeviceId()) + ".ybr";
    std::ofstream(folder / "Environment.ybr", std::ios::binary) << text;
    std::ofstream(folder / "Environment" / unitFile, std::ios::binary) << text;
}

void Start(test::DetectedInstrument& instrument)
{
    SettingsStore store(instrument, instrument.hardware, instrument.shell);
    store.LoadDeviceSettings();
    store.LoadEnvironment();
    InitLayout(instrument.layout, 1920, 96);
    instrument.layout.m_rcHorzBar = instrument.layout.m_rcWave;
    OfferRecordLengths(instrument);
    if (!PrepareFirstFrame(instrument))
        std::abort();
}

void RequireUsableIndexes(const Instrument& instrument)
{
    for (const int channel : {instrument.channels.iCurCh, instrument.math.iMathSrcA, instrument.math.iMathSrcB,
                              instrument.KvTrig.SourceChannel(), instrument.KvTrig.SourceBChannel()})
    {
        if (!instrument.devices.HasChannel(channel))
            std::abort();
    }
}

void UseFirstFrame(test::DetectedInstrument& instrument)
{
    UpdateTriggerPosition(instrument, instrument.hardware, instrument.shell, Of::View);
    RecalcViewWindow(instrument, instrument.shell);
    PositionFromScrollBar(instrument);
    for (const std::int64_t cursor : instrument.cursors.i64CsrTime)
        PixelToTime(instrument, TimeToPixel(instrument, cursor));

    const auto record = RecordReader::Open(instrument, instrument.channels.iCurCh);
    if (record && record->Count() > 0)
        (*record)[record->Count() - 1];
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    static const test::ScratchFolder documents;
    test::DetectedInstrument instrument(kModels[data[0] % kModels.size()]);
    instrument.files.documentsFolder = documents.Path();

    WriteSettings(instrument, AsText({data + 1, size - 1}));
    Start(instrument);
    RequireUsableIndexes(instrument);
    UseFirstFrame(instrument);
    return 0;
}
