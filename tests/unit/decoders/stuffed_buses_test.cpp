// CAN and USB. The CRCs are those of frames recorded on real buses, or come from long division.

#include "unit/decoders/waveform.h"

namespace kiv::test
{
namespace
{

using namespace decoders;

TEST(Can, DecodesFramesAndMarksFaults)
{
    const std::string head = "0,00100010000,0100,0010,";
    const std::string body = head + "000010000,010010001,1001100000110010,";
    const std::string frame = body + "1,0,1*11";
    const std::string good = "Data,110,2,00 11,4C12,ACK";
    const CanProtocol fixed{.bitRate = 125'000};
    const std::vector<Case<CanProtocol>> cases = {
        {"back to back, automatic rate", {}, "1*12," + frame + "," + frame, {good, good}},
        {"extended remote frame, a stuff bit after its CRC's fifth zero",
         fixed,
         "1*12,0,10100011000,11,010001001000110100,100,0100,0100001010000011,1,0,1*11",
         {"Ext. Remote,14611234,4,,2141,ACK"}},
        {"without stuffing",
         {.bitRate = 125'000, .noBitStuffing = 1},
         "1*12,0,00100010000,000,0010,00000000,00010001,100110000010010,1,0,1*11",
         {good}},
        {"a flipped bit",
         fixed,
         "1*12," + head + "000010000,010110001,1001100000110010,1,0,1*11",
         {"Data,110,2,00 31,4C12,ACK,CRC error"}},
        {"no acknowledge", fixed, "1*12," + body + "1*13", {"Data,110,2,00 11,4C12,NAK,No ACK"}},
        {"dominant delimiter", fixed, "1*12," + body + "0,0,1*11", {good + ",Framing error"}},
        {"rejected at its end", fixed, "1*12," + body + "1,0,1,0*6,1*11," + frame, {good + ",Framing error", good}},
        {"error flag", fixed, "1*12," + head + "0*9,1*11," + frame, {"Data,110,2,,,,Stuffing error", good}},
        {"no idle time before the first", fixed, "1," + frame, {good}},
        {"cut off at both ends",
         fixed,
         "1001100000110010,1,0,1*11," + head + "000010000,0100",
         {"Data,110,2,00,,,Cut off"}},
    };
    for (const auto& each : cases)
        EXPECT_EQ(Waveform(125'000).Line(0, each.bits).Rows(kCanDecoder, each.protocol), each.rows) << each.what;
}

TEST(Can, ReadsTwoSamplesABitFromUnevenTransceivers)
{
    // The transmitter's edges back to recessive come half a bit early, and a receiver's acknowledge reaches half a
    // bit into its delimiter.
    const std::string halves = sim::ExpandPattern("1*12,0,00100010000,0100,0010,000010000,010010001,"
                                                  "1001100000110010,1,0,1*11",
                                                  "nrz");
    const std::size_t acknowledge = halves.rfind('L');
    std::string uneven = halves;
    for (std::size_t half = 2; half < acknowledge; half += 2)
    {
        if (halves[half - 1] == 'L' && halves[half] == 'H')
            uneven[half - 1] = 'H';
    }
    uneven[acknowledge + 1] = 'L';

    std::vector<std::uint16_t> words;
    for (const std::string& line : {uneven, uneven})
        std::ranges::transform(line, std::back_inserter(words), [](char half) { return half == 'H' ? 1 : 0; });
    const Output out = kCanDecoder.Run({words, 250'000}, ProtocolWords::Of(CanProtocol{.bitRate = 125'000}));
    EXPECT_EQ(RowTexts(out), (Texts{"Data,110,2,00 11,4C12,ACK", "Data,110,2,00 11,4C12,ACK"}));
}

/// `bits` has J for half a bit of idle. At full speed the bus idles with D+ high.
Waveform UsbWaveform(std::string_view bits, bool isFullSpeed)
{
    return Waveform(isFullSpeed ? 12e6 : 1.5e6)
        .Line(isFullSpeed ? 0 : 1, ReplaceAll(bits, "J", "H"), "nrzi")
        .Line(isFullSpeed ? 1 : 0, ReplaceAll(bits, "J", "L"), "nrzi");
}

const std::string kSync = "J*24,00000001,";
const std::string kEnd = "LLLL,JJ";
const std::string kAck = kSync + "01001011," + kEnd;
const std::string kSetup = kSync + "10110100,00000000,00001000," + kEnd;

TEST(Usb, DecodesPacketsAtBothSpeeds)
{
    const std::string data = kSync + "11000011,00000001,01100000,00000000,10000000,00000000*2,00000010,00000000,";
    const std::vector<Case<UsbProtocol>> cases = {
        {"a setup transaction",
         {},
         kSetup + "," + data + "10111011,00101001," + kEnd + "," + kAck,
         {"SETUP,0,0,,,02", "DATA0,,,,80 06 00 01 00 00 40 00,94DD", "ACK"}},
        {"stuffed bits: FF has the CRC FF00",
         {.format = DataFormat::Dec},
         kSync + "11010010,111111,0,11,00000000,111111,0,11," + kEnd,
         {"DATA1,,,,255,FF00"}},
        {"token CRC", {}, kSync + "10110100,10000000,00001000," + kEnd, {"SETUP,1,0,,,02,CRC error"}},
        {"check bits", {}, kSync + "01001010," + kEnd + "," + kAck, {",,,,,,PID error", "ACK"}},
        {"seven ones", {}, kSync + "11010010,1111111,0010," + kEnd + "," + kAck, {"DATA1,,,,,,Stuffing error", "ACK"}},
        {"cut off at both ends",
         {},
         "JJ,0110,00000001,0110," + kEnd + "," + kSync + "11000011,00000001,011",
         {"DATA0,,,,80,,Cut off"}},
    };
    for (const bool isFullSpeed : {false, true})
    {
        for (const auto& each : cases)
            EXPECT_EQ(UsbWaveform(each.bits, isFullSpeed).Rows(kUsbDecoder, each.protocol), each.rows) << each.what;
    }
}

TEST(Usb, WrapsDataAtTheChosenWidth)
{
    const Waveform wave = UsbWaveform(kSync + "11000011,10000000*9,0", true);
    EXPECT_EQ(wave.Rows(kUsbDecoder, UsbProtocol{}), (Texts{"DATA0,,,,01 01 01 01 01 01 01 01", ",,,,01,,Cut off"}));
    EXPECT_EQ(wave.Rows(kUsbDecoder, UsbProtocol{.reportFormat = UsbReportFormat::Bytes16}).size(), 1U);
}

TEST(Usb, ColoursTheMarkedPacketsOnly)
{
    const Waveform wave = UsbWaveform(kSetup + "," + kAck, false);
    const Output out = wave.Decode(kUsbDecoder, UsbProtocol{.markedPid = UsbMarkedPid::Ack});
    const std::vector<std::string_view> lines = Split(out.ReportText(), '\n');
    EXPECT_THAT(lines[1], testing::StartsWith("|@XX"));
    EXPECT_THAT(lines[2], testing::StartsWith("|@89"));
}

} // namespace
} // namespace kiv::test
