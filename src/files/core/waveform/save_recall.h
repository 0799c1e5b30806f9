// What the Save/Recall dialog does with the QuickSave folder and the reference slots, apart from its window.
#pragma once

#include "files/core/capture_pause.h"
#include "files/core/waveform/wave_text.h"
#include "instrument/wo_sys.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kiv
{

/// Names of the form "CH<n>_" and a time, as QuickSave and the dialog give their files.
[[nodiscard]] bool IsQuickSaveName(std::string_view name);
/// Negative when `a` comes first: by time, then by channel. Other names are equal to everything.
[[nodiscard]] int CompareQuickSaveNames(std::string_view a, std::string_view b);
/// "CH<n>_YYYY-MM-DD_hh-mm-ss..." as "YYYY/MM/DD\nhh:mm:ss"; nothing for a name of another form.
[[nodiscard]] std::optional<std::string> ReferenceLabelOf(std::string_view name);
/// The label of a slot loaded from a file of that time, in seconds since 1970.
[[nodiscard]] std::string ReferenceLabelOf(std::int64_t seconds);
/// The label of an empty slot (0..3) in the language.
[[nodiscard]] std::string EmptyReferenceLabel(int slot, Language language = woSys::CurrentLanguage());

/// The dialog's texts that are not message boxes, in the language.
struct SaveRecallTexts
{
    std::string_view caption;
    std::string_view range;
    std::string_view all;
    std::string_view screen;
    std::string_view cursors;
};
[[nodiscard]] const SaveRecallTexts& SaveRecallTextsOf(Language language = woSys::CurrentLanguage());

/// For the user-interface thread.
class SaveRecall
{
public:
    SaveRecall(const FileLinks& links, CapturePause& pause) : m_links(links), m_pause(pause) {}

    /// The QuickSave folder, made when it is missing.
    [[nodiscard]] std::filesystem::path Folder() const;
    /// The waveform text files in it, in the order of CompareQuickSaveNames.
    [[nodiscard]] std::vector<std::string> ListFiles() const;

    /// The first channel after `channel` among those present.
    [[nodiscard]] int NextChannel(int channel) const;

    struct SaveOutcome
    {
        WaveSaveResult result;
        std::string name; ///< of the file, when it was saved
    };
    /// Stops the capture first: nothing while it has not yet stopped, and the caller asks again. Afterwards the
    /// capture runs again if it ran before.
    [[nodiscard]] std::optional<SaveOutcome> QuickSave(int channel, WaveRange range);

    /// Loads the named file of the folder into the slot, and tells the user why when that fails.
    bool LoadReference(int slot, std::string_view name);
    void ClearReference(int slot);
    /// Deletes the named files of the folder; false, after the error beep, for one that is not there.
    bool RemoveFile(std::string_view name);

private:
    FileLinks m_links;
    CapturePause& m_pause;
    bool m_pausing = false;
};

} // namespace kiv
