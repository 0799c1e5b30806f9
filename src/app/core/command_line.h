// The program's switches.
#pragma once

#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace kiv
{

struct CommandLine
{
    /// /VISA: started by the bridge program, so no questions are asked.
    bool visa = false;
    /// /STACK ID,ID...: the units to use, in this order. It counts only together with /VISA.
    std::vector<std::string> stackIds;
    /// /SETUP FILE: a setup file to apply at start-up.
    std::filesystem::path setupFile;
};

/// Switches may be in either case; what is not understood is ignored.
CommandLine ParseCommandLine(std::span<const std::string> arguments);

} // namespace kiv
