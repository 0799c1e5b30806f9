// The four entry points.

#include "decoders/core/library.h"
#include "hwapi/decoder_protocols.h"

#include <gmock/gmock.h>

namespace kiv::decoders
{
namespace
{

// Ten samples for each bit: one UART character of 00, then idle.
std::vector<std::uint16_t> OneCharacter()
{
    std::vector<std::uint16_t> words(400, 1);
    std::fill_n(words.begin() + 100, 90, 0);
    return words;
}

DecodeResult UartInput(int recordLength)
{
    DecodeResult result;
    result.sampleRate = 96'000;
    result.recordLengthPlus1 = recordLength + 1;
    result.protocol = ProtocolWords::Of(UartProtocol{.format = DataFormat::Bin});
    return result;
}

TEST(Library, ReadsTheRecordAndNotTheRestOfTheBuffer)
{
    std::vector<std::uint16_t> words = OneCharacter();
    words.resize(2000, 0); // would be a second character
    const DecoderDll uart = LinkedEntryPoints(Bus::Uart);
    DecodeResult result = UartInput(401);
    ASSERT_EQ(uart.KivAnalysis(&result, words.data(), 2000), 3);
    EXPECT_EQ(result.BusName(), "UART");
    EXPECT_THAT(std::vector(result.positions, result.positions + 3), testing::ElementsAre(100, 100, 200));

    const std::int32_t field[] = {2, result.words[0], result.words[1]};
    char text[kFieldTextSize];
    uart.KivDataConv(reinterpret_cast<std::intptr_t>(field), text, kFieldTextSize, 1);
    EXPECT_STREQ(text, "00000000");
    uart.KivDataConv(reinterpret_cast<std::intptr_t>(field), text, 4, 1);
    EXPECT_STREQ(text, "000");
    uart.KivDataConv(result.words[2], text, kFieldTextSize, 0);
    EXPECT_STREQ(text, "I");

    // A record length beyond the capacity, and no stream at all.
    result = UartInput(1'000'000);
    EXPECT_EQ(uart.KivAnalysis(&result, words.data(), 150), 0);
    EXPECT_EQ(uart.KivAnalysis(&result, nullptr, 2000), 0);
}

TEST(Library, FreesOnlyItsOwnResult)
{
    const std::vector<std::uint16_t> words = OneCharacter();
    DecodeResult result = UartInput(401);
    LinkedEntryPoints(Bus::Can).KivAnalysis(&result, words.data(), 400);
    result = UartInput(401);
    LinkedEntryPoints(Bus::Uart).KivAnalysis(&result, words.data(), 400);

    LinkedEntryPoints(Bus::Can).KivFreeRes(&result);
    EXPECT_THAT(result.reportText, testing::HasSubstr("100,00000000"));
    LinkedEntryPoints(Bus::Uart).KivFreeRes(&result);
    EXPECT_EQ(result.reportText, nullptr);
    EXPECT_EQ(result.itemCount, 0);
}

TEST(Output, StopsGrowingAndSaysSo)
{
    static constexpr Column kColumns[] = {{"Data", 10}};
    Output out(kColumns);
    const std::string cell(1'000'000, 'x');
    for (int row = 0; row < 100; ++row)
        out.AddRow({row, {cell}});
    out.Finish();
    EXPECT_LT(out.ReportText().size(), 70'000'000U);
    EXPECT_TRUE(out.ReportText().ends_with("Too many packets: the rest is not decoded\n"));
}

} // namespace
} // namespace kiv::decoders
