// The ten export targets named last, which the export target dialog offers, most recent first.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace kiv
{

inline constexpr std::size_t kRecentTargetCount = 10;

/// "RecentFile0" on, up to the first that is missing or empty. Nothing when the settings cannot be read.
std::vector<std::string> LoadRecentTargets(const std::filesystem::path& documentsFolder);

/// Moves `name` to the top, or puts it there, and lets the oldest fall off.
void PushRecentTarget(std::vector<std::string>& targets, const std::string& name);

/// Stores the first ten. False when the settings cannot be written.
bool SaveRecentTargets(const std::filesystem::path& documentsFolder, const std::vector<std::string>& targets);

} // namespace kiv
