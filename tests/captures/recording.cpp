#include "captures/recording.h"

#include "base/parse.h"
#include "base/text.h"

#include <algorithm>

namespace kiv::test
{

std::string Recording::Text(const std::string& key) const
{
    const auto found = header.find(key);
    return found == header.end() ? "" : found->second;
}

int Recording::Number(const std::string& key) const
{
    return LeadingInt(Text(key));
}

int Recording::LineOf(std::string_view signal) const
{
    const std::string names = Text("lines");
    const std::vector<std::string_view> lines = Split(names, ' ');
    const auto found = std::ranges::find(lines, signal);
    return found == lines.end() ? -1 : static_cast<int>(found - lines.begin());
}

std::optional<Recording> ReadRecording(std::istream& in)
{
    Recording recording;
    for (std::string line; std::getline(in, line) && !Trim(line).empty();)
    {
        std::string_view value = line;
        const std::string key(TakeUntil(value, ' '));
        recording.header[key] = Trim(value);
    }
    const int length = recording.Number("samples");
    if (length <= 0)
        return std::nullopt;

    std::uint16_t word = 0;
    int index = 0;
    for (std::string digits; in >> index >> digits;)
    {
        if (index < std::ssize(recording.words) || index > length)
            return std::nullopt;
        recording.words.resize(static_cast<std::size_t>(index), word);
        std::ranges::reverse(digits);
        word = static_cast<std::uint16_t>(LeadingInt64(digits, 2));
    }
    recording.words.resize(static_cast<std::size_t>(length), word);
    return in.eof() ? std::optional(recording) : std::nullopt;
}

} // namespace kiv::test
