#include "hwapi/acq_param_block.h"

#include <algorithm>

namespace kiv
{
namespace
{

using Block = AcqParamBlock;

constexpr std::array<WireRun, 4> kRuns{{
    {0, 0, 128},
    {offsetof(Block, sampleRate), 176, 700},
    {offsetof(Block, interpFirst), 924, 12},
    {offsetof(Block, trigger), 936, 1440},
}};

constexpr bool LiesAt(std::size_t memoryOffset, std::size_t wireOffset)
{
    return WireOffset(kRuns, memoryOffset) == wireOffset && MatchesIn32BitBuild(memoryOffset, wireOffset);
}

static_assert(MatchesIn32BitBuild(sizeof(Block), kAcqParamBlockWireSize));
static_assert(MatchesIn32BitBuild(offsetof(Block, samples), 128));
static_assert(MatchesIn32BitBuild(offsetof(Block, interpolated), 876));
static_assert(sizeof(Block) == kRuns.back().memoryOffset + kRuns.back().size);
static_assert(LiesAt(offsetof(Block, timeDiv), 24) && LiesAt(offsetof(Block, ground), 80));
static_assert(LiesAt(offsetof(Block, frameFlags), 188) && LiesAt(offsetof(Block, triggerOffsetPs), 200));
static_assert(LiesAt(offsetof(Block, windowStartPs), 272) && LiesAt(offsetof(Block, offsetVolts), 576));
static_assert(LiesAt(offsetof(Block, adcBits), 676) && LiesAt(offsetof(Block, probeCurrent), 828));
static_assert(LiesAt(offsetof(Block, interpFactor), 932) && LiesAt(offsetof(Block, etsHopping), 2352));

std::span<const std::byte> SettingsBytes(const Block& block)
{
    constexpr std::size_t kBegin = offsetof(Block, screenWidth);
    return std::as_bytes(std::span(&block, 1)).subspan(kBegin, offsetof(Block, triggerOffsetPs) - kBegin);
}

} // namespace

bool HasSameSettings(const AcqParamBlock& a, const AcqParamBlock& b)
{
    return std::ranges::equal(SettingsBytes(a), SettingsBytes(b));
}

std::array<std::uint8_t, kAcqParamBlockWireSize> ToWire(const AcqParamBlock& block)
{
    return PackRuns<kAcqParamBlockWireSize>(block, kRuns);
}

void FromWire(std::span<const std::uint8_t, kAcqParamBlockWireSize> wire, AcqParamBlock& block)
{
    UnpackRuns(wire, kRuns, block);
}

} // namespace kiv
