// ARINC 429, MIL-STD-1553 and DisplayPort AUX, with every frame written out from its standard.

#include "decoders/core/manchester.h"
#include "unit/decoders/waveform.h"

namespace kiv::test
{
namespace
{

using namespace decoders;

// Label 203, SDI 1, data 12345, SSM 3: thirteen ones, so the parity bit is 0.
const std::string kArincBits = "10000011,10,1010001011000100100,11,";
const std::string kArincWord = "Z*8," + kArincBits + "0,Z*8";

TEST(Arinc429, DecodesWordsAndMarksFaults)
{
    const Arinc429Protocol fast{.rate = Arinc429Rate::High100000};
    const std::string good = "000,203,,1,12345,3,0";
    const std::vector<Case<Arinc429Protocol>> cases = {
        {"two words", fast, kArincWord + "," + kArincWord, {good, good}},
        {"an air data computer, decimal",
         {.rate = Arinc429Rate::High100000, .equipmentIndex = 6, .format = DataFormat::Dec},
         kArincWord,
         {"006,203,Pressure altitude,1,74565,3,0"}},
        {"leg B",
         {.leg = Arinc429Leg::B, .rate = Arinc429Rate::High100000},
         "Z*8,01111100,01,0101110100111011011,00,1,Z*8",
         {good}},
        {"parity", fast, "Z*8," + kArincBits + "1,Z*8", {"000,203,,1,12345,3,1,Parity error"}},
        {"31 bits", fast, "Z*8," + kArincBits + "Z*8", {",,,,,,,Length error"}},
        {"cut off at both ends", fast, "0110," + kArincWord + ",1001", {good}},
    };
    for (const auto& each : cases)
    {
        EXPECT_EQ(Waveform(100'000).Bipolar(each.bits, "rz").Rows(kArinc429Decoder, each.protocol), each.rows)
            << each.what;
    }
}

TEST(Arinc429, HoldsTheRateToTheTolerance)
{
    const Waveform wave = Waveform(13'200).Bipolar(kArincWord, "rz"); // 5.6 % above 12.5 and 9 % below 14.5 kbit/s
    const auto isMarked = [&wave](Arinc429Rate rate, int percent) {
        const Arinc429Protocol arinc{.rate = rate, .toleranceIndex = percent - 1};
        return wave.Rows(kArinc429Decoder, arinc).at(0).ends_with("Bit rate error");
    };
    EXPECT_TRUE(isMarked(Arinc429Rate::Low12500, 5));
    EXPECT_FALSE(isMarked(Arinc429Rate::Low12500, 6));
    EXPECT_TRUE(isMarked(Arinc429Rate::Low14500, 8));
    EXPECT_FALSE(isMarked(Arinc429Rate::Low14500, 10));
}

// A pause of n half bits is a gap of 2 + n / 2 microseconds.
const std::string kReceive = "HHHLLL,00101,0,00010,00001,1,";  // terminal 5, subaddress 2, one word
const std::string kTransmit = "HHHLLL,00110,1,00010,00001,0,"; // terminal 6
const std::string kData = "LLLHHH,1011111011101111,0,";
const std::string kStatus5 = "HHHLLL,00101,00000000000,1,";
const std::string kStatus6 = "HHHLLL,00110,00000001000,0,"; // busy
const std::string kQuiet = "Z*80,";

TEST(MilStd1553, NamesTheWordsOfEachMessageAndChecksTheirTimes)
{
    const MilStd1553Protocol mil{.responseToIndex = 4, .minimumGapIndex = 2}; // 4 to 8 us; 6 us
    const std::string receive = "A,Command,5,R,2,1,2841";
    const std::string transmit = "A,Command,6,T,2,1,3441";
    const std::string data = "A,Data,,,,,BEEF";
    const std::string status5 = "A,Status,5,,,,2800";
    const std::string status6 = "A,Status,6,,,,3008,BUSY";
    const std::string write = kQuiet + kReceive + kData;
    const std::vector<Case<MilStd1553Protocol>> cases = {
        {"to a terminal", mil, write + "Z*8," + kStatus5, {receive, data, status5}},
        {"from a terminal", mil, kQuiet + kTransmit + "Z*8," + kStatus6 + kData, {transmit, status6, data}},
        {"terminal to terminal",
         mil,
         kQuiet + kReceive + kTransmit + "Z*8," + kStatus6 + kData + "Z*8," + kStatus5,
         {receive, transmit, status6, data, status5}},
        {"a broadcast mode code on bus B, decimal",
         {.busPair = MilBusPair::Secondary, .format = DataFormat::Dec},
         kQuiet + "HHHLLL,11111,1,00000,00001,0,",
         {"B,Command,31,T,0,Mode 1,64513"}},
        {"late", mil, write + "Z*14," + kStatus5, {receive, data, status5 + ",,Response time error"}},
        {"early", mil, write + "Z*3," + kStatus5, {receive, data, status5 + ",,Response time error"}},
        {"unanswered", mil, write, {receive, data, "A,,,,,,,,No response"}},
        {"the next command too soon",
         mil,
         write + "Z*8," + kStatus5 + "Z*6," + kReceive + kData + "Z*8," + kStatus5,
         {receive, data, status5, receive + ",,Gap error", data, status5}},
        {"parity",
         mil,
         kQuiet + kReceive + "LLLHHH,1011111011101111,1,Z*8," + kStatus5,
         {receive, data + ",,Parity error", status5}},
        {"a bit without its transition",
         mil,
         kQuiet + kReceive + "LLLHHH,1011,ZZ,11011101111,0,Z*8," + kStatus5,
         {receive, "A,Data,,,,,,,Manchester error", status5}},
        {"the command before the record", mil, "0110," + kData + "Z*8," + kStatus5, {data, status5}},
    };
    for (const auto& each : cases)
    {
        const Waveform wave = Waveform(1e6).Bipolar(each.bits + "Z*80", "manchester");
        EXPECT_EQ(wave.Rows(kMilStd1553Decoder, each.protocol), each.rows) << each.what;
    }
}

TEST(MilStd1553, ReadsAnyRateWithinTheWidestToleranceAndLeavesOutACutOffWord)
{
    for (const double rate : {0.84e6, 1.16e6})
    {
        const Waveform wave = Waveform(rate).Bipolar(kQuiet + kReceive + "LLLHHH,101", "manchester");
        EXPECT_EQ(wave.Rows(kMilStd1553Decoder, MilStd1553Protocol{.toleranceIndex = 16}),
                  Texts{"A,Command,5,R,2,1,2841"});
        EXPECT_EQ(wave.Rows(kMilStd1553Decoder, MilStd1553Protocol{.toleranceIndex = 14}),
                  Texts{"A,Command,5,R,2,1,2841,,Bit rate error"});
    }
}

TEST(ManchesterReader, ProbesEachBitWhereItsTimeSaysWhenTheSumsRoundInTheLastPlace)
{
    // Just under 20 samples a bit: from sample 4096 on, the probes of a bit round one sample later than before it. The
    // sixth bit ends with a slow transition that reaches the negative level at its late probe, sample 4115.
    const double bitLength = 20 - std::ldexp(1.0, -41);
    constexpr std::uint16_t kPositive = 3;
    constexpr std::uint16_t kNull = 2;
    constexpr std::uint16_t kNegative = 0;
    std::vector<std::uint16_t> words(4200, kNull);
    const std::string bits = "101101";
    for (std::size_t bit = 0; bit < bits.size(); ++bit)
    {
        const auto begin = words.begin() + 4000 + 20 * static_cast<std::ptrdiff_t>(bit);
        const bool one = bits[bit] == '1';
        std::fill(begin, begin + 10, one ? kPositive : kNegative);
        std::fill(begin + 10, begin + 20, one ? kNegative : kPositive);
    }
    std::fill(words.begin() + 4110, words.begin() + 4115, kNull);

    const BitStream stream{words, 1e6};
    ManchesterReader reader(BipolarLine(stream, 0, 1), 4000, bitLength);
    EXPECT_EQ(reader.Read(6), 0b101101U);
    EXPECT_DOUBLE_EQ(reader.Time(), (4110 + 4115) / 2.0 + bitLength / 2);
}

TEST(DpAux, TellsRequestsFromReplies)
{
    const auto message = [](const std::string& bytes) { return "L*40,0*26,HHHHLLLL," + bytes + ",HHHHLLLL,"; };
    const std::string read = message("1001,0000,00000010,00000010,00000001");
    const std::string readRow = "Request,Native Read,00202,2";
    const std::vector<Case<DpAuxProtocol>> cases = {
        {"read", {}, read + message("0000,0000,01110111,00000000"), {readRow, "Reply,ACK,,,77 00"}},
        {"write, deferred",
         {DataFormat::Dec},
         message("1000,0000,00000001,00000000,00000000,00001010") + message("0010,0000"),
         {"Request,Native Write,256,1,10", "Reply,DEFER"}},
        {"an I2C address, which begins like a reply",
         {DataFormat::Unset},
         message("0100,0000,00000000,01010000") + message("0100,0000"),
         {"Request,I2C Write MOT,00050", "Reply,I2C NACK"}},
        {"a reply whose request was cut off", {}, "0110,HHHHLLLL," + message("0000,0000,00010010"), {"Reply,ACK,,,12"}},
        {"too little data",
         {},
         message("1000,0000,00000001,00000000,00000001,00001010"),
         {"Request,Native Write,00100,2,0A,Length error"}},
        {"ends inside a byte",
         {},
         message("1001,0000,00000010,00000010,000"),
         {"Request,Native Read,00202,,,Manchester error"}},
    };
    for (const double rate : {0.85e6, 1e6, 1.2e6})
    {
        for (const auto& each : cases)
        {
            const Waveform wave = Waveform(rate).Line(0, each.bits + "L*10", "manchester");
            EXPECT_EQ(wave.Rows(kDpAuxDecoder, each.protocol), each.rows) << each.what << " at " << rate;
        }
    }
}

} // namespace
} // namespace kiv::test
