// A logic recording: lines of "key value", an empty line, then one line for each change, with the sample index and
// one digit for each signal.
#pragma once

#include <cstdint>
#include <istream>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace kiv::test
{

struct Recording
{
    /// Empty, or 0, for a key that the header lacks.
    std::string Text(const std::string& key) const;
    int Number(const std::string& key) const;

    /// The bit of the words that holds a signal; -1 when the recording lacks it.
    int LineOf(std::string_view signal) const;

    std::map<std::string, std::string> header;
    std::vector<std::uint16_t> words;
};

/// Nothing when the text is no recording.
std::optional<Recording> ReadRecording(std::istream& in);

} // namespace kiv::test
