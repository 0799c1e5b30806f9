// The face of the file operations. The formats themselves are described in docs/file-formats.md.
#pragma once

#include "files/core/export/exports.h"
#include "files/core/setup/setups.h"
#include "files/core/waveform/quick_save.h"
#include "files/core/waveform/review.h"

namespace kiv
{

struct Files
{
    explicit Files(const FileLinks& fileLinks) : links(fileLinks) {}

    const FileLinks links;
    CapturePause pause{links}; ///< shared with printing and the reports, so that overlapping stops resume once
    Setups setups{links};
    Exports exports{links, pause};
    WaveformReview review{links, pause};
    QuickSaver quickSaver{links};
};

} // namespace kiv
