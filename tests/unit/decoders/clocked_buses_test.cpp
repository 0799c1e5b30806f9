// I2C and SPI.

#include "unit/decoders/waveform.h"

namespace kiv::test
{
namespace
{

using namespace decoders;

/// S is a start, P a stop, 0 and 1 are clocked bits.
Waveform I2cWaveform(std::string_view symbols)
{
    std::string scl = "1";
    std::string sda = "1";
    for (const char symbol : ReplaceAll(symbols, " ", ""))
    {
        scl += "0110";
        sda += symbol == 'S' ? "1100" : symbol == 'P' ? "0011" : std::string(4, symbol);
        if (symbol == 'P')
            scl.back() = '1';
    }
    return Waveform(400'000).Line(0, scl).Line(1, sda);
}

TEST(I2c, DecodesTransfers)
{
    const std::string write = "S 1101000 0 0 01000001 0 ";
    const std::vector<Case<I2cProtocol>> cases = {
        {"write, then read",
         {},
         write + "S 1101000 1 0 00011000 1 P",
         {"Start,68,Write,41", "Restart,68,Read,18,Stop"}},
        {"8 bits, ASCII", {.addressBits = 8, .format = DataFormat::Ascii}, write + "P", {"Start,D0,Write,A,Stop"}},
        {"10 bits",
         {.addressBits = 10},
         "S 11110 10 0 0 10100101 0 S 11110 10 1 0 00000001 1 P",
         {"Start,2A5,Write", "Restart,2A5,Read,01,Stop"}},
        {"nobody there", {}, "S 1101000 1 1 P", {"Start,68,Read,,Stop,No ACK"}},
        {"stop inside a byte", {}, write + "010 P", {"Start,68,Write,41,Stop,Framing error"}},
        {"cut off at both ends", {}, "0110 0 P" + write + "0101", {"Start,68,Write,41,,Cut off"}},
    };
    for (const auto& each : cases)
        EXPECT_EQ(I2cWaveform(each.bits).Rows(kI2cDecoder, each.protocol), each.rows) << each.what;
}

TEST(Spi, FollowsItsSettings)
{
    // Both data lines are valid at the rising edge; at the falling one they already show the next bit.
    const Waveform wave = Waveform(1e6)
                              .Line(0, "000,LH*16,000")
                              .Line(1, "000,10011111,00000001,000")
                              .Line(2, "000,00000000,11101111,000")
                              .Line(3, "11,0*18,11");
    const std::vector<Case<SpiProtocol>> cases = {
        {"four wires", {}, "", {"1,9F,00", "1,01,EF"}},
        {"three wires, lowest bit first", {.wires = 3, .msbFirst = 0}, "", {"1,F9", "1,80"}},
        {"MISO on the other edge", {.misoEdge = SpiEdge::Falling}, "", {"1,9F,01", "1,01,DE"}},
        {"16 bits, decimal", {.wordBits = 16, .format = DataFormat::Dec}, "", {"1,40705,239"}},
        {"a short last word", {.wires = 3, .wordBits = 12}, "", {"1,9F0", "1,1,,Length error"}},
        {"never selected", {.csActiveLow = 0}, "", {}},
    };
    for (const auto& each : cases)
        EXPECT_EQ(wave.Rows(kSpiDecoder, each.protocol), each.rows) << each.what;
}

TEST(Spi, KeepsAllBitsOfTheWidestWord)
{
    const Waveform wave = Waveform(1e6).Line(0, "000,LH*39,000").Line(1, "000,1,0*37,1,000").Line(3, "11,0*41,11");
    EXPECT_EQ(FieldTexts(wave.Decode(kSpiDecoder, SpiProtocol{.wordBits = 39, .format = DataFormat::Bin})),
              Texts{"1" + std::string(37, '0') + "1 / " + std::string(39, '0')});
}

TEST(Spi, TwoWiresAreFramedByPausesAndACutOffFrameByItsEnd)
{
    const Waveform wave =
        Waveform(1e6).Line(0, "LH*11,0*10,LH*4,0*4,LH*4,0*10").Line(1, "111,10100101,0*10,0011,0*4,1100,0*10");
    const auto rows = [&wave](std::uint32_t guard, SpiGuardUnit unit) {
        return wave.Rows(kSpiDecoder, SpiProtocol{.wires = 2, .guardTime = SpiGuardTime::Of(guard, unit)});
    };
    EXPECT_EQ(rows(6, SpiGuardUnit::Microseconds), (Texts{"1,A5", "2,3C"}));
    EXPECT_EQ(rows(1, SpiGuardUnit::Nanoseconds), (Texts{"1,A5", "2,3,,Length error", "3,C,,Length error"}));
}

} // namespace
} // namespace kiv::test
