// The parts of the Office wrappers that no report calls, tried in this process against the stand-in for Office.
#include "base/encoding.h"
#include "base/file.h"
#include "base/format.h"
#include "report/wo_excel.h"
#include "report/wo_word.h"
#include "system/harness/fake_office.h"
#include "system/harness/harness.h"
#include "win/com.h"

namespace kiv::test
{
namespace
{

namespace fs = std::filesystem;

/// The calls since the last look, so that each step is checked on its own.
class CallLog
{
public:
    explicit CallLog(const FakeOffice& office) : m_office(office) {}

    std::vector<std::string> New()
    {
        std::vector<std::string> calls = m_office.Calls();
        std::vector<std::string> fresh(calls.begin() + static_cast<std::ptrdiff_t>(std::min(m_seen, calls.size())),
                                       calls.end());
        m_seen = calls.size();
        // Releases come in the order the objects die, which is no business of the wrappers'.
        std::erase_if(fresh, [](const std::string& line) { return line.find(" released ") != std::string::npos; });
        return fresh;
    }

private:
    const FakeOffice& m_office;
    std::size_t m_seen = 0;
};

std::string Quoted(const fs::path& path)
{
    return '"' + PathToUtf8(fs::absolute(path)) + '"';
}

TEST(OfficeWrappers, ExcelCreatesAWorkbookInEachFormatAndWritesFormattedCells)
{
    const Installation installation;
    const FakeOffice office(installation, {"Excel"});
    const win::Ole ole;
    CallLog log(office);
    WoExcel excel;
    EXPECT_EQ(excel.Version(), 16);
    log.New();

    // Comma-separated, space-aligned, a web page, and Excel's own format.
    const std::pair<int, std::string> formats[] = {{1, "6"}, {2, "36"}, {3, "44"}, {0, "missing"}};
    for (const auto& [mode, format] : formats)
    {
        const fs::path book = installation.DocumentsFolder() / Format("book%d.x", mode);
        ASSERT_TRUE(excel.CreateWorkbook(book, mode)) << mode;
        const std::vector<std::string> calls = log.New();
        ASSERT_GE(calls.size(), 5u) << mode;
        EXPECT_TRUE(calls[calls.size() - 4].ends_with(" call 0xB5 missing")) << calls[calls.size() - 4];
        EXPECT_TRUE(calls[calls.size() - 3].ends_with(
            Format(" call 0x11C %s %s missing missing missing missing 0 missing missing missing missing", Quoted(book),
                   format)))
            << calls[calls.size() - 3];
        EXPECT_TRUE(calls[calls.size() - 2].ends_with(" get 0x1E5"));
        EXPECT_TRUE(calls.back().ends_with(" get 0xAA 1"));
        EXPECT_TRUE(PathExists(book));

        // The cell of the sheet just made, in a font of its own, then a value alone.
        ASSERT_TRUE(excel.WriteCell("B2", "1.25 V", "Arial", 14, 0x0000FF));
        const std::vector<std::string> cell = log.New();
        ASSERT_EQ(cell.size(), 6u);
        EXPECT_TRUE(cell[0].ends_with(" get 0xC5 \"B2\""));
        EXPECT_TRUE(cell[1].ends_with(" get 0x92"));
        EXPECT_TRUE(cell[2].ends_with(" put 0x6E \"Arial\""));
        EXPECT_TRUE(cell[3].ends_with(" put 0x68 14"));
        EXPECT_TRUE(cell[4].ends_with(" put 0x63 255"));
        EXPECT_TRUE(cell[5].ends_with(" put 0x56C \"1.25 V\""));
        ASSERT_TRUE(excel.WriteCell("C3", "2", {}, 0, 0));
        EXPECT_EQ(log.New().size(), 2u) << "no font without a name";
        ASSERT_TRUE(excel.Quit());
        const std::vector<std::string> quit = log.New();
        ASSERT_EQ(quit.size(), 3u);
        EXPECT_TRUE(quit[0].ends_with(" call 0x115 1 missing 0")) << "closed with its changes";
        EXPECT_TRUE(quit[1].ends_with(" call 0x115"));
        EXPECT_TRUE(quit[2].ends_with(" call 0x12E"));
    }
    office.WaitUntilAllReleased("Excel");

    // An existing name is refused before Excel starts; without a sheet no cell is written.
    EXPECT_FALSE(excel.CreateWorkbook(installation.DocumentsFolder() / "book1.x", 1));
    EXPECT_EQ(excel.GetStatus(), WoExcel::Status::WorkbookExists);
    EXPECT_FALSE(excel.WriteCell("A1", "x", {}, 0, 0));
    EXPECT_TRUE(excel.Quit());
    EXPECT_TRUE(log.New().empty());
}

TEST(OfficeWrappers, WordOpensAnExistingDocumentAndGoesOnWritingInIt)
{
    const Installation installation;
    const FakeOffice office(installation, {"Word"});
    const win::Ole ole;
    const fs::path document = installation.DocumentsFolder() / "notes.doc";
    ASSERT_TRUE(WriteWholeFile(document, std::string_view("earlier\r\n")));
    CallLog log(office);

    WoWord word;
    EXPECT_FALSE(word.Open(installation.DocumentsFolder() / "missing.doc"));
    EXPECT_EQ(word.GetStatus(), WoWord::Status::FileMissing);
    EXPECT_TRUE(log.New().empty()) << "Word is not started for a missing file";

    ASSERT_TRUE(word.Open(document));
    const std::vector<std::string> calls = log.New();
    ASSERT_GE(calls.size(), 12u);
    EXPECT_EQ(calls[0], "Word started");
    EXPECT_EQ(calls[1], "Word 1 put 0x17 false");
    const auto opened =
        std::ranges::find_if(calls, [](const std::string& line) { return line.find(" 0xF ") != std::string::npos; });
    ASSERT_NE(opened, calls.end());
    EXPECT_TRUE(
        opened->ends_with(" call 0xF " + Quoted(document) +
                          " missing missing missing missing missing missing missing missing missing missing missing"));
    EXPECT_TRUE(opened[1].ends_with(" put 0x17 false")) << "hidden again";
    // Narrow margins on the stand-in's A4 page.
    EXPECT_TRUE(calls.back().ends_with(" put 0x65 21.0475")) << calls.back();
    EXPECT_NEAR(word.UsableWidth(), 595.3f * 18 / 20, 0.01);

    EXPECT_FALSE(word.Open(document));
    EXPECT_EQ(word.GetStatus(), WoWord::Status::AlreadyRunning);
    ASSERT_TRUE(
        word.WriteText("added\n", "Times New Roman", WordFont::Flags(12), WordParagraph::Flags(WordParagraph::Left)));
    ASSERT_TRUE(word.Close());
    office.WaitUntilAllReleased("Word");
    EXPECT_EQ(office.CallsTo("Word", "call", 0x66).size(), 0u) << "saved under its own name, not saved as";
    EXPECT_EQ(office.CallsTo("Word", "call", 0x451).size(), 1u) << "Word is quit";
    EXPECT_EQ(ContentsOf(document), "earlier\r\nadded\n");
}

} // namespace
} // namespace kiv::test
