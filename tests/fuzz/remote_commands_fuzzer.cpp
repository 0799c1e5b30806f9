// Whatever a bridge program sends, the dispatcher neither crashes nor hangs, and the settings stay within their
// ranges. The first byte picks the instrument; each further line is one WM_COPYDATA block, its first byte the kind.
#include "remote/core/copy_data.h"
#include "unit/support/remote_bench.h"

#include <cstdlib>

namespace
{

using namespace kiv;

constexpr std::array kModels{ModelCode::Demo, ModelCode::Software512K, ModelCode::OnBoard64M};

void Require(bool condition)
{
    if (!condition)
        std::abort();
}

// A frozen frame for the transfer commands to read, and a live one that is interpolated or not.
void PrepareFrames(test::RemoteBench& bench, std::uint8_t choice)
{
    bench.SetFrame(4096, 100'000'000, [](int channel, int index) { return channel * 1000 + index; });
    bench.frame.m_AcqBlock.trigger.recordLength = 2000 + 1000 * (choice & 3);
    if (choice & 4)
        bench.frame.m_AcqBlock.viewFlags |= AcqParamBlock::kInterpolated;
    if (choice & 8)
        bench.frame.m_AcqBlock.triggerOffsetPs[0] = (choice & 16) ? 1'000'000'000'000 : -1'000'000'000'000;
    LockedFrame& locked = bench.frame.locked;
    locked.m_LockBlock = bench.frame.m_AcqBlock;
    for (int channel = 0; channel < bench.devices.ChannelCount(); ++channel)
    {
        locked.m_pWork[channel].assign(100, 1);
        locked.m_LockBlock.samples[channel] = locked.m_pWork[channel].data();
    }
    locked.m_LockBlock.sampleCount = 100;
    locked.m_fCopied = (choice & 32) != 0;
    bench.remote.m_iLockState = (choice & 64) ? LockState::Taken : LockState::None;
}

void RequireSaneSettings(const test::RemoteBench& bench)
{
    Require(bench.devices.HasChannel(bench.channels.iCurCh));
    Require(bench.devices.HasChannel(bench.commands.m_iDataSourceCh));
    Require(bench.timeBase.i64TimeDiv > 0);
    Require(bench.timeBase.OffersRecordLength(bench.KvTrig.recordLength));
    Require(static_cast<int>(bench.acquire.iTrCapture) >= 0 && static_cast<int>(bench.acquire.iTrCapture) <= 5);
    const int bits = bench.acquire.iHwBits;
    Require(bits == 8 || bits == 12 || bits == 14 || bits == 15 || bits == 16);
    const int selection = bench.files.m_iExportChSel;
    Require(selection == kExportEachChannel || selection == kExportOneFile || (selection >= 0 && selection <= 12));

    for (int channel = 0; channel < bench.devices.ChannelCount(); ++channel)
    {
        Require(bench.channels.iGnd[channel] >= 0 && bench.channels.iGnd[channel] <= kScreenUnits);
        Require(std::ranges::find(kVoltDivs, bench.channels.imvVoltDiv[channel]) != kVoltDivs.end());
        Require(bench.channels.iProbe[channel] >= 1 && bench.channels.iProbeCurrent[channel] > 0);
    }
    const TriggerRecord& trigger = bench.KvTrig;
    Require(trigger.qualifierPs >= 0 && trigger.qualifierPs <= 50'000'000'000'000);
    Require(trigger.videoLine >= 0 && trigger.videoLine <= TriggerRecord::kMaxVideoLine);
    Require(bench.layout.iWinSize >= 2 && bench.layout.iWinSize <= 7);
    Require(bench.math.m_iMathPos >= 0 && bench.math.m_iMathPos <= kScreenUnits);
    Require(bench.devices.HasChannel(bench.math.iMathSrcA) && bench.devices.HasChannel(bench.math.iMathSrcB));
    const SpectrumState& spectrum = bench.spectrum;
    Require(spectrum.m_iFftSrc >= 0 && spectrum.m_iFftSrc <= bench.devices.ChannelCount());
    Require(spectrum.m_dFftScale >= 1 && spectrum.m_dFftScale <= 1 << 30);
    Require(spectrum.m_iFftZoomDen >= 1 && spectrum.m_iFftZoomDen <= 256);
    Require(spectrum.m_iFftZoomNum >= 1 && spectrum.m_iFftZoomNum <= 64);
}

void Deliver(test::RemoteBench& bench, std::span<const std::byte> block)
{
    if (block.empty())
        return;
    const auto kind = static_cast<CopyDataKind>(std::to_integer<unsigned>(block[0]) % 6);
    const std::span<const std::byte> data = block.subspan(1);
    switch (kind)
    {
    case CopyDataKind::Command:
        bench.commands.QueueRemoteCommand(CommandText(data));
        break;
    case CopyDataKind::Register:
        if (RegisteredHandle(data))
            bench.commands.ResetLink();
        break;
    case CopyDataKind::Unregister:
        bench.commands.ResetLink();
        break;
    case CopyDataKind::Identify:
        Identify(!data.empty(), CommandText(data));
        break;
    default:
        break;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    const std::uint8_t setup = data[0];
    test::RemoteBench bench(kModels[setup % kModels.size()], 1 + (setup >> 6));
    bench.devices.m_fHiResCapable = (setup & 8) != 0;
    PrepareFrames(bench, data[1]);

    const auto bytes = std::as_bytes(std::span(data + 2, size - 2));
    std::size_t start = 0;
    for (std::size_t i = 0; i <= bytes.size(); ++i)
    {
        if (i == bytes.size() || bytes[i] == std::byte{'\n'})
        {
            Deliver(bench, bytes.subspan(start, i - start));
            RequireSaneSettings(bench);
            start = i + 1;
        }
    }
    return 0;
}
