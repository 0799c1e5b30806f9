// The text logger files: "LOGTXT V1.01", which the logger writes, and "LOGTXT V1.00", which stores the time base
// divided by ten. Keys and values up to "CH1_Data=", then each channel's microvolts separated by commas and ended by
// ";".
#include "base/format.h"
#include "base/local_time.h"
#include "files/core/logger/logger_format_parts.h"
#include "instrument/scales.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <ctime>
#include <limits>
#include <vector>

namespace kiv
{
namespace logger_format
{
namespace
{

std::string_view Trimmed(std::string_view text)
{
    constexpr std::string_view kBlanks = " \t\r\n";
    const std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

template <typename T>
std::optional<T> NumberOf(std::string_view text)
{
    text = Trimmed(text);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

/// The line "Time=YYYY-MM-DD HH:MM:SS" as the writer formats it, read at fixed character positions: the year at 5,
/// month, day, hour, minute and second each two digits at 10, 13, 16, 19 and 22. The separators are not checked, so
/// a file written with other separators still reads; an unreadable field counts as 0, and a time that is no date as
/// unknown (0).
std::int64_t LocalTimeOf(std::string_view line)
{
    constexpr std::size_t kShortest = 24;
    if (line.size() < kShortest)
        return 0;
    const auto field = [&](std::size_t at, std::size_t length) {
        return NumberOf<int>(line.substr(at, length)).value_or(0);
    };
    std::tm calendar{};
    calendar.tm_year = field(5, 4) - 1900;
    calendar.tm_mon = field(10, 2) - 1;
    calendar.tm_mday = field(13, 2);
    calendar.tm_hour = field(16, 2);
    calendar.tm_min = field(19, 2);
    calendar.tm_sec = field(22, 2);
    calendar.tm_isdst = -1;
    const std::time_t seconds = std::mktime(&calendar);
    return seconds == static_cast<std::time_t>(-1) ? 0 : static_cast<std::int64_t>(seconds);
}

/// Reads a text in pieces, so that a file of any length needs little memory.
class TextStream
{
public:
    explicit TextStream(std::istream& in) : m_in(in), m_piece(kCopyPiece) {}

    /// The next character; nothing at the end.
    std::optional<char> Next()
    {
        if (m_at == m_size)
        {
            m_in.read(m_piece.data(), static_cast<std::streamsize>(m_piece.size()));
            m_size = static_cast<std::size_t>(m_in.gcount());
            m_at = 0;
            if (m_size == 0)
                return std::nullopt;
        }
        return m_piece[m_at++];
    }

    /// The next line without its line end; nothing at the end of the text or for a line beyond any of the format.
    std::optional<std::string> Line()
    {
        constexpr std::size_t kLongestLine = 4096;
        std::string line;
        for (std::optional<char> c = Next(); c && *c != '\n'; c = Next())
        {
            if (line.size() == kLongestLine)
                return std::nullopt;
            line += *c;
        }
        if (line.empty() && m_size == 0)
            return std::nullopt;
        if (line.ends_with('\r'))
            line.pop_back();
        return line;
    }

    /// Reads on past the next `key`, whose first letter does not come again in it. False when it does not come.
    bool SkipPast(std::string_view key)
    {
        std::size_t matched = 0;
        for (std::optional<char> c = Next(); c; c = Next())
        {
            matched = *c == key[matched] ? matched + 1 : (*c == key[0] ? 1 : 0);
            if (matched == key.size())
                return true;
        }
        return false;
    }

private:
    std::istream& m_in;
    std::vector<char> m_piece;
    std::size_t m_at = 0;
    std::size_t m_size = 0;
};

struct TextChannel
{
    double microvoltsPerCode = 1;
    double offsetUv = 0;
};

/// Turns the values up to the next ";", which follow `start`, into codes. False for a list that is not one of
/// numbers or has no end.
bool WriteCodes(TextStream& text, std::string_view start, const TextChannel& channel, std::ostream& raw,
                std::int64_t& count)
{
    constexpr std::size_t kLongestValue = 32;
    std::vector<std::int16_t> codes;
    codes.reserve(kCopyPiece);
    const auto flush = [&] {
        raw.write(reinterpret_cast<const char*>(codes.data()), static_cast<std::streamsize>(codes.size() * 2));
        codes.clear();
        return static_cast<bool>(raw);
    };
    std::string value;
    const auto take = [&] {
        const auto microvolts = NumberOf<std::int64_t>(value);
        if (!microvolts)
            return false;
        const double code =
            std::trunc((static_cast<double>(*microvolts) - channel.offsetUv) / channel.microvoltsPerCode);
        codes.push_back(static_cast<std::int16_t>(std::clamp(code, -32768.0, 32767.0)));
        value.clear();
        return codes.size() < kCopyPiece || flush();
    };

    count = 0;
    std::size_t at = 0;
    for (;;)
    {
        std::optional<char> c = at < start.size() ? std::optional(start[at++]) : text.Next();
        if (!c)
            return false;
        if (*c == ';')
            break;
        if (*c != ',')
        {
            if (value.size() == kLongestValue)
                return false;
            value += *c;
            continue;
        }
        if (!take())
            return false;
        ++count;
    }
    // An empty list has no values; otherwise the last one ends at the ";".
    if (count == 0 && Trimmed(value).empty())
        return flush();
    if (!take())
        return false;
    ++count;
    return flush();
}

/// The keys before "CH1_Data=", and what follows that key on its line.
struct TextHead
{
    std::array<std::int64_t, kChannelsPerUnit> voltDivTimesProbe{};
    std::string firstValues;
};

std::optional<TextHead> ReadTextHead(TextStream& text, LoggerRecording& recording)
{
    TextHead head;
    const std::optional<std::string> header = text.Line();
    if (!header || (*header != kTextV100 && *header != kTextV101))
        return std::nullopt;
    const std::int64_t timeDivFactor = *header == kTextV100 ? 10 : 1;
    for (std::optional<std::string> line = text.Line(); line; line = text.Line())
    {
        std::string_view keys(*line);
        constexpr std::string_view kDataKey = "CH1_Data=";
        const std::size_t data = keys.find(kDataKey);
        if (data != std::string_view::npos)
        {
            head.firstValues = std::string(keys.substr(data + kDataKey.size()));
            keys = keys.substr(0, data);
        }
        // The time's line is read whole, since its date and time are apart.
        if (keys.starts_with("Time="))
            recording.savedAt = LocalTimeOf(keys);
        for (std::size_t start = 0; start < keys.size();)
        {
            const std::size_t end = std::min(keys.find_first_of(" ;", start), keys.size());
            const std::string_view piece = keys.substr(start, end - start);
            const auto value = [&](std::string_view key) { return NumberOf<std::int64_t>(piece.substr(key.size())); };
            if (piece.starts_with("Period="))
                recording.periodPs = value("Period=").value_or(0);
            else if (piece.starts_with("Ground1="))
                recording.ground[0] = static_cast<std::int32_t>(value("Ground1=").value_or(kCentreGround));
            else if (piece.starts_with("Ground2="))
                recording.ground[1] = static_cast<std::int32_t>(value("Ground2=").value_or(kCentreGround));
            else if (piece.starts_with("TimeDiv="))
            {
                // A time per division too large for picoseconds is as unreadable as a missing one.
                const std::int64_t timeDiv = value("TimeDiv=").value_or(0);
                if (__builtin_mul_overflow(timeDiv, timeDivFactor, &recording.timeDiv))
                    recording.timeDiv = 0;
            }
            else if (piece.starts_with("VoltDiv1="))
                head.voltDivTimesProbe[0] = value("VoltDiv1=").value_or(0);
            else if (piece.starts_with("VoltDiv2="))
                head.voltDivTimesProbe[1] = value("VoltDiv2=").value_or(0);
            start = end + 1;
        }
        if (data != std::string_view::npos)
            return head;
    }
    return std::nullopt;
}

} // namespace

std::optional<LoggerRecording> ReadText(std::istream& log, std::ostream& raw, const TextReadContext& context)
{
    log.seekg(0);
    TextStream text(log);
    LoggerRecording recording;
    recording.adcBits = context.adcBits;
    const std::optional<TextHead> head = ReadTextHead(text, recording);
    if (!head)
        return std::nullopt;

    std::array<TextChannel, kChannelsPerUnit> channels;
    for (int channel = 0; channel < kChannelsPerUnit; ++channel)
    {
        // The file names volts per division at the probe tip; the probe factor is the instrument's, made smaller
        // by tens until the division comes out whole.
        std::int64_t probe = std::max(context.probe[channel], 1);
        std::int64_t code = head->voltDivTimesProbe[channel] / probe;
        while (code == 0 && probe >= 10)
        {
            probe /= 10;
            code = head->voltDivTimesProbe[channel] / probe;
        }
        if (code <= 0 || code > std::numeric_limits<std::int32_t>::max())
            return std::nullopt;
        recording.voltDivMv[channel] = static_cast<std::int32_t>(code);
        recording.probe[channel] = static_cast<std::int32_t>(probe);
        recording.ground[channel] = GroundOrCentre(recording.ground[channel]);

        // Ten divisions span the 8-bit converter; the codes of a wider stream fill 16 bits.
        const double gain = static_cast<double>(code) * 10 * 1000 * static_cast<double>(probe) / 256;
        const double offset = static_cast<double>((recording.ground[channel] - kCentreGround) / 2000) *
                              static_cast<double>(code) * static_cast<double>(probe);
        recording.scale.zeroCode[channel] = 0;
        recording.scale.gainMv[channel] = gain / 1000 / static_cast<double>(probe);
        recording.scale.baseMv[channel] = offset / 1000 / static_cast<double>(probe);
        double perCode = context.adcBits > 8 ? gain / 256 : gain;
        if (context.inverted[channel])
            perCode = -perCode;
        channels[channel] = {perCode, offset};
    }
    recording.sampleRate = recording.periodPs > 0 ? kPicosecondsPerSecond / recording.periodPs : 0;
    if (!IsConsistent(recording))
        return std::nullopt;

    std::int64_t firstCount = 0;
    std::int64_t secondCount = 0;
    if (!WriteCodes(text, head->firstValues, channels[0], raw, firstCount) || !text.SkipPast("CH2_Data=") ||
        !WriteCodes(text, {}, channels[1], raw, secondCount) || firstCount != secondCount || firstCount == 0)
        return std::nullopt;
    return recording;
}

} // namespace logger_format

using namespace logger_format;

std::string TextLogHead(const LoggerRecording& recording, std::int64_t sampleCount)
{
    std::string out(kTextV101);
    out += "\r\nTime=" + FormatLocalTime(recording.savedAt, "%Y-%m-%d %H:%M:%S") + "\r\n";
    out += "TimeUnit=ps;\r\nVoltUnit=uV;\r\n";
    AppendFormat(out, "Period=%d;\r\n", recording.periodPs);
    AppendFormat(out, "Ground1=%d;\r\nGround2=%d;\r\n", recording.ground[0], recording.ground[1]);
    AppendFormat(out, "TimeDiv=%d;\r\n", recording.timeDiv);
    AppendFormat(out, "VoltDiv1=%d;\r\n", std::int64_t{recording.voltDivMv[0]} * recording.probe[0]);
    AppendFormat(out, "VoltDiv2=%d;\r\n", std::int64_t{recording.voltDivMv[1]} * recording.probe[1]);
    AppendFormat(out, "WaveformLength=%d;\r\n", sampleCount - 1);
    out += "CH1_Data=\r\n";
    return out;
}

} // namespace kiv
