#include "files/core/export/data_writers.h"

#include "base/bytes.h"
#include "base/format.h"
#include "files/core/block_writer.h"
#include "instrument/wo_sys.h"

#include <algorithm>
#include <array>
#include <limits>

namespace kiv
{
namespace
{

/// Samples read from the source at a time.
constexpr std::size_t kChunk = 16 * 1024;

/// Calls `row(index, code)` for each sample of [first, end) of the channel, reading them in chunks.
template <typename Row>
bool ForEachCode(const ExportSource& source, int channel, std::int64_t first, std::int64_t end, Row&& row)
{
    std::array<std::int16_t, kChunk> codes;
    for (std::int64_t at = first; at < end;)
    {
        const auto count = static_cast<std::size_t>(std::min<std::int64_t>(end - at, kChunk));
        source.Codes(channel, at, std::span(codes).first(count));
        for (std::size_t i = 0; i < count; ++i)
        {
            if (!row(at + static_cast<std::int64_t>(i), codes[i]))
                return false;
        }
        at += static_cast<std::int64_t>(count);
    }
    return true;
}

char SeparatorOf(TextLayout layout)
{
    switch (layout)
    {
    case TextLayout::Csv:
        return ',';
    case TextLayout::Tsv:
        return '\t';
    case TextLayout::Values:
        break;
    }
    return ' ';
}

} // namespace

void FormatExpNumber(std::string& out, double x)
{
    AppendScientific(out, x, 6);
}

void FormatFixedNumber(std::string& out, double x)
{
    AppendFixed(out, x, 6);
}

bool SaveChannelText(const ExportSource& source, const std::filesystem::path& path, TextLayout layout, int channel,
                     RowProgress* progress)
{
    BlockWriter writer(path);
    if (channel >= 0 && channel < source.ChannelCount())
    {
        const std::string_view lineEnd = source.IsRoll() ? "\n" : "\r\n";
        const std::int64_t shift = source.IsRoll() ? 0 : source.Shift(channel);
        std::string& out = writer.Buffer();
        const bool written = ForEachCode(source, channel, source.First() + shift, source.End() + shift,
                                         [&](std::int64_t index, std::int16_t code) {
                                             if (layout != TextLayout::Values)
                                             {
                                                 FormatExpNumber(out, source.Seconds(index));
                                                 out += SeparatorOf(layout);
                                             }
                                             FormatFixedNumber(out, source.ReadingOf(channel, code));
                                             out += lineEnd;
                                             if (progress != nullptr)
                                                 progress->CountRow();
                                             return writer.Continue();
                                         });
        if (!written)
            return false;
    }
    return writer.Commit();
}

bool SaveAllChannelsText(const ExportSource& source, const std::filesystem::path& path, TextLayout layout,
                         RowProgress* progress)
{
    BlockWriter writer(path);
    std::string& out = writer.Buffer();
    const int channels = source.ChannelCount();
    std::vector<std::int16_t> codes(static_cast<std::size_t>(channels) * kChunk);
    const char separator = SeparatorOf(layout);
    for (std::int64_t at = source.First(); at < source.End();)
    {
        const auto count = static_cast<std::size_t>(std::min<std::int64_t>(source.End() - at, kChunk));
        for (int channel = 0; channel < channels; ++channel)
        {
            const std::int64_t shift = source.IsRoll() ? 0 : source.Shift(channel);
            source.Codes(channel, at + shift, std::span(codes).subspan(channel * kChunk, count));
        }
        for (std::size_t i = 0; i < count; ++i)
        {
            if (layout != TextLayout::Values)
            {
                FormatExpNumber(out, source.Seconds(at + static_cast<std::int64_t>(i)));
                out += separator;
            }
            for (int channel = 0; channel < channels; ++channel)
            {
                if (channel != 0)
                    out += separator;
                FormatFixedNumber(out, source.ReadingOf(channel, codes[channel * kChunk + i]));
            }
            out += '\n';
            if (progress != nullptr)
                progress->CountRow();
            if (!writer.Continue())
                return false;
        }
        at += static_cast<std::int64_t>(count);
    }
    return writer.Commit();
}

bool WriteMicrovoltCsv(const ExportSource& source, const std::filesystem::path& path)
{
    BlockWriter writer(path);
    std::string& out = writer.Buffer();
    out += kMicrovoltCsvHeader;
    for (std::int64_t index = source.First(); index < source.End(); ++index)
    {
        AppendMicrovoltRow(out, source, index, source.Picoseconds(index));
        if (!writer.Continue())
            return false;
    }
    return writer.Commit();
}

bool SaveMatlab(const ExportSource& source, const std::filesystem::path& path, std::span<const int> channels)
{
    BlockWriter writer(path);
    std::string& out = writer.Buffer();
    for (const int channel : channels)
    {
        AppendFormat(out, "CH%d = [", channel + 1);
        const bool written =
            ForEachCode(source, channel, source.First(), source.End(), [&](std::int64_t index, std::int16_t code) {
                if (index != source.First())
                    out += ", ";
                FormatFixedNumber(out, source.VoltsOf(channel, code));
                return writer.Continue();
            });
        if (!written)
            return false;
        out += "];\r\n";
    }
    return writer.Commit();
}

std::string WavHeader(int channelCount, std::int64_t sampleRate, std::uint32_t frames)
{
    const auto channelsWord = static_cast<std::uint16_t>(channelCount);
    const auto rate = static_cast<std::uint32_t>(sampleRate); // the low 32 bits, as the format holds them
    const std::uint32_t dataSize = frames * channelsWord;
    Bytes header;
    const auto text = [&](std::string_view tag) { AppendBytes(header, AsBytes(tag)); };
    text("RIFF");
    AppendLe(header, static_cast<std::uint32_t>(dataSize + kWavHeaderSize - 8));
    text("WAVEfmt ");
    AppendLe(header, std::uint32_t{18});
    AppendLe(header, std::uint16_t{1}); // PCM
    AppendLe(header, channelsWord);
    AppendLe(header, rate);
    AppendLe(header, static_cast<std::uint32_t>(rate * channelsWord));
    AppendLe(header, channelsWord);
    AppendLe(header, std::uint16_t{8});
    AppendLe(header, std::uint16_t{0});
    text("data");
    AppendLe(header, dataSize);
    return std::string(AsText(header));
}

std::uint8_t WavByte(std::int16_t code)
{
    constexpr int kZero = 128;
    return static_cast<std::uint8_t>(std::clamp(code >> 4, -kZero, kZero - 1) + kZero);
}

bool SaveWav(const ExportSource& source, const std::filesystem::path& path, std::span<const int> channels)
{
    const std::int64_t frames = source.Count();
    const auto width = static_cast<std::int64_t>(channels.size());
    if (width == 0 ||
        frames * width > static_cast<std::int64_t>(std::numeric_limits<std::uint32_t>::max() - kWavHeaderSize))
        return false;

    BlockWriter writer(path);
    std::string& out = writer.Buffer();
    out = WavHeader(static_cast<int>(width), source.SampleRate(), static_cast<std::uint32_t>(frames));
    std::vector<std::int16_t> codes(channels.size() * kChunk);
    for (std::int64_t at = source.First(); at < source.End();)
    {
        const auto count = static_cast<std::size_t>(std::min<std::int64_t>(source.End() - at, kChunk));
        for (std::size_t lane = 0; lane < channels.size(); ++lane)
            source.Codes(channels[lane], at, std::span(codes).subspan(lane * kChunk, count));
        for (std::size_t i = 0; i < count; ++i)
        {
            for (std::size_t lane = 0; lane < channels.size(); ++lane)
                out += static_cast<char>(WavByte(codes[lane * kChunk + i]));
        }
        if (!writer.Continue())
            return false;
        at += static_cast<std::int64_t>(count);
    }
    return writer.Commit();
}

std::string_view ImageMimeType(const std::filesystem::path& path)
{
    std::string name = path.filename().string();
    std::ranges::transform(name, name.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (name.ends_with("png"))
        return "image/png";
    if (name.ends_with("bmp"))
        return "image/bmp";
    if (name.ends_with("gif"))
        return "image/gif";
    if (name.ends_with("tiff"))
        return "image/tiff";
    return "image/jpeg";
}

std::string_view SpectrumCsvHeader(int fftType)
{
    switch (fftType)
    {
    case 1:
        return "Frequency,dBV\n";
    case 2:
        return "Frequency,dBm\n";
    default:
        return "Frequency,mV\n";
    }
}

std::int64_t SpectrumLineMillihertz(std::int64_t line, std::int64_t sampleRate, std::int64_t lineCount)
{
    // line × rate × 500 / lines overflows 64 bits for the fastest rates, so the quotient is taken apart.
    const std::int64_t lines = std::max<std::int64_t>(lineCount, 1);
    const std::int64_t scaled = sampleRate * 500;
    return line * (scaled / lines) + line * (scaled % lines) / lines;
}

bool WriteSpectrumCsv(const std::filesystem::path& path, int fftType, std::int64_t sampleRate,
                      std::span<const double> magnitudes)
{
    BlockWriter writer(path);
    std::string& out = writer.Buffer();
    out += SpectrumCsvHeader(fftType);
    const auto lines = static_cast<std::int64_t>(magnitudes.size());
    for (std::int64_t line = 0; line < lines; ++line)
    {
        out += line == 0 ? std::string("0 Hz(DC)")
                         : woSys::FormatFrequency(SpectrumLineMillihertz(line, sampleRate, lines));
        out += ',';
        AppendFixed(out, magnitudes[static_cast<std::size_t>(line)], 4);
        out += '\n';
        if (!writer.Continue())
            return false;
    }
    return writer.Commit();
}

} // namespace kiv
