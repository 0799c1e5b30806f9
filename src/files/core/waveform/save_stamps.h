// The names of QuickSave's files, which tell saves within one second apart by a counter.
#pragma once

#include <cstdint>
#include <string>

namespace kiv
{

/// QuickSave and the pass/fail save share one series, so that their files never collide.
class SaveStamps
{
public:
    /// The local time of the save and its counter, as in "2020-06-01_14-05-09_000": 000 for the first save of a
    /// second, 001 for the next in the same second, and so on.
    std::string Next(std::int64_t secondsSince1970);

private:
    std::int64_t m_previousSaveTime = 0;
    int m_sameSecondCounter = 0;
};

} // namespace kiv
