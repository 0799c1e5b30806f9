// The texts of the Word report's page: its title, the common settings and one block per channel.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kiv
{

struct Instrument;

struct WordReportText
{
    std::string title;                 ///< "Model-A2 Report"
    std::string common;                ///< time base, trigger, acquisition and versions, each line after a tab
    std::vector<std::string> channels; ///< one for every channel of the stack; the page shows CH1 and CH2
};

/// `softwareVersion` is the program's file version as text, or empty when it could not be read.
WordReportText ComposeWordReport(const Instrument& instrument, std::string_view softwareVersion);

/// "5M", "10K" or "2500": a record length as the report names memory depths.
std::string FormatMemoryDepth(std::int32_t samples);

} // namespace kiv
