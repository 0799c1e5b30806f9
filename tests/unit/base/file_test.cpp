#include "base/encoding.h"
#include "base/file.h"
#include "base/format.h"
#include "unit/support/folders.h"
#include "unit/support/full_disk.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <vector>

#include <unistd.h>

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

// What a killed save of another run left, beside the user's files that only look alike, a save of this run that
// another thread may still be writing and one of a run that is still going (it may be about to rename it).
TEST_F(FileReplacementTest, RemovesWhatKilledSavesLeftAndNothingElse)
{
    const std::string ours = Format("~kiv%X-7.tmp", getpid());
    const std::string running = Format("~kiv%X-2.tmp", getppid());
    const fs::path subfolder = folder / "Environment";
    fs::create_directory(subfolder);
    const std::vector<std::string> stale = {"~kiv7FFFFFF0-0.tmp", "~kivFFFFFFFF-1C.tmp"}; // no process has these
    const std::vector<std::string> foreign = {"~1A2B-0.tmp", "~kivzz-1.tmp", "~kiv12-.tmp", "~kiv12-3.tmp.txt",
                                              "notes.tmp"};
    for (const fs::path& where : {folder.Path(), subfolder})
    {
        for (const std::vector<std::string>* names : {&stale, &foreign})
        {
            for (const std::string& name : *names)
                std::ofstream(where / name) << "left"; // not through a replacement, which would tidy up
        }
        std::ofstream(where / ours) << "being written";
        std::ofstream(where / running) << "written by another run";
    }
    const auto names = [](const fs::path& where) {
        std::set<std::string> found;
        for (const auto& entry : fs::directory_iterator(where))
            found.insert(entry.path().filename().string());
        return found;
    };
    std::set<std::string> kept(foreign.begin(), foreign.end());
    kept.insert(ours);
    kept.insert(running);

    ASSERT_TRUE(WriteWholeFile(subfolder / "Demo.ybr", "new"));
    kept.insert("Demo.ybr");
    EXPECT_EQ(names(subfolder), kept) << "before a replacement in the folder";
    kept.erase("Demo.ybr");
    EXPECT_TRUE(names(folder.Path()).contains(stale[0])) << "only in the target's folder";

    std::ofstream(subfolder / stale[0]) << "left";
    RemoveStaleReplacements(folder.Path(), FolderDepth::WithSubfolders);
    kept.insert(target.filename().string());
    kept.insert("Environment");
    EXPECT_EQ(names(folder.Path()), kept) << "at the start, in the whole settings folder";
    EXPECT_FALSE(fs::exists(subfolder / stale[0]));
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
