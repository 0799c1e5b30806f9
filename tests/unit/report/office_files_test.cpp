#include "base/file.h"
#include "report/core/office_files.h"
#include "unit/support/folders.h"

#include <gmock/gmock.h>

namespace kiv::test
{
namespace
{

TEST(OfficeFiles, SiblingKeepsTheExtensionAndLeavesNothingBehind)
{
    ScratchFolder folder;
    const auto sibling = UnusedSiblingName(folder / "report.xlsx");
    EXPECT_EQ(sibling.parent_path(), folder.Path());
    EXPECT_EQ(sibling.extension(), ".xlsx");
    EXPECT_FALSE(PathExists(sibling));
    EXPECT_TRUE(std::filesystem::is_empty(folder.Path()));
}

TEST(OfficeFiles, ReplacingMovesTheWrittenFileOverTheTarget)
{
    ScratchFolder folder;
    ASSERT_TRUE(WriteWholeFile(folder / "t.doc", std::string_view("old")));
    ASSERT_TRUE(WriteWholeFile(folder / "w.doc", std::string_view("new")));
    EXPECT_TRUE(ReplaceWithWritten(folder / "w.doc", folder / "t.doc"));
    EXPECT_EQ(ReadWholeText(folder / "t.doc"), "new");
    EXPECT_FALSE(PathExists(folder / "w.doc"));
    EXPECT_FALSE(ReplaceWithWritten(folder / "missing.doc", folder / "t.doc"));
    EXPECT_EQ(ReadWholeText(folder / "t.doc"), "new");
}

TEST(OfficeFiles, NoNameInAFolderThatCannotBeWritten)
{
    EXPECT_TRUE(UnusedNameIn("/nonexistent/folder", ".csv").empty());
}

} // namespace
} // namespace kiv::test
