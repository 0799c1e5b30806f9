#include "instrument/file_key.h"

#include "base/file.h"
#include "unit/support/folders.h"
#include "unit/support/full_disk.h"

#include <gtest/gtest.h>

#include <numeric>

namespace kiv
{
namespace
{

class FileKeyTest : public testing::Test
{
protected:
    void OpenWith(std::string_view text)
    {
        ASSERT_TRUE(WriteWholeFile(file, text));
        ASSERT_EQ(key.Create(kKey), KeyState::Opened);
    }

    static constexpr std::string_view kKey = "software\\Key";
    test::ScratchFolder documents;
    std::filesystem::path file = documents / "Key.ybr";
    CWoFileKey key{documents.Path()};
};

TEST_F(FileKeyTest, MapsKeysToFilesBelowTheDocumentsFolder)
{
    EXPECT_EQ(key.Create(kEnvironmentKey), KeyState::Created);
    EXPECT_EQ(ReadWholeText(documents / "Morvik/KIV/Environment.ybr"), "");
    EXPECT_EQ(key.Create(kEnvironmentKey), KeyState::Opened);
    for (const char* bad : {"SOFTWARE", "SYSTEM\\Key", "SOFTWARE\\..\\Key", "SOFTWARE\\/Key"})
        EXPECT_EQ(key.Create(bad), KeyState::Unusable) << bad;
    EXPECT_EQ(key.QueryDWORDValue("any", 7), 7);
    EXPECT_FALSE(key.Close());
}

TEST_F(FileKeyTest, ReplacesRecordsInPlaceAndAppendsNewOnes)
{
    OpenWith("[iMeasureTag]\r\n1;\r\n[iMeasure]\r\n2;\r\n[last]\r\n 3x");
    EXPECT_EQ(key.QueryDWORDValue("last", 0), 3);
    EXPECT_FALSE(key.HasValue("imeasure"));
    key.SetQWORDValue("iMeasure", -50'000'000'000);
    key.SetBinaryValue("X", Bytes{0x0A, 0xFF});
    EXPECT_TRUE(key.Close());
    EXPECT_EQ(ReadWholeText(file),
              "[iMeasureTag]\r\n1;\r\n[iMeasure]\r\n-50000000000;\r\n[last]\r\n 3x\r\n[X]\r\n0A FF ;\r\n");
}

TEST_F(FileKeyTest, BinaryValuesHaveSixteenBytesALine)
{
    std::array<std::uint8_t, 32> bytes;
    std::iota(bytes.begin(), bytes.end(), 0);
    key.Create(kKey);
    key.SetRecord("B", bytes);
    key.Create(kKey);
    EXPECT_EQ(ReadWholeText(file), "[B]\r\n00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F \r\n"
                                   "10 11 12 13 14 15 16 17 18 19 1A 1B 1C 1D 1E 1F ;\r\n");
    Bytes read(48);
    EXPECT_FALSE(key.QueryBinaryValue("B", read));
    EXPECT_EQ(read[31], 31);
    EXPECT_TRUE(key.QueryBinaryValue("B", std::span(read).first(17)));
}

TEST_F(FileKeyTest, TextsMayHoldBracketsAndSemicolons)
{
    for (const char* text : {"C:\\a;b [1]\\é.exe", "[next]", " x; ", ";", ""})
    {
        key.Create(kKey);
        EXPECT_TRUE(key.SetStringValue("text", text));
        EXPECT_FALSE(key.SetStringValue("text", "x;\r\n[next]\r\n9"));
        key.SetDWORDValue("next", 5);
        key.Create(kKey);
        EXPECT_EQ(key.QueryStringValue("text", "default"), text);
        EXPECT_EQ(key.QueryDWORDValue("next", 0), 5);
    }
}

TEST_F(FileKeyTest, ReadsHandEditedFiles)
{
    OpenWith("\xEF\xBB\xBF[a]1;\n\n [b]\n2\n[c]\n[d]\ntext; \nremark\n");
    EXPECT_EQ(key.QueryDWORDValue("a", 0), 1);
    EXPECT_EQ(key.QueryDWORDValue("b", 0), 2);
    EXPECT_EQ(key.QueryStringValue("d"), "text");
}

TEST_F(FileKeyTest, KeepsWhatAnotherKeyStoredMeanwhile)
{
    key.Create(kKey);
    key.SetDWORDValue("mine", 1);
    ASSERT_TRUE(WriteWholeFile(file, "[theirs]\r\n2;\r\n"));
    key.Close();
    EXPECT_EQ(ReadWholeText(file), "[theirs]\r\n2;\r\n[mine]\r\n1;\r\n");
}

TEST_F(FileKeyTest, KeepsOldFileWhenDiskIsFull)
{
    OpenWith("[a]\r\n1;\r\n");
    key.SetDWORDValue("a", 2);
    const bool saved = (test::FullDisk(4), key.Close());
    EXPECT_FALSE(saved);
    EXPECT_EQ(ReadWholeText(file), "[a]\r\n1;\r\n");
}

} // namespace
} // namespace kiv
