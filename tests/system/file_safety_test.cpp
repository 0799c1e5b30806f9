// What only Windows can show about saving: names outside the code page, locks and the read-only attribute.
#include "base/encoding.h"
#include "base/file.h"
#include "instrument/file_key.h"
#include "system/harness/harness.h"

#include <thread>

namespace kiv::test
{
namespace
{

namespace fs = std::filesystem;

win::Handle LockAgainstOthers(const fs::path& file)
{
    return win::OwnFile(CreateFileW(file.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
}

TEST(FileSafety, ReplacesOnlyWhatIsNeitherLockedNorReadOnly)
{
    const Installation installation;
    const fs::path documents = installation.DocumentsFolder() / PathFromUtf8("文件");
    const fs::path file = documents / L"波形.ybr";
    const std::string_view keyPath = "SOFTWARE\\波形";
    CWoFileKey key(documents);
    ASSERT_EQ(key.Create(keyPath), KeyState::Created);
    key.SetDWORDValue("a", 1);
    ASSERT_TRUE(key.Close());
    {
        const win::Handle lock = LockAgainstOthers(file);
        ASSERT_TRUE(lock);
        EXPECT_EQ(key.Create(keyPath), KeyState::Unusable);
        EXPECT_FALSE(WriteWholeFile(file, "new"));
    }
    SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_READONLY);
    EXPECT_FALSE(WriteWholeFile(file, "new"));
    SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_NORMAL);

    EXPECT_EQ(ReadWholeText(file), "[a]\r\n1;\r\n");
    EXPECT_EQ(std::distance(fs::directory_iterator(documents), {}), 1);
}

// A viewer, an indexer or a virus scanner that reads the file holds it open for a moment without letting it be
// replaced; the save waits for it rather than failing.
TEST(FileSafety, ReplacesAFileThatAReaderHoldsForAMoment)
{
    const Installation installation;
    const fs::path file = installation.DocumentsFolder() / "held.csv";
    ASSERT_TRUE(WriteWholeFile(file, "old"));
    win::Handle reader = win::OwnFile(CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                                  nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(reader);
    std::jthread letGo([&] {
        Sleep(300);
        reader.Reset();
    });
    EXPECT_TRUE(WriteWholeFile(file, "new"));
    letGo.join();
    EXPECT_EQ(ReadWholeText(file), "new");
    EXPECT_EQ(std::distance(fs::directory_iterator(installation.DocumentsFolder()), {}), 1) << "nothing left beside";
}

} // namespace
} // namespace kiv::test
