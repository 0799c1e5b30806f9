#include "report/wo_word.h"

#include "base/encoding.h"
#include "base/file.h"
#include "base/format.h"
#include "base/local_time.h"
#include "report/automation_guard.h"

namespace kiv
{
namespace
{

using win::Variant;

// Word's object model, bound by its published dispatch identifiers.
namespace dispid
{
constexpr DISPID kVisible = 0x17;
constexpr DISPID kNormalTemplate = 0x8;
constexpr DISPID kTemplateSaved = 0x5;
constexpr DISPID kDocuments = 0x6;
constexpr DISPID kDocumentsAdd = 0xE;
constexpr DISPID kDocumentsOpen = 0xF;
constexpr DISPID kSaveAs = 0x66;
constexpr DISPID kPageSetup = 0x44D;
constexpr DISPID kPageWidth = 0x69;
constexpr DISPID kPageHeight = 0x6A;
constexpr DISPID kLeftMargin = 0x66;
constexpr DISPID kRightMargin = 0x67;
constexpr DISPID kTopMargin = 0x64;
constexpr DISPID kBottomMargin = 0x65;
constexpr DISPID kSelection = 0x5;
constexpr DISPID kFont = 0x5;
constexpr DISPID kFontName = 0x8E;
constexpr DISPID kFontSize = 0x8D;
constexpr DISPID kFontColor = 0x9F;
constexpr DISPID kUnderline = 0x8C;
constexpr DISPID kBold = 0x82;
constexpr DISPID kItalic = 0x83;
constexpr DISPID kParagraphs = 0x3B;
constexpr DISPID kAlignment = 0x65;
constexpr DISPID kLineSpacingRule = 0x6E;
constexpr DISPID kLineSpacing = 0x6D;
constexpr DISPID kTypeText = 0x1FB;
constexpr DISPID kInlineShapes = 0x19B;
constexpr DISPID kAddPicture = 0x64;
constexpr DISPID kPaste = 0x79;
constexpr DISPID kGoTo = 0xAD;
constexpr DISPID kRange = 0x190;
constexpr DISPID kTables = 0x6;
constexpr DISPID kTablesAdd = 0xC8;
constexpr DISPID kBorders = 0x44C;
constexpr DISPID kEnable = 0x2;
constexpr DISPID kCell = 0x11;
constexpr DISPID kSelect = 0xFFFF;
constexpr DISPID kShading = 0x69;
constexpr DISPID kBackgroundPatternColor = 0x5;
constexpr DISPID kColumns = 0x64;
constexpr DISPID kItem = 0x0;
constexpr DISPID kSetWidth = 0xC9;
constexpr DISPID kSave = 0x6C;
constexpr DISPID kQuit = 0x451;
} // namespace dispid

constexpr short kGoToLine = 3;
constexpr short kGoToLast = -1;
constexpr long kLightYellow = 0x99FFFF;

constexpr std::string_view kTitleFont = "Book Antiqua";
constexpr std::string_view kBodyFont = "Times New Roman";
constexpr int kTitlePoints = 24;
constexpr int kBodyPoints = 12;

/// Word has a current folder of its own, so every name it gets is absolute.
Variant FileName(const std::filesystem::path& path)
{
    return Variant(PathToUtf8(std::filesystem::absolute(path)));
}

std::string DateLine()
{
    return FormatLocalTime(SecondsNow(), "%d-%b-%Y  %H:%M:%S   \n");
}

} // namespace

WoWord::~WoWord()
{
    QuitWord();
}

template <class Document, class Then>
bool WoWord::StartWith(Document&& document, Then&& then)
{
    m_application = win::DispatchObject::Create(L"Word.Application");
    if (!m_application)
    {
        m_status = Status::NotStarted;
        return false;
    }
    const bool started = Guarded([&] {
        m_application.PutProperty(dispid::kVisible, Variant::Bool(false));
        m_application.GetObject(dispid::kNormalTemplate).PutProperty(dispid::kTemplateSaved, Variant::Bool(false));
        m_documents = m_application.GetObject(dispid::kDocuments);
        document();
        m_application.PutProperty(dispid::kVisible, Variant::Bool(false));
        then();
    });
    if (!started)
    {
        QuitWord();
        return false;
    }
    return SetMargins(m_document);
}

bool WoWord::Create(const std::filesystem::path& path)
{
    m_status = Status::None;
    if (m_application)
    {
        m_status = Status::AlreadyRunning;
        return false;
    }
    if (PathExists(path))
    {
        m_status = Status::FileExists;
        return false;
    }
    const Variant missing = Variant::Missing();
    return StartWith(
        [&] { m_document = m_documents.CallForObject(dispid::kDocumentsAdd, {missing, missing, missing, missing}); },
        // Saved at once under the report's name, which Close saves again.
        [&] {
            m_document.Call(dispid::kSaveAs, {FileName(path), missing, missing, missing, missing, missing, missing,
                                              missing, missing, missing, missing});
        });
}

bool WoWord::Open(const std::filesystem::path& path)
{
    m_status = Status::None;
    if (m_application)
    {
        m_status = Status::AlreadyRunning;
        return false;
    }
    if (!PathExists(path))
    {
        m_status = Status::FileMissing;
        return false;
    }
    const Variant missing = Variant::Missing();
    return StartWith(
        [&] {
            m_document = m_documents.CallForObject(dispid::kDocumentsOpen,
                                                   {FileName(path), missing, missing, missing, missing, missing,
                                                    missing, missing, missing, missing, missing, missing});
        },
        [] {});
}

bool WoWord::SetMargins(const win::DispatchObject& document)
{
    if (!document)
        return false;
    return Guarded([&] {
        const win::DispatchObject pageSetup = document.GetObject(dispid::kPageSetup);
        const float width = pageSetup.GetProperty(dispid::kPageWidth).AsFloat();
        const float height = pageSetup.GetProperty(dispid::kPageHeight).AsFloat();
        pageSetup.PutProperty(dispid::kLeftMargin, Variant::Float(width / 20));
        pageSetup.PutProperty(dispid::kRightMargin, Variant::Float(width / 20));
        pageSetup.PutProperty(dispid::kTopMargin, Variant::Float(height / 40));
        pageSetup.PutProperty(dispid::kBottomMargin, Variant::Float(height / 40));
        m_pageWidth = width;
        m_pageHeight = height;
        m_usableWidth = width * 18 / 20;
        m_usableHeight = height * 38 / 40;
    });
}

bool WoWord::SetVisible(bool visible)
{
    if (!m_application)
    {
        m_status = Status::NotRunning;
        return false;
    }
    return Guarded([&] { m_application.PutProperty(dispid::kVisible, Variant::Bool(visible)); });
}

void WoWord::ApplyParagraph(const win::DispatchObject& selection, std::uint32_t paragraphFlags)
{
    const win::DispatchObject paragraphs = selection.GetObject(dispid::kParagraphs);
    paragraphs.PutProperty(dispid::kAlignment, Variant::Long(static_cast<long>(paragraphFlags & 3)));
    const long rule = static_cast<long>(paragraphFlags >> 2 & 0xF);
    paragraphs.PutProperty(dispid::kLineSpacingRule, Variant::Long(rule));
    if (rule != 0)
        paragraphs.PutProperty(dispid::kLineSpacing, Variant::Float(static_cast<float>(paragraphFlags >> 6 & 0xFFFF)));
}

bool WoWord::WriteText(std::string_view text, std::string_view font, std::uint32_t fontFlags,
                       std::uint32_t paragraphFlags, long colour)
{
    if (!m_application)
    {
        m_status = Status::NotRunning;
        return false;
    }
    return Guarded([&] {
        m_application.PutProperty(dispid::kVisible, Variant::Bool(false));
        const win::DispatchObject selection = m_application.GetObject(dispid::kSelection);
        const win::DispatchObject fontObject = selection.GetObject(dispid::kFont);
        fontObject.PutProperty(dispid::kFontName, Variant(font));
        fontObject.PutProperty(dispid::kFontSize, Variant::Float(static_cast<float>(fontFlags >> 4 & 0xFFFF)));
        fontObject.PutProperty(dispid::kFontColor, Variant::Long(colour));
        fontObject.PutProperty(dispid::kUnderline, Variant::Long(static_cast<long>(fontFlags & 3)));
        fontObject.PutProperty(dispid::kBold, Variant::Long((fontFlags & 4) != 0 ? 1 : 0));
        fontObject.PutProperty(dispid::kItalic, Variant::Long((fontFlags & 8) != 0 ? 1 : 0));
        ApplyParagraph(selection, paragraphFlags);
        selection.Call(dispid::kTypeText, {Variant(text)});
    });
}

bool WoWord::InsertPicture(PictureKind kind, const std::filesystem::path& file, std::uint32_t paragraphFlags)
{
    if (!m_application)
    {
        m_status = Status::NotRunning;
        return false;
    }
    bool inserted = false;
    const bool called = Guarded([&] {
        const win::DispatchObject selection = m_application.GetObject(dispid::kSelection);
        ApplyParagraph(selection, paragraphFlags);
        const Variant missing = Variant::Missing();
        if (kind == PictureKind::File)
        {
            selection.GetObject(dispid::kInlineShapes)
                .CallForObject(dispid::kAddPicture, {FileName(file), missing, missing, missing});
            inserted = true;
        }
        else if (kind == PictureKind::Clipboard)
        {
            selection.Call(dispid::kPaste);
            inserted = true;
        }
    });
    return called && inserted;
}

void WoWord::GoToEnd(const win::DispatchObject& selection)
{
    const Variant missing = Variant::Missing();
    selection.Call(dispid::kGoTo, {Variant::Short(kGoToLine), Variant::Short(kGoToLast), missing, missing});
}

bool WoWord::WriteReport(std::string_view title, const std::vector<std::string>& texts, PictureKind kind,
                         const std::filesystem::path& picture)
{
    m_status = Status::None;
    if (!m_application)
    {
        m_status = Status::NotRunning;
        return false;
    }
    const std::string date = DateLine();
    const std::uint32_t plain = WordFont::Flags(kBodyPoints);
    const std::uint32_t centred = WordParagraph::Flags(WordParagraph::Centre);
    const std::uint32_t left = WordParagraph::Flags(WordParagraph::Left);
    return Guarded([&] {
        m_application.PutProperty(dispid::kVisible, Variant::Bool(false));
        const win::DispatchObject selection = m_application.GetObject(dispid::kSelection);
        const win::DispatchObject tables = m_document.GetObject(dispid::kTables);
        const Variant missing = Variant::Missing();

        GoToEnd(selection);
        WriteText(std::string(title) + "\n", kTitleFont,
                  WordFont::Flags(kTitlePoints, true, false, WordFont::kDoubleUnderline), centred);
        WriteText(date, kTitleFont, plain, WordParagraph::Flags(WordParagraph::Right));

        const win::DispatchObject frame =
            tables.CallForObject(dispid::kTablesAdd, {Variant::Dispatch(selection.GetObject(dispid::kRange).Get()),
                                                      Variant::Long(1), Variant::Long(1), missing, missing});
        frame.GetObject(dispid::kBorders).PutProperty(dispid::kEnable, Variant::Long(1));
        const win::DispatchObject cell = frame.CallForObject(dispid::kCell, {Variant::Long(1), Variant::Long(1)});
        cell.Call(dispid::kSelect);
        cell.GetObject(dispid::kShading).PutProperty(dispid::kBackgroundPatternColor, Variant::Long(kLightYellow));

        WriteText("\n", kBodyFont, plain, centred);
        InsertPicture(kind, picture, centred);
        WriteText("\n", kBodyFont, plain, centred);

        GoToEnd(selection);
        WriteText("\n", kBodyFont, plain, centred);

        const win::DispatchObject settings =
            tables.CallForObject(dispid::kTablesAdd, {Variant::Dispatch(selection.GetObject(dispid::kRange).Get()),
                                                      Variant::Long(1), Variant::Long(3), missing, missing});
        for (long column = 1; column <= 3; ++column)
            settings.GetObject(dispid::kColumns)
                .CallForObject(dispid::kItem, {Variant::Long(column)})
                .Call(dispid::kSetWidth, {Variant::Float(m_usableWidth / 3), Variant::Long(0)});

        for (std::size_t i = 0; i < texts.size() && i < 3; ++i)
        {
            settings.CallForObject(dispid::kCell, {Variant::Long(1), Variant::Long(static_cast<long>(i) + 1)})
                .Call(dispid::kSelect);
            const std::string heading = i == 0 ? std::string("Common Setting:\n") : Format("CH%d Information:\n", i);
            WriteText(heading, kBodyFont, WordFont::Flags(kBodyPoints, true, true), left);
            WriteText(texts[i], kBodyFont, plain, left);
        }
    });
}

bool WoWord::Close()
{
    m_status = Status::None;
    if (!m_application)
    {
        m_status = Status::NotRunning;
        return false;
    }
    const bool saved = Guarded([&] { m_document.Call(dispid::kSave); });
    QuitWord();
    return saved;
}

void WoWord::QuitWord()
{
    m_document.Release();
    m_documents.Release();
    if (m_application)
        Guarded([&] { m_application.Call(dispid::kQuit, {Variant::Short(0), Variant::Short(0), Variant::Short(0)}); });
    m_application.Release();
}

} // namespace kiv
