// Keeps the whole roll stream on disk while the logger is on.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>

#include "acquisition/core/roll/roll_decoder.h"

namespace kiv
{

/// Writes the stream to a temporary file in alternating blocks of the two channels, since its length is not known
/// beforehand, and in the end sorts the blocks into a raw file: all CH1 codes, then all CH2 codes.
class RollRecorder
{
public:
    static constexpr std::size_t kBlockSamples = 1024;

    RollRecorder() = default;
    ~RollRecorder() { Discard(); }
    RollRecorder(const RollRecorder&) = delete;
    RollRecorder& operator=(const RollRecorder&) = delete;

    /// Discards an earlier recording and begins one in `blockFile`. False when that cannot be created.
    bool Begin(const std::filesystem::path& blockFile);
    /// False when the samples could not be written.
    bool Append(std::span<const SamplePair> samples);
    /// Ends the recording and writes it to `rawFile`. False when that fails; no part of the file is then left.
    bool Finish(const std::filesystem::path& rawFile);
    /// Ends the recording, if any, and deletes its temporary file.
    void Discard();

    [[nodiscard]] bool IsRecording() const { return m_blocks.is_open(); }
    /// Samples per channel since Begin.
    [[nodiscard]] std::int64_t SampleCount() const { return m_count; }

private:
    using Block = std::array<std::int16_t, kBlockSamples>;

    void WriteBlocks(std::size_t samples);
    void CopyChannel(std::size_t channel, std::ostream& raw);

    std::filesystem::path m_path;
    std::fstream m_blocks;
    std::array<Block, 2> m_pending{};
    std::int64_t m_count = 0;
};

} // namespace kiv
