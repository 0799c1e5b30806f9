#include "files/core/export/recent_targets.h"

#include "base/format.h"
#include "instrument/file_key.h"

#include <algorithm>

namespace kiv
{
namespace
{

std::string ValueName(std::size_t index)
{
    return Format("RecentFile%d", index);
}

} // namespace

std::vector<std::string> LoadRecentTargets(const std::filesystem::path& documentsFolder)
{
    CWoFileKey key(documentsFolder);
    std::vector<std::string> targets;
    if (key.Create(kEnvironmentKey) == KeyState::Unusable)
        return targets;
    for (std::size_t index = 0; index < kRecentTargetCount; ++index)
    {
        std::string name = key.QueryStringValue(ValueName(index));
        if (name.empty())
            break;
        targets.push_back(std::move(name));
    }
    return targets;
}

void PushRecentTarget(std::vector<std::string>& targets, const std::string& name)
{
    std::erase(targets, name);
    targets.insert(targets.begin(), name);
    if (targets.size() > kRecentTargetCount)
        targets.resize(kRecentTargetCount);
}

bool SaveRecentTargets(const std::filesystem::path& documentsFolder, const std::vector<std::string>& targets)
{
    CWoFileKey key(documentsFolder);
    if (key.Create(kEnvironmentKey) == KeyState::Unusable)
        return false;
    for (std::size_t index = 0; index < std::min(targets.size(), kRecentTargetCount); ++index)
        key.SetStringValue(ValueName(index), targets[index]);
    return key.Close();
}

} // namespace kiv
