// Writes the waveform text file (".kivw"): one channel of the frame in microvolts.
#pragma once

#include <filesystem>

namespace kiv
{

struct Instrument;

enum class WaveRange
{
    Record,        ///< every sample between the margins of the buffer
    AroundTrigger, ///< half the record length to either side of the trigger; the remote command's "all"
    Screen,
    Cursors,
};

enum class WaveSaveResult
{
    Saved,
    NoChannel,
    RangeTooSmall,
    OverRange,
    NotWritten,
};

/// Writes a range of the channel (counted from 0) without a word to the user. Takes the drawing lock.
[[nodiscard]] WaveSaveResult SaveWaveTextFile(const Instrument& instrument, const std::filesystem::path& path,
                                              int channel, WaveRange range);

/// Writes the channel's whole converted record. For the capture thread, which needs no lock to read the frame.
[[nodiscard]] bool WriteWholeRecord(const Instrument& instrument, const std::filesystem::path& path, int channel);

} // namespace kiv
