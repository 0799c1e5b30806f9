// Random access to the raw file of a roll-mode recording without reading it into memory.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <span>
#include <vector>

namespace kiv
{

/// A read-only view of a file that holds all CH1 codes (row 0) followed by all CH2 codes (row 1), 16 bits each.
/// Each row has a view of fixed size that slides over the file, so memory use does not depend on the recording's
/// length and reading the two rows in turn costs no more than reading one. Any thread may call any operation.
class LogMapFile
{
public:
    static constexpr int kRowCount = 2;
    static constexpr std::int64_t kViewSamples = 256 * 1024;

    /// Closes the current file and opens `path`. False when it is missing, unreadable or empty.
    bool Open(const std::filesystem::path& path);
    /// Releases the file, so that it can be replaced or deleted. Does nothing when none is open.
    void Close();

    [[nodiscard]] bool IsOpen() const;
    /// The size of the file in bytes; 0 when closed.
    [[nodiscard]] std::int64_t GetSize() const;
    /// The number of samples of each channel.
    [[nodiscard]] std::int64_t RowLength() const;

    /// The code of channel `row` at `index`; 0 outside the recording or when the file cannot be read.
    [[nodiscard]] std::int16_t GetSample(int row, std::int64_t index) const;
    /// GetSample for `codes.size()` consecutive samples from `first`; much faster for long stretches.
    void GetSamples(int row, std::int64_t first, std::span<std::int16_t> codes) const;

private:
    struct View
    {
        std::int64_t first = 0;
        std::vector<std::int16_t> codes;
    };

    /// The codes from `index` to the end of the view that holds it; empty when there are none.
    std::span<const std::int16_t> CodesFrom(int row, std::int64_t index) const;
    void Slide(int row, std::int64_t index) const;

    mutable std::mutex m_lock; ///< Guards all members; nothing else is locked while it is held.
    mutable std::ifstream m_file;
    mutable std::array<View, kRowCount> m_views;
    std::int64_t m_size = 0;
};

} // namespace kiv
