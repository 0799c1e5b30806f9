#include "app/core/command_line.h"

#include "base/encoding.h"
#include "base/text.h"

#include <algorithm>
#include <utility>

namespace kiv
{
namespace
{

constexpr std::string_view kSetup = "/SETUP";

void AddStackIds(std::vector<std::string>& ids, std::string_view list)
{
    for (const std::string_view piece : Split(list, ','))
    {
        const std::string_view id = Trim(piece);
        const bool repeated =
            std::ranges::any_of(ids, [id](const std::string& known) { return EqualsNoCase(known, id); });
        if (!id.empty() && !repeated)
            ids.emplace_back(id);
    }
}

} // namespace

CommandLine ParseCommandLine(std::span<const std::string> arguments)
{
    CommandLine result;
    enum class Expecting
    {
        Switch,
        SetupFile,
        StackIds
    } expecting = Expecting::Switch;

    for (const std::string& argument : arguments)
    {
        const Expecting expected = std::exchange(expecting, Expecting::Switch);
        if (EqualsNoCase(argument, "/VISA"))
            result.visa = true;
        else if (EqualsNoCase(argument, "/STACK"))
            expecting = Expecting::StackIds;
        else if (EqualsNoCase(argument, kSetup))
            expecting = Expecting::SetupFile;
        else if (expected == Expecting::SetupFile)
            result.setupFile = PathFromUtf8(argument);
        else if (StartsWithNoCase(argument, kSetup))
            result.setupFile = PathFromUtf8(argument.substr(kSetup.size()));
        else if (expected == Expecting::StackIds && !argument.starts_with('/'))
        {
            AddStackIds(result.stackIds, argument);
            expecting = Expecting::StackIds; // a blank after a comma splits the list into several arguments
        }
    }
    if (!result.visa)
        result.stackIds.clear();
    return result;
}

} // namespace kiv
