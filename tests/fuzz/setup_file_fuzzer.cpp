// Reads arbitrary text as a setup file and recalls its current setup on a two-unit instrument; every value that the
// recall hands on must be one that the instrument can take.
#include "files/core/setup/setup_file.h"
#include "files/core/setup/setups.h"
#include "instrument/scales.h"
#include "unit/files/file_bench.h"

#include <cstdlib>

namespace
{

using namespace kiv;

void Require(bool condition)
{
    if (!condition)
        std::abort();
}

void RequireUsable(const Instrument& instrument, const SetupRecord& setup)
{
    Require(instrument.devices.HasChannel(setup.iCurCh));
    Require(instrument.devices.HasChannel(setup.Kvtr.SourceChannel()));
    Require(setup.i64TimeDiv >= kSlowestTimeDiv && setup.i64TimeDiv <= kFastestTimeDiv);
    Require(setup.MathVoltDiv > 0 && setup.Fluke.size() <= kLongestInstrumentLine);
    for (int channel = 0; channel < kMaxChannels; ++channel)
    {
        Require(IsVoltDivValid(setup.iVoltDiv[channel]));
        Require(setup.iProbe[channel] >= 1 && setup.iProbeCurrent[channel] > 0);
        Require(setup.iGnd[channel] >= 0 && setup.iGnd[channel] <= kScreenUnits);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static test::FileBench<test::OnBoardInstrument> bench(2);
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Setups setups(bench.links);
    bool handed = false;
    const bool read = ReadSetupText(text, bench.instrument, [&](const SetupBlock& block) {
        handed = true;
        RequireUsable(bench.instrument, block.setup);
        if (block.number == kCurrentSetupNumber)
            setups.RecallSetup(block.setup);
    });
    // A refused file hands over nothing, since the import applies blocks as they come.
    Require(read || !handed);
    bench.controls.calls.clear();
    bench.instrument.shell.Clear();
    bench.instrument.hardware = {};
    return 0;
}
