#include "remote/core/web/bridge_blocks.h"

#include "instrument/frame_view.h"
#include "instrument/scales.h"
#include "remote/core/web/letters.h"

#include <algorithm>
#include <cstring>
#include <mutex>

namespace kiv::web
{
namespace
{

template <class T>
std::span<const std::uint8_t> BytesOf(const T& value)
{
    static_assert(std::is_trivially_copyable_v<T>);
    return {reinterpret_cast<const std::uint8_t*>(&value), sizeof(T)};
}

template <class T>
void Append(std::string& letters, const T& value)
{
    EncodeLetters(letters, BytesOf(value));
}

// Reads the fields of a block one after the other; once a field is missing, every later read fails too.
class LetterReader
{
public:
    explicit LetterReader(std::string_view letters) : m_rest(letters) {}

    template <class T>
    bool Read(T& value)
    {
        static_assert(std::is_trivially_copyable_v<T>);
        std::array<std::uint8_t, sizeof(T)> bytes{};
        if (!m_ok || DecodeLetters(bytes, m_rest) == 0)
            return m_ok = false;
        std::memcpy(&value, bytes.data(), sizeof(T));
        m_rest.remove_prefix(2 * sizeof(T));
        return true;
    }

    bool Ok() const { return m_ok; }
    std::string_view Rest() const { return m_rest; }

private:
    std::string_view m_rest;
    bool m_ok = true;
};

PerChannel<std::int32_t> ProbeTypeWords(const PerChannel<ProbeType>& types)
{
    PerChannel<std::int32_t> words{};
    std::ranges::transform(types, words.begin(), [](ProbeType type) { return static_cast<std::int32_t>(type); });
    return words;
}

bool AllWithin(std::span<const std::int32_t> values, std::int32_t low, std::int32_t high)
{
    return std::ranges::all_of(values, [&](std::int32_t value) { return value >= low && value <= high; });
}

constexpr std::int32_t kHighestGround = 16'000;
constexpr std::int64_t kHighestLevelUv = 100'000'000'000;

bool IsPlausible(const ServerFrame& frame, int localChannels)
{
    const std::int32_t count = frame.block.sampleCount;
    const bool levelsOk = std::ranges::all_of(
        frame.levels, [](std::int64_t level) { return level >= -kHighestLevelUv && level <= kHighestLevelUv; });
    const bool voltsOk = std::ranges::all_of(frame.voltDiv, [](std::int32_t mv) { return IsVoltDivValid(mv); });
    const int type = static_cast<int>(frame.trigger.type);
    return count >= 0 && count <= kMaxViewerSamples && frame.samplePeriodPs > 0 && frame.timeDiv > 0 && voltsOk &&
           AllWithin(frame.ground, 0, kHighestGround) && AllWithin(frame.probe, 1, kMaxProbeFactor) &&
           AllWithin(ProbeTypeWords(frame.probeType), 0, 1) && AllWithin(frame.probeCurrent, 1, INT32_MAX) &&
           frame.currentChannel >= 0 && frame.currentChannel < localChannels && type >= 0 && type < kTriggerTypeCount &&
           levelsOk && frame.decimation > 0;
}

} // namespace

std::string EncodeStateBlock(const Instrument& instrument)
{
    std::string block = "\r\n";
    block.reserve(2 + 2 * kStateBytes + 1);
    Append(block, instrument.calibration.tables);
    Append(block, std::int32_t{instrument.devices.m_fDemo ? 1 : 0});
    Append(block, instrument.channels.i64VoltThres);
    Append(block, instrument.devices.m_iVerExe);
    Append(block, instrument.devices.m_iVerLib);
    block += '\0';
    return block;
}

void WriteWaveformBlock(const Instrument& instrument, const std::function<void(std::string_view)>& write)
{
    std::string head = "\r\n";
    const ChannelSettings& channels = instrument.channels;
    std::int32_t count = 0;
    {
        const std::lock_guard lock(instrument.m_hDrawSem);
        const AcqParamBlock& block = LiveFrameView(instrument).Block();
        Append(head, ToWire(block));
        count = std::max(block.sampleCount, 0);
    }
    Append(head, instrument.timeBase.m_i64SamplePeriod);
    Append(head, instrument.timeBase.i64TimeDiv);
    Append(head, channels.imvVoltDiv);
    Append(head, channels.iGnd);
    Append(head, channels.iProbe);
    Append(head, ProbeTypeWords(channels.iProbeType));
    Append(head, channels.iProbeCurrent);
    Append(head, instrument.KvTrig);
    Append(head, channels.iCurCh);
    Append(head, channels.i64VoltThres);
    Append(head, instrument.timeBase.iSecBlock);
    Append(head, instrument.timeBase.m_iAcqWord);
    write(head);

    // Each channel as one piece; a channel whose buffer changed length meanwhile is sent as zeros.
    constexpr std::size_t kPieceSamples = 64 * 1024;
    std::vector<std::uint8_t> bytes;
    std::string letters;
    for (int channel = 0; channel < instrument.devices.ChannelCount(); ++channel)
    {
        for (std::size_t first = 0; first < static_cast<std::size_t>(count); first += kPieceSamples)
        {
            const std::size_t n = std::min<std::size_t>(kPieceSamples, static_cast<std::size_t>(count) - first);
            bytes.assign(2 * n, 0);
            {
                const std::lock_guard lock(instrument.m_hDrawSem);
                const std::span<const std::int16_t> held = HeldSamples(instrument, channel);
                if (LiveFrameView(instrument).Block().sampleCount == count && held.size() >= first + n)
                    std::memcpy(bytes.data(), held.subspan(first, n).data(), 2 * n);
            }
            letters.clear();
            EncodeLetters(letters, bytes);
            write(letters);
        }
    }
    write(std::string_view("\0", 1));
}

std::optional<ServerState> DecodeStateBlock(std::string_view body)
{
    ServerState state;
    LetterReader reader(body);
    reader.Read(state.calibration);
    reader.Read(state.demo);
    reader.Read(state.levels);
    reader.Read(state.program);
    reader.Read(state.library);
    if (!reader.Ok())
        return std::nullopt;
    return state;
}

std::optional<ServerFrame> DecodeWaveformBlock(std::string_view body, int localChannels)
{
    ServerFrame frame;
    LetterReader reader(body);
    std::array<std::uint8_t, kAcqParamBlockWireSize> wire{};
    PerChannel<std::int32_t> probeTypes{};
    reader.Read(wire);
    reader.Read(frame.samplePeriodPs);
    reader.Read(frame.timeDiv);
    reader.Read(frame.voltDiv);
    reader.Read(frame.ground);
    reader.Read(frame.probe);
    reader.Read(probeTypes);
    reader.Read(frame.probeCurrent);
    reader.Read(frame.trigger);
    reader.Read(frame.currentChannel);
    reader.Read(frame.levels);
    reader.Read(frame.decimation);
    reader.Read(frame.acquisitionWord);
    if (!reader.Ok() || !AllWithin(probeTypes, 0, 1))
        return std::nullopt;
    std::ranges::transform(probeTypes, frame.probeType.begin(), [](std::int32_t word) { return ProbeType{word}; });
    FromWire(wire, frame.block);
    frame.block.samples = {};
    frame.block.interpolated = {};
    if (!IsPlausible(frame, localChannels))
        return std::nullopt;
    const std::size_t needed = 4 * static_cast<std::size_t>(frame.block.sampleCount) * localChannels;
    if (reader.Rest().size() < needed)
        return std::nullopt;
    frame.samples = reader.Rest().substr(0, needed);
    frame.channels = localChannels;
    return frame;
}

bool TakeOverFrame(Instrument& instrument, const ServerFrame& frame)
{
    const std::lock_guard lock(instrument.m_hDrawSem);
    FrameState& state = instrument.frame;
    const std::int32_t count = frame.block.sampleCount;
    if (count > state.buffers.SamplesPerHalf() || state.buffers.UnitCount() < instrument.devices.m_iDevCount)
    {
        if (!state.buffers.Allocate(instrument.devices.m_iDevCount, std::max(count, state.buffers.SamplesPerHalf())))
        {
            state.m_fFrameValid = false;
            AttachSampleBuffers(instrument);
            return false;
        }
    }
    state.AdoptDescription(frame.block);
    state.HideInterpolated();
    AttachSampleBuffers(instrument);

    instrument.timeBase.m_i64SamplePeriod = frame.samplePeriodPs;
    instrument.timeBase.i64TimeDiv = frame.timeDiv;
    ChannelSettings& channels = instrument.channels;
    channels.imvVoltDiv = frame.voltDiv;
    channels.iGnd = frame.ground;
    channels.iProbe = frame.probe;
    channels.iProbeType = frame.probeType;
    channels.iProbeCurrent = frame.probeCurrent;
    instrument.KvTrig = frame.trigger;
    channels.iCurCh = frame.currentChannel;
    channels.i64VoltThres = frame.levels;
    instrument.timeBase.iSecBlock = frame.decimation;
    instrument.timeBase.m_iAcqWord = frame.acquisitionWord;

    const std::size_t letters = 4 * static_cast<std::size_t>(count);
    for (int channel = 0; channel < frame.channels; ++channel)
    {
        const std::span<std::int16_t> half = state.buffers.Half(channel);
        const std::string_view source = frame.samples.substr(channel * letters, letters);
        std::vector<std::uint8_t> bytes(2 * static_cast<std::size_t>(count));
        if (DecodeLetters(bytes, source) != 0 && half.size() >= static_cast<std::size_t>(count))
            std::memcpy(half.data(), bytes.data(), bytes.size());
    }
    state.m_fFrameValid = true;
    state.m_fNewData = true;
    state.MarkChanged();
    return true;
}

} // namespace kiv::web
