#include "files/core/waveform/kiv_file.h"

#include "base/bytes.h"
#include "base/file.h"
#include "base/text.h"
#include "instrument/frame_view.h"
#include "instrument/instrument.h"
#include "instrument/scales.h"
#include "instrument/shell.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <mutex>

namespace kiv
{
namespace
{

constexpr std::string_view kTag = "Zorva Technology Inc. QTAW V1.00";
static_assert(kTag.size() == 32);
constexpr std::size_t kSettingsBytes = 536 - 32;
constexpr std::size_t kSamplesOffset = 2912;
constexpr std::array kAdcBits{8, 12, 14, 15, 16};
constexpr std::int64_t kFarthestCursorPs = 1000 * SpanFromTimeBase(kSlowestTimeDiv); // as the settings allow

// The settings between the tag and the parameter block, in the order of the file.
struct KivSettings
{
    std::int32_t unitCount;
    std::int32_t iHwBits;
    std::int64_t i64TimeDiv;
    std::int32_t iCurCh;
    AcquireMode iTrCapture;
    std::int32_t iAverageSrc;
    std::int32_t iAverage;
    std::int32_t iEnvelopeSrc;
    std::int32_t iEnvelope;
    std::int32_t iPersistenceSrc;
    std::int32_t iPersistence;
    PerChannel<std::int64_t> i64VoltThres;
    PerChannel<std::int64_t> i64VoltThresB;
    PerChannel<std::int32_t> iChFlag;
    PerChannel<std::int32_t> iBwLimit;
    PerChannel<std::int32_t> iuvVofs;
    std::int32_t iCursorMode;
    std::int32_t iCursorFunc;
    std::array<std::int32_t, 2> m_iCsrVolt;
    std::array<std::int64_t, 2> i64CsrTime;
    std::int32_t iVertUnit;
    std::int32_t iHorzUnit;
    std::array<std::int32_t, 4> cursorSelected; // of the time pair, then of the voltage pair
    std::array<std::uint32_t, kMeasureListSize> iMeasureTag;
    std::array<std::uint32_t, kMeasureListSize> iMeasure;
};
static_assert(sizeof(KivSettings) == kSettingsBytes && std::has_unique_object_representations_v<KivSettings>);
static_assert(offsetof(KivSettings, i64VoltThres) == 80 - 32 && offsetof(KivSettings, iCursorMode) == 416 - 32);
static_assert(offsetof(KivSettings, iMeasureTag) == 472 - 32);

KivSettings SettingsOf(const Instrument& instrument)
{
    const Cursors& cursors = instrument.cursors;
    KivSettings s{};
    s.unitCount = instrument.devices.m_iDevCount;
    s.iHwBits = instrument.acquire.iHwBits;
    s.i64TimeDiv = instrument.timeBase.i64TimeDiv;
    VisitSharedSettings(instrument, s, [](const auto& inState, auto& inFile) { inFile = inState; });
    s.iCursorMode = static_cast<std::int32_t>(cursors.iCursorMode);
    s.iCursorFunc = static_cast<std::int32_t>(cursors.iCursorFunc);
    s.m_iCsrVolt = cursors.m_iCsrVolt;
    s.i64CsrTime = cursors.i64CsrTime;
    s.iVertUnit = static_cast<std::int32_t>(cursors.iVertUnit);
    s.iHorzUnit = static_cast<std::int32_t>(cursors.iHorzUnit);
    for (std::size_t line = 0; line < s.cursorSelected.size(); ++line)
        s.cursorSelected[line] = cursors.m_fCsrLast[line] ? 1 : 0;
    for (int entry = 0; entry < kMeasureListSize; ++entry)
    {
        s.iMeasureTag[entry] = instrument.measure.iMeasureTag[entry].word;
        s.iMeasure[entry] = instrument.measure.iMeasure[entry].word;
    }
    return s;
}

template <typename T>
bool Within(T value, T low, T high)
{
    return value >= low && value <= high;
}

// A setting that has no bearing on the samples takes the value in force when the file's cannot be used.
template <typename T>
T Checked(T value, T low, T high, T fallback)
{
    return Within(value, low, high) ? value : fallback;
}

bool IsChannelMask(std::int32_t mask, int channelCount)
{
    return mask == kAllChannels || Within(mask, 0, (1 << channelCount) - 1);
}

// Codes become volts through the calibration, and volts become codes by dividing by the gain: a number that is none
// would turn every sample and level into none.
bool ConvertsCodes(const AcqParamBlock& block, int channel)
{
    const auto at = static_cast<std::size_t>(channel);
    return std::isfinite(block.zeroCode[at]) && std::isfinite(block.baseMv[at]) && std::isfinite(block.gainMv[at]) &&
           block.gainMv[at] != 0 && std::isfinite(block.offsetVolts[at]);
}

// What the samples need to be read and drawn: a refusal here leaves the file unread.
bool DescribesAFrame(const KivSettings& s, const AcqParamBlock& block)
{
    if (!Within(s.unitCount, 1, kMaxUnits))
        return false;
    const int channels = s.unitCount * kChannelsPerUnit;
    const TriggerRecord& trigger = block.trigger;
    const auto allChannels = [channels](auto check) {
        for (int channel = 0; channel < channels; ++channel)
        {
            if (!check(channel))
                return false;
        }
        return true;
    };
    TriggerRecord checked = trigger;
    CheckLoadedTrigger(checked, {s.unitCount, true, false});
    return std::ranges::count(kAdcBits, s.iHwBits) != 0 && Within(s.i64TimeDiv, kSlowestTimeDiv, kFastestTimeDiv) &&
           Within(s.iCurCh, 0, channels - 1) && Within(trigger.bufferLength, 1, TriggerRecord::kMaxBufferLength) &&
           Within(block.sampleCount, 1, trigger.bufferLength) && block.sampleRate > 0 && checked.type == trigger.type &&
           checked.mode == trigger.mode &&
           Within(trigger.recordLength, TriggerRecord::kMinRecordLength, trigger.bufferLength) &&
           allChannels([&](int ch) {
               return IsVoltDivValid(block.voltDivMv[ch]) && Within(block.ground[ch], 0, kScreenUnits) &&
                      Within(block.probe[ch], 1, kMaxProbeFactor) && Within(block.probeType[ch], 0, 1) &&
                      block.probeCurrent[ch] > 0 && ConvertsCodes(block, ch);
           });
}

void TakeSettings(KivFile& file, const KivSettings& s, const Instrument& current)
{
    const int channels = s.unitCount * kChannelsPerUnit;
    const Cursors& now = current.cursors;
    SetupRecord& setup = file.setup;
    setup = CurrentSetup(current);
    setup.i64TimeDiv = s.i64TimeDiv;
    setup.iCurCh = s.iCurCh;
    setup.iTrCapture = static_cast<AcquireMode>(Checked(static_cast<std::int32_t>(s.iTrCapture), 0,
                                                        static_cast<std::int32_t>(AcquireMode::HighResolution),
                                                        static_cast<std::int32_t>(current.acquire.iTrCapture)));
    setup.iAverageSrc = IsChannelMask(s.iAverageSrc, channels) ? s.iAverageSrc : kAllChannels;
    setup.iAverage = Checked(s.iAverage, 1, AcquireSettings::kMaxAverage, current.acquire.iAverage);
    setup.iEnvelopeSrc = IsChannelMask(s.iEnvelopeSrc, channels) ? s.iEnvelopeSrc : kAllChannels;
    setup.iEnvelope = s.iEnvelope == kEndless ? kEndless : Checked(s.iEnvelope, 1, 1024, current.acquire.iEnvelope);
    setup.iPersistenceSrc = IsChannelMask(s.iPersistenceSrc, channels) ? s.iPersistenceSrc : kAllChannels;
    setup.iPersistence = Checked(s.iPersistence, kEndless, 1024, current.display.iPersistence);
    setup.i64VoltThres = s.i64VoltThres;
    setup.i64VoltThresB = s.i64VoltThresB;
    setup.iChFlag = s.iChFlag;
    for (int channel = 0; channel < kMaxChannels; ++channel)
        setup.iBwLimit[channel] = Checked(s.iBwLimit[channel], kFullBandwidth, kBandwidth100MHz, 0);
    setup.iuvVofs = s.iuvVofs;

    const AcqParamBlock& block = file.block;
    setup.iVoltDiv = block.voltDivMv;
    setup.iGnd = block.ground;
    setup.iProbe = block.probe;
    setup.iProbeCurrent = block.probeCurrent;
    for (int channel = 0; channel < kMaxChannels; ++channel)
        setup.iProbeType[channel] = block.probeType[channel] == 1 ? ProbeType::Current : ProbeType::Voltage;
    setup.Kvtr = block.trigger;

    Cursors& cursors = file.cursors;
    cursors = now;
    cursors.iCursorMode = static_cast<CursorMode>(Checked(s.iCursorMode, 0, 1, static_cast<int>(now.iCursorMode)));
    cursors.iCursorFunc = static_cast<CursorFunc>(Checked(s.iCursorFunc, 0, 3, static_cast<int>(now.iCursorFunc)));
    cursors.iVertUnit = static_cast<TimeCursorUnit>(Checked(s.iVertUnit, 0, 1, static_cast<int>(now.iVertUnit)));
    cursors.iHorzUnit = static_cast<VoltCursorUnit>(Checked(s.iHorzUnit, 0, 1, static_cast<int>(now.iHorzUnit)));
    for (int line = 0; line < 2; ++line)
    {
        cursors.m_iCsrVolt[line] = Checked(s.m_iCsrVolt[line], -kScreenUnits, kScreenUnits, now.m_iCsrVolt[line]);
        cursors.i64CsrTime[line] =
            Checked(s.i64CsrTime[line], -kFarthestCursorPs, kFarthestCursorPs, now.i64CsrTime[line]);
    }
    for (std::size_t line = 0; line < s.cursorSelected.size(); ++line)
        cursors.m_fCsrLast[line] = s.cursorSelected[line] != 0;
    for (int entry = 0; entry < kMeasureListSize; ++entry)
    {
        file.iMeasureTag[entry] = {s.iMeasureTag[entry]};
        file.iMeasure[entry] = {s.iMeasure[entry]};
    }
    file.unitCount = s.unitCount;
    file.iHwBits = s.iHwBits;
}

template <Storable T>
bool ReadInto(std::istream& file, T& value)
{
    return static_cast<bool>(file.read(reinterpret_cast<char*>(&value), sizeof value));
}

} // namespace

bool WriteKivFile(const Instrument& instrument, const std::filesystem::path& path)
{
    const FrameView frame = LiveFrameView(instrument);
    const AcqParamBlock& block = frame.Block();
    const int channels = frame.ChannelCount();
    const auto count = static_cast<std::size_t>(std::max(block.trigger.bufferLength, 0));

    FileReplacement file(path);
    file.Write(kTag);
    file.Write(BytesOf(SettingsOf(instrument)));
    file.Write(ToWire(block));
    std::vector<std::int16_t> samples(count);
    for (int channel = 0; channel < channels; ++channel)
    {
        // Beyond what the buffer holds, and for a channel without one, the file holds zeros.
        std::ranges::fill(samples, 0);
        const std::span<const std::int16_t> held = frame.Samples(channel);
        std::copy_n(held.begin(), std::min(held.size(), count), samples.begin());
        file.Write(ByteView(reinterpret_cast<const std::uint8_t*>(samples.data()), count * sizeof(std::int16_t)));
    }
    return file.Commit();
}

void SaveKivFrame(const FileLinks& links)
{
    constexpr std::string_view kCaption = "KIV";
    const Instrument& instrument = links.instrument;
    // A remote request names its file, and nobody need be there to answer why it was not written.
    const bool unattended = !instrument.files.m_strExportPath.empty();
    if (!instrument.devices.IsOnBoardCal())
    {
        links.shell.Tell(unattended, "Save function for Model-D Series is not available", BoxStyle::Ok, kCaption);
        return;
    }
    // In roll mode the buffers hold a ring, and a replayed recording lies in its file: neither is a frame.
    if (instrument.roll.m_fRollMode)
    {
        links.shell.Tell(unattended, "Save function is not available in roll mode", BoxStyle::Ok, kCaption);
        return;
    }
    std::optional<std::filesystem::path> path = instrument.files.m_strExportPath;
    if (path->empty())
        path = links.windows.AskFileToSave(kKivFileKind);
    if (!path)
        return;
    bool written = false;
    {
        // A file that would be refused on loading is not written: the one already there is worth more.
        const std::scoped_lock drawing(instrument.m_hDrawSem);
        written = DescribesAFrame(SettingsOf(instrument), LiveFrameView(instrument).Block()) &&
                  WriteKivFile(instrument, *path);
    }
    if (!written)
        links.shell.Tell(unattended, "File Save Error!", BoxStyle::Ok, kCaption);
}

std::optional<KivFile> ReadKivFile(std::istream& file, const Instrument& current)
{
    std::array<char, kTag.size()> tag{};
    KivSettings settings{};
    std::array<std::uint8_t, kAcqParamBlockWireSize> wire{};
    if (!ReadInto(file, tag) || !EqualsNoCase(std::string_view(tag.data(), tag.size()), kTag) ||
        !ReadInto(file, settings) || !ReadInto(file, wire))
        return std::nullopt;

    KivFile loaded;
    FromWire(wire, loaded.block);
    if (!DescribesAFrame(settings, loaded.block))
        return std::nullopt;

    // The samples must be all there, and nothing after them.
    const std::int64_t count = loaded.block.trigger.bufferLength;
    const std::int64_t channels = std::int64_t{settings.unitCount} * kChannelsPerUnit;
    const std::streamoff here = file.tellg();
    file.seekg(0, std::ios::end);
    const std::streamoff length = file.tellg();
    if (here < 0 || length != static_cast<std::streamoff>(kSamplesOffset + channels * count * 2))
        return std::nullopt;
    file.seekg(here);

    if (!loaded.buffers.Allocate(settings.unitCount, static_cast<int>(count + kOnBoardExtraSamples)))
        return std::nullopt;
    for (int channel = 0; channel < channels; ++channel)
    {
        const std::span<std::int16_t> half = loaded.buffers.Half(channel);
        if (!file.read(reinterpret_cast<char*>(half.data()), static_cast<std::streamsize>(count * 2)))
            return std::nullopt;
        loaded.block.samples[channel] = half.data();
    }
    for (int channel = static_cast<int>(channels); channel < kMaxChannels; ++channel)
        loaded.block.samples[channel] = nullptr;
    loaded.block.interpolated = {};
    loaded.block.viewFlags &= ~AcqParamBlock::kInterpolated;
    // The screen window is the display's to place; until it does, the trigger lies in the middle.
    loaded.block.firstSample = 0;
    loaded.block.lastSample = loaded.block.sampleCount - 1;
    loaded.block.triggerIndex = loaded.block.sampleCount / 2;
    TakeSettings(loaded, settings, current);
    return loaded;
}

} // namespace kiv
