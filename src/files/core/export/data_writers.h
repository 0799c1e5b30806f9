// The data exports of a record: text, Matlab, WAV sound and the spectrum as CSV. Each streams through a BlockWriter,
// so a recording of any length needs a megabyte of memory, and an existing file is replaced only by a whole one.
#pragma once

#include "files/core/export/export_source.h"

#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace kiv
{

class RowProgress;

/// The three text exports, by their separator.
enum class TextLayout
{
    Csv,    ///< time, value
    Values, ///< the value alone; in one file for all channels, separated by blanks
    Tsv,    ///< time, tab, value
};

/// Appends what printf writes for "%e" and "%f", correctly rounded and with a three-digit exponent, whatever the
/// locale.
void FormatExpNumber(std::string& out, double x);
void FormatFixedNumber(std::string& out, double x);

/// One channel's lines. A triggered frame's lines end in CR LF, a recording's in LF alone.
[[nodiscard]] bool SaveChannelText(const ExportSource& source, const std::filesystem::path& path, TextLayout layout,
                                   int channel, RowProgress* progress);
/// A line per sample with every channel, exportable or not; lines end in LF.
[[nodiscard]] bool SaveAllChannelsText(const ExportSource& source, const std::filesystem::path& path, TextLayout layout,
                                       RowProgress* progress);

/// The CSV file of QuickSave and the reports: kMicrovoltCsvHeader, then a row of microvolts for each sample.
[[nodiscard]] bool WriteMicrovoltCsv(const ExportSource& source, const std::filesystem::path& path);

/// "CH%d = [v, v, ...];" CR LF for each of `channels`, in volts.
[[nodiscard]] bool SaveMatlab(const ExportSource& source, const std::filesystem::path& path,
                              std::span<const int> channels);

inline constexpr std::size_t kWavHeaderSize = 46;
/// The 8-bit PCM header for `frames` frames of `channelCount` bytes.
std::string WavHeader(int channelCount, std::int64_t sampleRate, std::uint32_t frames);
/// 128 stands for code 0; a sixteenth of the code is saturated to the byte.
std::uint8_t WavByte(std::int16_t code);
/// One frame per sample, a byte of each of `channels` in ascending order. False for a record too long for the format.
[[nodiscard]] bool SaveWav(const ExportSource& source, const std::filesystem::path& path,
                           std::span<const int> channels);

/// The image format that a file name asks for by its extension, whatever its case: PNG, BMP, GIF or TIFF, and JPEG
/// for anything else, ".tif" included.
std::string_view ImageMimeType(const std::filesystem::path& path);

/// The header line that names the spectrum's scale ("iFFTType").
std::string_view SpectrumCsvHeader(int fftType);
/// `magnitudes` holds two entries for each bin, as the FFT engine leaves them; `sampleRate` is that of the record.
[[nodiscard]] bool WriteSpectrumCsv(const std::filesystem::path& path, int fftType, std::int64_t sampleRate,
                                    std::span<const double> magnitudes);
/// The frequency of a line of that file, in millihertz: half a bin per line.
std::int64_t SpectrumLineMillihertz(std::int64_t line, std::int64_t sampleRate, std::int64_t lineCount);

} // namespace kiv
