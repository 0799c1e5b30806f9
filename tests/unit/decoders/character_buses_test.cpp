// UART, LIN and PROFIBUS. A character is written as start bit, data with the lowest bit first, parity, stop bits.

#include "unit/decoders/waveform.h"

namespace kiv::test
{
namespace
{

using namespace decoders;

template <class Protocol>
void Check(const Decoder& decoder, double bitRate, const std::vector<Case<Protocol>>& cases)
{
    for (const auto& each : cases)
        EXPECT_EQ(Waveform(bitRate).Line(0, each.bits).Rows(decoder, each.protocol), each.rows) << each.what;
}

TEST(Uart, FollowsItsSettingsAndMarksFaults)
{
    using enum UartParity;
    const std::string text = "1*12,0,00010010,1,0,10010110,1,0,00110100,1,0,00111110,1,0,10110000,1*3";
    Check<UartProtocol>(
        kUartDecoder, 9600,
        {
            {"a block that no page has repaired",
             {.dataBits = 0, .parity = UartParity{9}, .stopBitsIndex = -1, .format = DataFormat::Unset},
             text,
             {"48", "69", "2C", "7C", "0D"}},
            {"ASCII", {.format = DataFormat::Ascii}, text, {"H", "i", "\",\"", "<7C>", "<CR>"}},
            {"decimal, 16 bits", {.dataBits = 16, .format = DataFormat::Dec}, "1*20,0,1000000000000001,11", {"32769"}},
            {"binary, 5 bits", {.dataBits = 5, .format = DataFormat::Bin}, "1*12,0,01100,11", {"00110"}},
            {"even", {.parity = Even}, "1*12,0,10000000,1,1,0,10000000,0,11", {"01", "01,Parity error"}},
            {"odd", {.parity = Odd}, "1*12,0,10000000,1,1,0,10000000,0,11", {"01,Parity error", "01"}},
            {"mark", {.parity = Mark}, "1*12,0,00000000,1,1,0,00000000,0,11", {"00", "00,Parity error"}},
            {"space", {.parity = Space}, "1*12,0,10000000,1,1,0,10000000,0,11", {"01,Parity error", "01"}},
            {"no stop bit", {}, "1*12,0,10000000,0,1*12", {"01,Framing error"}},
            {"one stop bit of two",
             {.stopBitsIndex = 2},
             "1*12,0,10000000,1,0,01000000,111",
             {"01,Framing error", "02"}},
            {"cut off at both ends", {}, "1,000,1,0,10010110,1,0,00010010,1,0,10010110,1,0,0001", {"69", "48", "69"}},
            {"too fast to sample", {.bitRate = 100'000}, text, {",Sample rate too low"}},
        });
}

TEST(Uart, DetectsRateAndParity)
{
    Check<UartProtocol>(kUartDecoder, 31'250,
                        {{"8E1",
                          {.autoDetect = 1, .bitRate = 300, .dataBits = 5},
                          "1*12,0,00010010,0,1,0,10010110,0,1,0,10000000,1,1,0,10101010,0,111",
                          {"48", "69", "01", "55"}}});
}

TEST(Uart, LettersThatMeanIdleKeepTheirBox)
{
    const Output out = Waveform(9600)
                           .Line(0, "1*12,0,10010010,1,0,10100010,11")
                           .Decode(kUartDecoder, UartProtocol{.format = DataFormat::Ascii});
    EXPECT_EQ(UnpackText(out.Words()), " I  E I");
    EXPECT_THAT(out.Positions(), testing::ElementsAre(196, 359, 522));
}

/// A line of 17 samples a bit, with a sample of the other level at each of `glitches`, counted in bits.
std::vector<std::uint16_t> GlitchedLine(std::string_view bits, std::initializer_list<double> glitches)
{
    constexpr int kSamples = 17;
    std::vector<std::uint16_t> words;
    for (const char half : sim::ExpandPattern(bits, "nrz"))
        words.insert(words.end(), (words.size() % kSamples == 0 ? kSamples / 2 + 1 : kSamples / 2), half == 'H');
    for (const double bit : glitches)
        words[static_cast<std::size_t>(bit * kSamples)] ^= 1U;
    return words;
}

TEST(Uart, OutvotesAGlitch)
{
    const auto rows = [](std::string_view bits, std::initializer_list<double> glitches) {
        const std::vector<std::uint16_t> words = GlitchedLine(bits, glitches);
        return RowTexts(kUartDecoder.Run({words, 9600 * 17}, ProtocolWords::Of(UartProtocol{.bitRate = 9600})));
    };
    // On the middle of the fourth data bit.
    EXPECT_EQ(rows("1*12,0,00010010,1,1*3", {16.5}), (Texts{"48"}));
    // In the stop bit of the second character, a glitch made a start from inside the first character frame better.
    EXPECT_EQ(rows("1*2,0,10110010,1,0,11111111,1,0,00010010,1,1*3", {21.5}), (Texts{"4D", "FF", "48"}));
}

TEST(Lin, ChecksHeaderChecksumAndVersion)
{
    const std::string header = "1*20,0*13,1,0,10101010,1,";
    const std::string id23 = header + "0,11000101,1,";
    const std::string data = "0,10001000,1,0,01000100,1,";
    const std::string enhancedSum = "0,10010100,1*40"; // ~(A3 + 11 + 22)
    const std::string classicSum = "0,00110011,1*40";  // ~(11 + 22)
    const LinProtocol enhanced{.version = LinVersion::V2_0, .checksum = LinChecksum::Enhanced};
    const LinProtocol classic{.bitRate = 19200, .version = LinVersion::V2_0};
    Check<LinProtocol>(
        kLinDecoder, 19200,
        {
            {"automatic rate", enhanced, id23 + data + enhancedSum, {"23,11 22,29"}},
            {"classic", classic, id23 + data + classicSum, {"23,11 22,CC"}},
            {"the other checksum", classic, id23 + data + enhancedSum, {"23,11 22,29,Checksum error"}},
            {"diagnostic frames are classic", enhanced, header + "0,00111100,1," + data + classicSum, {"3C,11 22,CC"}},
            {"1.2 wants four bytes here", {}, id23 + data + classicSum, {"23,11 22,CC,Length error"}},
            {"2.1 has no frame 3E",
             {.version = LinVersion::V2_1},
             header + "0,01111111,1," + data + classicSum,
             {"3E,11 22,CC,Reserved ID"}},
            {"identifier parity", classic, header + "0,11000100,1," + data + classicSum, {"23,11 22,CC,Parity error"}},
            {"header alone", classic, id23 + id23 + data + classicSum, {"23,,,No response", "23,11 22,CC"}},
            {"cut off at both ends", enhanced, "1," + data + id23 + data + "0,10", {"23,11 22,,Cut off"}},
            {"another rate", {.bitRate = 9600}, id23 + data + classicSum, {}},
        });
}

TEST(Profibus, DecodesEachTelegramType)
{
    const std::string addressed = "0,00010000,1,1,0,01000000,1,1,0,10010010,1,1,"; // DA 08, SA 02, FC 49
    const std::string end = "0,01101000,1,1*40";
    const std::string sd1 = "1*40,0,00001000,1,1," + addressed;
    const std::string sum = "0,11001010,0,1,"; // 53
    const std::string sd2 = "0,00010110,1,1,";
    const std::string five = "0,10100000,0,1,";
    const std::string twoBytes = "0,10000000,1,1,0,01000000,1,1,0,01101010,0,1,"; // 01 02, FCS 56
    const std::string sc = "1*12,0,10100111,1,1*40";
    Check<ProfibusProtocol>(
        kProfibusDecoder, 9600,
        {
            {"SD1", {}, sd1 + sum + end, {"SD1,08,02,49,,53"}},
            {"SD2", {}, "1*40," + sd2 + five + five + sd2 + addressed + twoBytes + end, {"SD2,08,02,49,01 02,56"}},
            {"SD3",
             {.format = DataFormat::Dec},
             "1*40,0,01000101,1,1," + addressed + "00000000001*8," + sum + end,
             {"SD3,8,2,73,0 0 0 0 0 0 0 0,83"}},
            {"token, then SC", {}, "1*40,0,00111011,1,1,0,00010000,1,1,0,01000000,1,1," + sc, {"SD4,08,02", "SC"}},
            {"highest bit first", {.msbFirst = 1}, "1*40,0,11100101,1,1*40", {"SC"}},
            {"check sequence", {}, sd1 + five + end, {"SD1,08,02,49,,05,Checksum error"}},
            {"parity", {}, sd1 + "0,11001010,1,1," + end, {"SD1,08,02,49,,53,Parity error"}},
            {"end delimiter", {}, sd1 + sum + five + "1*40", {"SD1,08,02,49,,53,Framing error"}},
            {"lengths differ",
             {},
             "1*40," + sd2 + five + sum + sd2 + addressed + twoBytes + end,
             {"SD2,08,02,49,01 02,56,Length error"}},
            {"broken off", {}, sd1 + sc, {"SD1,08,02,49,,,Length error", "SC"}},
            {"unknown", {}, "1*40," + five + five + sc, {",,,,,,Unknown start delimiter", "SC"}},
            {"cut off at both ends", {}, "1," + sum + end + "," + sd1 + "0,11", {"SD1,08,02,49,,,Cut off"}},
        });
}

TEST(Profibus, DetectsRateAndPolarity)
{
    Check<ProfibusProtocol>(kProfibusDecoder, 1'500'000,
                            {{"inverted SC", {.autoDetect = 1}, "0*40,1,01011000,0,0*40", {"SC"}}});
}

} // namespace
} // namespace kiv::test
