// Drives Word through automation for the Word report: one document with a title, the date, the screen picture and
// a table of settings.
#pragma once

#include "win/automation.h"

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

namespace kiv
{

/// Formatting packed as the report page passes it around.
struct WordFont
{
    static constexpr std::uint32_t Flags(int points, bool bold = false, bool italic = false, int underline = 0)
    {
        return static_cast<std::uint32_t>(underline & 3) | (bold ? 4u : 0u) | (italic ? 8u : 0u) |
               (static_cast<std::uint32_t>(points) & 0xFFFF) << 4;
    }
    static constexpr int kDoubleUnderline = 3;
};

struct WordParagraph
{
    enum Alignment : std::uint32_t
    {
        Left,
        Centre,
        Right,
        Justified,
    };
    /// `rule` 0 is single spacing; the others take `points`.
    static constexpr std::uint32_t Flags(Alignment alignment, int rule = 0, int points = 0)
    {
        return alignment | static_cast<std::uint32_t>(rule & 0xF) << 2 |
               (static_cast<std::uint32_t>(points) & 0xFFFF) << 6;
    }
};

/// For one thread that has started OLE. Every call that reaches Word shows its own failures and then gives false.
class WoWord
{
public:
    enum class Status
    {
        None,
        NotStarted,
        FileExists,
        NotRunning,
        AlreadyRunning,
        FileMissing, ///< the document to open is not there
    };

    enum class PictureKind
    {
        File,
        Clipboard,
        None,
    };

    WoWord() = default;
    /// Quits a Word that is still running, so that none stays hidden holding the file.
    virtual ~WoWord();
    WoWord(const WoWord&) = delete;
    WoWord& operator=(const WoWord&) = delete;

    Status GetStatus() const { return m_status; }

    /// Starts Word and saves a new document under `path` at once, with narrow margins.
    bool Create(const std::filesystem::path& path);
    /// Starts Word and opens the existing document `path` with narrow margins, to go on writing at its selection;
    /// Close saves it under its own name.
    bool Open(const std::filesystem::path& path);
    bool SetVisible(bool visible);
    /// Types `text` at the selection. `colour` is 0x00BBGGRR.
    bool WriteText(std::string_view text, std::string_view font, std::uint32_t fontFlags, std::uint32_t paragraphFlags,
                   long colour = 0);
    bool InsertPicture(PictureKind kind, const std::filesystem::path& file, std::uint32_t paragraphFlags);
    /// The whole page. Of `texts` the first is the common one, the next two are CH1 and CH2; more are not placed.
    bool WriteReport(std::string_view title, const std::vector<std::string>& texts, PictureKind kind,
                     const std::filesystem::path& picture);
    /// Saves the document and quits Word, which is quit even when saving fails. True when the document was saved.
    bool Close();
    static constexpr int GetFlags() { return 256; }

    float PageWidth() const { return m_pageWidth; }
    float UsableWidth() const { return m_usableWidth; }

private:
    /// Starts Word hidden, lets `document` make ours and `then` do what follows once Word is hidden again; false
    /// with Word quit again when any of it fails.
    template <class Document, class Then>
    bool StartWith(Document&& document, Then&& then);
    bool SetMargins(const win::DispatchObject& document);
    void ApplyParagraph(const win::DispatchObject& selection, std::uint32_t paragraphFlags);
    void GoToEnd(const win::DispatchObject& selection);
    void QuitWord();

    Status m_status = Status::None;
    win::DispatchObject m_application;
    win::DispatchObject m_document;
    win::DispatchObject m_documents;
    float m_pageWidth = 0;
    float m_usableWidth = 0;
    float m_pageHeight = 0;
    float m_usableHeight = 0;
};

} // namespace kiv
