// The engineering dump: the first channel's codes of one frame as a text file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>

namespace kiv
{

class RawFrameDump
{
public:
    /// Writes one code per line into a file in `folder` that is named after `now`, in seconds since 1970.
    void DumpRawFrame(std::span<const std::int16_t> codes, const std::filesystem::path& folder, std::int64_t now);

private:
    std::int64_t m_tLastDump = 0;
    int m_iDumpSeq = 0;
};

/// Drive D:, or `dataFolder` on a machine without it.
std::filesystem::path RawDumpFolder(const std::filesystem::path& dataFolder);

} // namespace kiv
