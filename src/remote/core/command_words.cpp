#include "remote/core/command_words.h"

#include "base/text.h"

#include <array>
#include <utility>

namespace kiv
{

std::optional<std::string_view> CommandWord(std::string_view command, int n)
{
    for (int word = 0; word < n; ++word)
    {
        const std::size_t blank = command.find(' ');
        if (blank == std::string_view::npos)
            return std::nullopt;
        command.remove_prefix(blank + 1);
    }
    command = command.substr(0, command.find(' '));
    return command.empty() ? std::nullopt : std::optional(command);
}

std::string_view ArgumentText(std::string_view command, int keywordLength)
{
    command.remove_prefix(std::min(command.size(), static_cast<std::size_t>(std::max(keywordLength, 0))));
    if (command.starts_with(' '))
        command.remove_prefix(1);
    return command;
}

std::int64_t TimeUnitPs(std::string_view text, std::int64_t bare)
{
    constexpr std::array<std::pair<std::string_view, std::int64_t>, 5> kUnits{{
        {"PS", 1},
        {"NS", 1'000},
        {"US", 1'000'000},
        {"MS", 1'000'000'000},
        {"S", 1'000'000'000'000},
    }};
    for (const auto& [suffix, picoseconds] : kUnits)
    {
        if (EndsWithNoCase(text, suffix))
            return picoseconds;
    }
    return bare;
}

double FirstUnit(std::string_view word, std::span<const UnitWord> units)
{
    for (const UnitWord& unit : units)
    {
        if (Contains(word, unit.text))
            return unit.factor;
    }
    return 1;
}

} // namespace kiv
