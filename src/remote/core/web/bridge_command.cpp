#include "remote/core/web/bridge_command.h"

#include "base/parse.h"
#include "base/text.h"

#include <array>

namespace kiv::web
{

int ArgumentCount(int command)
{
    static constexpr std::array<int, 9> kCounts = {1, 1, 1, 2, 1, 1, 0, 2, 2};
    return command >= 0 && command < static_cast<int>(kCounts.size()) ? kCounts[command] : 0;
}

std::optional<BridgeCommand> ParseBridgeCommand(std::string_view text)
{
    text = text.substr(0, std::min(text.size(), kMaxCommandBytes));
    text = text.substr(0, text.find('\0'));
    if (!text.starts_with("KIV="))
        return std::nullopt;
    text.remove_prefix(4);

    BridgeCommand command;
    if (text.empty())
        return command;
    const std::vector<std::string_view> fields = Split(text, '+');
    std::vector<std::int64_t> numbers;
    for (const std::string_view field : fields)
    {
        const auto number = ParseInt(Trim(field));
        if (!number)
        {
            command.wellFormed = false;
            return command;
        }
        numbers.push_back(*number);
    }
    if (numbers.front() < 0 || numbers.front() > 1000)
    {
        command.number = 1000; // unknown
        return command;
    }
    command.number = static_cast<int>(numbers.front());
    command.arguments.assign(numbers.begin() + 1, numbers.end());
    command.wellFormed = static_cast<int>(command.arguments.size()) >= ArgumentCount(command.number);
    return command;
}

} // namespace kiv::web
