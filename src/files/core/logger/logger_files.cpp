#include "files/core/logger/logger_files.h"

#include "base/encoding.h"
#include "base/local_time.h"
#include "base/temporary_file.h"
#include "files/core/block_writer.h"
#include "files/core/log_map_file.h"
#include "files/core/logger/logger_formats.h"
#include "hwapi/hardware_calls.h"
#include "instrument/conversion.h"
#include "instrument/frame_view.h"
#include "instrument/instrument.h"
#include "instrument/shell.h"
#include "instrument/view_geometry.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <mutex>
#include <ostream>
#include <streambuf>
#include <vector>

namespace kiv
{
namespace
{

constexpr std::string_view kNotALoggerFile = "This is NOT roll mode log file!";
constexpr std::size_t kCopyPiece = 65'536;
constexpr std::size_t kTextPiece = 4096;

LoggerRecording CurrentRecording(const Instrument& instrument)
{
    const std::lock_guard lock(instrument.m_hDrawSem);
    const AcqParamBlock& block = LiveFrameView(instrument).Block();
    LoggerRecording recording;
    recording.savedAt = SecondsNow();
    recording.timeDiv = instrument.timeBase.i64TimeDiv;
    recording.sampleRate = block.sampleRate;
    recording.periodPs = instrument.timeBase.m_i64SamplePeriod;
    recording.adcBits = block.adcBits;
    recording.offsetsUv = instrument.channels.iuvVofs;
    recording.scale = instrument.roll.m_RollScale;
    for (int channel = 0; channel < kChannelsPerUnit; ++channel)
    {
        recording.voltDivMv[channel] = instrument.channels.imvVoltDiv[channel];
        recording.ground[channel] = instrument.channels.iGnd[channel];
        recording.probe[channel] =
            block.probe[channel] > 0 ? block.probe[channel] : instrument.channels.iProbe[channel];
    }
    return recording;
}

/// The microvolts of the stream's codes, by the kind of unit that recorded it.
TextConversion TextConversionOf(const Instrument& instrument, int channel)
{
    const Devices& devices = instrument.devices;
    const AcqParamBlock& block = LiveFrameView(instrument).Block();
    TextConversion conversion;
    if (devices.IsOnBoardCal())
    {
        const RollScale& scale = instrument.roll.m_RollScale;
        conversion = {scale.zeroCode[channel], scale.gainMv[channel] / (block.adcBits > 8 ? 256 : 1),
                      scale.baseMv[channel]};
    }
    else if (!devices.m_fDemo)
    {
        // The stream's codes lie this far beside those of a triggered frame.
        const int streamBias = channel == 0 ? 10 : -10;
        conversion.zeroCode = GetCalOffset(instrument, channel, block.voltDivMv[channel]) + streamBias;
        conversion.gainMv = GetCalGain(instrument, channel, block.voltDivMv[channel]);
    }
    conversion.factor = 1000.0 * instrument.channels.iProbe[channel];
    if (!devices.IsOnBoardCal() && instrument.KvTrig.IsInverted(channel))
        conversion.factor = -conversion.factor;
    return conversion;
}

void AppendPadded(std::string& out, std::int64_t value)
{
    constexpr int kWidth = 9;
    char digits[24];
    const char* end = std::to_chars(std::begin(digits), std::end(digits), value).ptr;
    const auto length = static_cast<int>(end - digits);
    if (length < kWidth)
        out.append(static_cast<std::size_t>(kWidth - length), ' ');
    out.append(digits, static_cast<std::size_t>(length));
}

bool WriteBinaryLog(std::ifstream& raw, std::int64_t rawSize, const std::filesystem::path& path,
                    const LoggerRecording& recording)
{
    FileReplacement file(path);
    file.Write(BinaryLogHeader(recording, rawSize / 4));
    std::vector<char> piece(kCopyPiece);
    for (std::int64_t left = rawSize; left > 0 && file.Ok();)
    {
        const auto count = static_cast<std::streamsize>(std::min<std::int64_t>(left, kCopyPiece));
        raw.read(piece.data(), count);
        if (raw.gcount() != count)
            return false;
        file.Write(AsBytes(std::string_view(piece.data(), static_cast<std::size_t>(count))));
        left -= count;
    }
    return file.Commit();
}

bool WriteTextLog(const Instrument& instrument, std::ifstream& raw, std::int64_t rawSize,
                  const std::filesystem::path& path, const LoggerRecording& recording)
{
    const std::int64_t perChannel = rawSize / 4;
    const std::array conversions{TextConversionOf(instrument, 0), TextConversionOf(instrument, 1)};
    BlockWriter writer(path);
    std::string& out = writer.Buffer();
    out = TextLogHead(recording, perChannel);
    std::vector<std::int16_t> codes(kTextPiece / 2);
    for (int channel = 0; channel < kChannelsPerUnit; ++channel)
    {
        if (channel == 1)
            out += ";\r\nCH2_Data=\r\n";
        const TextConversion& c = conversions[channel];
        for (std::int64_t done = 0; done < perChannel;)
        {
            const auto count = static_cast<std::size_t>(std::min<std::int64_t>(perChannel - done, std::ssize(codes)));
            raw.read(reinterpret_cast<char*>(codes.data()), static_cast<std::streamsize>(count * 2));
            if (raw.gcount() != static_cast<std::streamsize>(count * 2))
                return false;
            for (std::size_t i = 0; i < count; ++i)
            {
                if (done + static_cast<std::int64_t>(i) != 0)
                    out += ",\r\n";
                const double value = ((codes[i] - c.zeroCode) * c.gainMv + c.baseMv) * c.factor;
                AppendPadded(out, static_cast<std::int64_t>(std::trunc(value)));
            }
            if (!writer.Continue())
                return false;
            done += static_cast<std::int64_t>(count);
        }
    }
    out += ";\r\n";
    return writer.Commit();
}

/// Lets the screen replay the recording in the map, as a stopped roll record that ends at 0.
void ShowRecording(const FileLinks& links, std::int64_t periodPs)
{
    Instrument& instrument = links.instrument;
    {
        const std::lock_guard lock(instrument.m_hDrawSem);
        const std::int64_t count = links.logMap.RowLength();
        const std::int64_t period = std::max<std::int64_t>(periodPs, 1);
        instrument.timeBase.m_i64SamplePeriod = period;
        instrument.timeBase.m_i64SampleRate = kPicosecondsPerSecond / period;
        instrument.view.m_i64HorzPos = 0;
        RollState& roll = instrument.roll;
        roll.m_i64RollEnd = 0;
        roll.m_iRollFirst = 0;
        roll.m_i64RollStart = -count * period;
        const int lastIndex = static_cast<int>(std::min<std::int64_t>(count - 1, INT32_MAX));
        roll.m_iRollIndex = lastIndex;
        roll.m_iRollLength = lastIndex;
        instrument.frame.DescribeRecording(instrument.timeBase.m_i64SampleRate, lastIndex);
        roll.m_fRollMode = true;
        instrument.frame.m_fNewData = true;
        instrument.frame.MarkChanged();
    }
    instrument.logger.m_fLogLoaded = true;
    links.controls.BuildPanelPage(std::nullopt);
    RecalcViewWindow(instrument, links.shell);
    links.shell.InvalidateAll();
}

/// How a text file's values become codes on this instrument.
TextReadContext ReadContextOf(const Instrument& instrument)
{
    TextReadContext context;
    for (int channel = 0; channel < kChannelsPerUnit; ++channel)
    {
        context.probe[channel] = instrument.channels.iProbe[channel];
        context.inverted[channel] = !instrument.devices.IsOnBoardCal() && instrument.KvTrig.IsInverted(channel);
    }
    const std::lock_guard lock(instrument.m_hDrawSem);
    const std::int32_t bits = LiveFrameView(instrument).Block().adcBits;
    context.adcBits = bits > 0 ? bits : instrument.acquire.iHwBits;
    return context;
}

void Refuse(const FileLinks& links)
{
    links.shell.ShowMessage(kNotALoggerFile, BoxStyle::Topmost | BoxStyle::Error);
    links.controls.BuildPanelPage(std::nullopt);
    links.shell.InvalidateAll();
}

/// Takes whatever is written to it, and keeps nothing.
class Discarding final : public std::streambuf
{
protected:
    int_type overflow(int_type c) override { return traits_type::not_eof(c); }
    std::streamsize xsputn(const char* /*text*/, std::streamsize count) override { return count; }
};

void ApplyRecording(const FileLinks& links, const LoggerRecording& recording)
{
    Instrument& instrument = links.instrument;
    links.controls.SetTimeDiv(recording.timeDiv);
    for (int channel = 0; channel < kChannelsPerUnit; ++channel)
    {
        instrument.channels.iProbe[channel] = recording.probe[channel];
        links.controls.SetVoltDiv(channel, recording.voltDivMv[channel]);
        links.controls.SetGround(channel, recording.ground[channel]);
    }
    if (recording.offsetsUv)
    {
        PerChannel<std::int32_t>& offsets = instrument.channels.iuvVofs;
        for (int channel = 0; channel < kMaxChannels; ++channel)
            offsets[channel] = (*recording.offsetsUv)[channel];
        SendOffsets(links.hardware, offsets);
    }
    const std::lock_guard lock(instrument.m_hDrawSem);
    instrument.roll.m_RollScale = recording.scale;
    instrument.frame.SetStreamBits(recording.adcBits);
    instrument.logger.LogCaptureTime = recording.savedAt;
}

} // namespace

void SaveLogFile(const FileLinks& links, std::filesystem::path& rawFile)
{
    if (rawFile.empty())
        return;
    Instrument& instrument = links.instrument;
    const std::filesystem::path target = instrument.logger.m_strLogFile.Get();
    const LoggerRecording recording = CurrentRecording(instrument);

    // The map holds the raw file open without sharing.
    links.logMap.Close();
    bool written = false;
    {
        std::ifstream raw(rawFile, std::ios::binary | std::ios::ate);
        const std::int64_t rawSize = raw ? static_cast<std::int64_t>(raw.tellg()) : -1;
        raw.seekg(0);
        if (rawSize > 0 && !target.empty())
        {
            written = instrument.logger.iRollLoggerFileType == RollLoggerFileType::Text
                          ? WriteTextLog(instrument, raw, rawSize, target, recording)
                          : WriteBinaryLog(raw, rawSize, target, recording);
        }
    }
    if (!links.logMap.Open(rawFile))
        return;
    if (!written)
        ShowCannotOverwrite(links.shell, target);
    else
        instrument.logger.LogCaptureTime = recording.savedAt;
    // What was written is what the map holds, so the recording is shown as the file now replays it.
    ShowRecording(links, recording.periodPs);
}

bool CanLoadLogFile(const FileLinks& links)
{
    Discarding discarding;
    std::ostream nowhere(&discarding);
    std::ifstream log(links.instrument.logger.m_strLogFile.Get(), std::ios::binary);
    if (log && ReadLoggerFile(log, nowhere, ReadContextOf(links.instrument)))
        return true;
    Refuse(links);
    return false;
}

void LoadLogFile(const FileLinks& links, std::filesystem::path& rawFile)
{
    Instrument& instrument = links.instrument;
    const std::filesystem::path source = instrument.logger.m_strLogFile.Get();
    const std::filesystem::path newRaw = CreateTemporaryFile(instrument.files.g_szDataFolder, "KIV");

    const TextReadContext context = ReadContextOf(instrument);

    std::optional<LoggerRecording> recording;
    if (!newRaw.empty())
    {
        std::ifstream log(source, std::ios::binary);
        std::ofstream raw(newRaw, std::ios::binary | std::ios::trunc);
        if (log && raw)
            recording = ReadLoggerFile(log, raw, context);
        raw.close();
        if (!raw)
            recording.reset();
    }

    // The recording on show is given up only for one that is mapped.
    bool mapped = false;
    if (recording)
    {
        links.logMap.Close();
        mapped = links.logMap.Open(newRaw);
        if (!mapped && !rawFile.empty())
            links.logMap.Open(rawFile);
    }
    if (!mapped)
    {
        RemoveFile(newRaw);
        Refuse(links);
        return;
    }
    RemoveFile(rawFile);
    rawFile = newRaw;
    ApplyRecording(links, *recording);
    ShowRecording(links, recording->periodPs);
}

} // namespace kiv
