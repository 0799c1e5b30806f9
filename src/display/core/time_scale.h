// The labels of the time scale that can be laid across the grid.
#pragma once

#include <string>
#include <vector>

namespace kiv
{

struct Instrument;

struct TimeLabel
{
    int x = 0;
    std::string text;

    bool operator==(const TimeLabel&) const = default;
};

/// The times at the odd divisions, from the left. With `dated`, as for a logger's recording, each label has three
/// lines: the date, the time of day and the fraction of the second.
std::vector<TimeLabel> TimeScaleLabels(const Instrument& instrument, bool dated);

} // namespace kiv
