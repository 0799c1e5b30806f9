// Loads a binary waveform file (".kiv") and shows its frame as if a stopped instrument had just captured it.
#pragma once

#include "files/core/capture_pause.h"
#include "files/core/waveform/kiv_file.h"

namespace kiv
{

/// For the user-interface thread. Acquisition brings the live units back when the user presses Run.
class WaveformReview
{
public:
    WaveformReview(const FileLinks& links, CapturePause& pause) : m_links(links), m_pause(pause) {}

    /// Reads the file named by `m_strImportPath`, or asks for one. A file that is refused is reported and changes
    /// nothing. Does nothing in roll mode.
    void LoadKivFile();
    /// UM_REVIEW_FILE.
    void OnReviewFile();

private:
    void Show(KivFile& file);

    FileLinks m_links;
    CapturePause& m_pause;
    std::optional<KivFile> m_waiting; ///< read and checked, while the capture comes to a stop
};

} // namespace kiv
