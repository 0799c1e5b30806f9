#include "base/encoding.h"
#include "base/file.h"
#include "unit/support/folders.h"
#include "unit/support/full_disk.h"

#include <gtest/gtest.h>

namespace kiv
{
namespace
{

namespace fs = std::filesystem;

class FileReplacementTest : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(WriteWholeFile(target, "old")); }

    void ExpectOnlyTheTargetWith(std::string_view content) const
    {
        EXPECT_EQ(ReadWholeText(target), content);
        EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), {}), 1);
    }

    test::ScratchFolder folder;
    fs::path target = folder.Path() / PathFromUtf8("波形.dat");
};

TEST_F(FileReplacementTest, ReplacesTheTargetOnlyOnCommit)
{
    FileReplacement file(target);
    file.Write("....body");
    file.WriteAt(0, BytesOf(std::uint32_t{0x64636261}));
    file.Write("!");
    EXPECT_EQ(ReadWholeText(target), "old");
    EXPECT_TRUE(file.Commit());
    ExpectOnlyTheTargetWith("abcdbody!");
}

TEST_F(FileReplacementTest, LeavesNothingBehindWhenAbandoned)
{
    FileReplacement(target).Write("new");
    ExpectOnlyTheTargetWith("old");
}

TEST_F(FileReplacementTest, KeepsOldFileWhenDiskIsFull)
{
    {
        const test::FullDisk full(10);
        EXPECT_FALSE(WriteWholeFile(target, std::string(100, 'x')));
    }
    ExpectOnlyTheTargetWith("old");
}

TEST_F(FileReplacementTest, KeepsReadOnlyFile)
{
    fs::permissions(target, fs::perms::owner_read);
    EXPECT_FALSE(WriteWholeFile(target, "new"));
    ExpectOnlyTheTargetWith("old");
}

TEST_F(FileReplacementTest, ReadingRefusesFoldersMissingAndOversizedFiles)
{
    EXPECT_FALSE(ReadWholeFile(folder.Path()));
    EXPECT_FALSE(ReadWholeFile(folder.Path() / "missing"));
    EXPECT_FALSE(ReadWholeFile(target, 2));
}

TEST(ByteReader, RemembersReadingPastTheEnd)
{
    const Bytes bytes{0xFE, 0xFF, 0x01};
    ByteReader reader(bytes);
    EXPECT_EQ(reader.Read<std::int16_t>(), -2);
    EXPECT_TRUE(reader.Ok());
    EXPECT_EQ(reader.Read<std::int16_t>(), 0);
    EXPECT_FALSE(reader.Ok());
}

} // namespace
} // namespace kiv
