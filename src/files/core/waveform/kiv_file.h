// The binary waveform file (".kiv"): one frame of every channel with the settings that belong to it.
#pragma once

#include "files/core/links.h"
#include "files/core/setup/setup_record.h"

#include <istream>

namespace kiv
{

inline constexpr FileKind kKivFileKind{"kiv", "KIV File(*.kiv)|*.kiv|"};

struct KivFile
{
    std::int32_t unitCount = 1;
    std::int32_t iHwBits = 8;
    SetupRecord setup;
    Cursors cursors;
    MeasList iMeasureTag{};
    MeasList iMeasure{};
    AcqParamBlock block; ///< its pointers lead into `buffers`
    SampleBuffers buffers;
};

/// Writes the frame in the sample buffers. Hold the drawing lock.
[[nodiscard]] bool WriteKivFile(const Instrument& instrument, const std::filesystem::path& path);

/// Saves the frame into the file that a remote command named, or else one that the user chooses, and tells the user
/// when that cannot be done. Only units with on-board calibration describe their frames fully enough, and only a
/// triggered frame lies in the buffers; a frame that the reader would refuse is not written.
void SaveKivFrame(const FileLinks& links);

/// Nothing when the file is foreign, cut short, inconsistent or too large for the memory. A setting that does not
/// concern the samples and is out of range takes its value from `current`.
[[nodiscard]] std::optional<KivFile> ReadKivFile(std::istream& file, const Instrument& current);

} // namespace kiv
