// What the decode pages and the bus-trigger dialogs repair, take from the trigger and give it.

#include "bus/core/arinc_rules.h"
#include "bus/core/bus_dialog_rules.h"
#include "bus/core/can_rules.h"
#include "bus/core/i2c_rules.h"
#include "bus/core/lin_rules.h"
#include "bus/core/mil_rules.h"
#include "bus/core/profibus_rules.h"
#include "bus/core/spi_rules.h"
#include "bus/core/uart_rules.h"
#include "bus/core/usb_rules.h"
#include "unit/support/instruments.h"

#include <gtest/gtest.h>
#include <random>

namespace kiv::test
{
namespace
{

// The fields of the records are packed, so the checks take copies.
template <class T>
T Got(T field)
{
    return field;
}

struct Bench : TestInstrument
{
    explicit Bench(int units = 1) : TestInstrument(ModelCode::OnBoard10K, units) { channels.iProbe.fill(1); }
};

TEST(DecodeSlot, DecodeSetupEditsTheSlotThatDecodesTheBusOrMakesSlotZeroDecodeIt)
{
    struct Case
    {
        Bus slot0, slot1;
        bool follow;
        int chosen;
        Bus slot0After;
        std::int32_t flag;
    };
    const Case cases[] = {
        {Bus::I2c, Bus::None, true, 0, Bus::Can, 1},
        {Bus::I2c, Bus::None, false, 0, Bus::Can, 0},
        {Bus::Can, Bus::Uart, true, 0, Bus::Can, 0},
        {Bus::I2c, Bus::Can, true, 1, Bus::I2c, 0},
    };
    for (const auto& c : cases)
    {
        DecodeState decode;
        decode.iCurDecode = {c.slot0, c.slot1};
        ChooseDecodeSlot(decode, Bus::Can, c.follow);
        EXPECT_EQ(decode.m_iDecodeSlot, c.chosen);
        EXPECT_EQ(decode.iCurDecode[0], c.slot0After);
        EXPECT_EQ(decode.Decode[0][Bus::Can].sameAsTrigger, c.flag);
    }
}

TEST(DecodeSnapshot, PutsBackTheTriggerBothLevelsAndEverySlot)
{
    Bench bench;
    const auto before = DecodeSnapshot::Take(bench);
    bench.KvTrig.type = TriggerType::Uart;
    bench.channels.i64VoltThres[1] = 5;
    bench.channels.i64VoltThresB[0] = 7;
    bench.decode.iCurDecode[1] = Bus::Spi;
    bench.decode.Decode[1][Bus::Spi].SetLabel("x");
    before.Restore(bench);
    EXPECT_EQ(bench.KvTrig.type, TriggerType::Edge);
    EXPECT_EQ(bench.channels.i64VoltThres, before.trigger.levelA);
    EXPECT_EQ(bench.channels.i64VoltThresB, before.trigger.levelB);
    EXPECT_EQ(bench.decode.iCurDecode[1], Bus::None);
    EXPECT_EQ(bench.decode.Decode[1][Bus::Spi].Label(), "");
}

TEST(TriggerLevels, SubtractTheOffsetBeforeTheProbeFactorAndAddItBack)
{
    Bench bench;
    bench.channels.iuvVofs[0] = 200'000;
    EXPECT_EQ(ThresholdOfLevel(bench.channels, 0, 1'500'000), 1'300'000);
    bench.channels.iProbe[1] = 10;
    EXPECT_EQ(ThresholdOfLevel(bench.channels, 1, 150'000), 1'500'000);
    EXPECT_EQ(LevelOfThreshold(bench.channels, 1, 3'300'000), 330'000);
    EXPECT_EQ(LevelOfThreshold(bench.channels, 0, 1'300'000), 1'500'000);
    EXPECT_EQ(SliderMillivolts(1'600'400, 0, 5000), 1600);
    EXPECT_EQ(SliderMillivolts(-30'000'000, -20000, 20000), -20000);
}

TEST(UartPage, RepairsAZeroOrDamagedBlockToWhatTheListsOffer)
{
    UartDecodeFields zero{};
    RepairUartPage(zero, 2);
    EXPECT_EQ(Got(zero.bitRate), 9600);
    EXPECT_EQ(Got(zero.dataBits), 8);
    EXPECT_EQ(Got(zero.source), 0);

    UartDecodeFields damaged{.source = -3,
                             .autoDetect = 77,
                             .idleLow = 5,
                             .bitRate = 31500,
                             .dataBits = 3,
                             .parity = static_cast<UartParity>(9),
                             .stopBitsIndex = 8,
                             .thresholdUv = -25'000'123,
                             .unused = 0,
                             .format = static_cast<DataFormat>(4)};
    RepairUartPage(damaged, 2);
    EXPECT_EQ(Got(damaged.source), 0);
    EXPECT_EQ(Got(damaged.autoDetect), 1);
    EXPECT_EQ(Got(damaged.idleLow), 1);
    EXPECT_EQ(Got(damaged.bitRate), 31500) << "a rate that no entry has is shown as text";
    EXPECT_EQ(Got(damaged.dataBits), 8);
    EXPECT_EQ(Got(damaged.parity), UartParity::None);
    EXPECT_EQ(Got(damaged.stopBitsIndex), 0);
    EXPECT_EQ(Got(damaged.thresholdUv), -20'000'000);
    EXPECT_EQ(Got(damaged.format), DataFormat::Hex);
}

TEST(UartPage, FollowsTheTriggerOnItsOwnUnit)
{
    Bench bench(2);
    bench.KvTrig.SetSourceChannel(3);
    bench.channels.i64VoltThres[3] = 1'500'000;
    bench.channels.iuvVofs[3] = 200'000;
    bench.channels.iProbe[3] = 10;
    bench.KvTrig.uart.bitRate = 115200;
    bench.KvTrig.uart.dataBits = 7;
    bench.KvTrig.uart.idleLow = 1;
    UartDecodeFields page{.autoDetect = 1};
    FollowUartTrigger(bench, page);
    EXPECT_EQ(Got(page.source), 3);
    EXPECT_EQ(Got(page.thresholdUv), 13'000'000);
    EXPECT_EQ(Got(page.autoDetect), 0);
    EXPECT_EQ(Got(page.bitRate), 115200);
    EXPECT_EQ(Got(page.dataBits), 7);
    EXPECT_EQ(Got(page.idleLow), 1);

    bench.KvTrig.SetSourceA(TriggerInput::External);
    FollowUartTrigger(bench, page);
    EXPECT_EQ(Got(page.source), 4);
    EXPECT_EQ(Got(page.thresholdUv), kUartExternalThresholdUv);
}

TEST(UartPage, CopiesToTheTriggerOnTheSourcesUnitUnlessItDetectsTheRate)
{
    Bench bench(2);
    const TriggerRecord before = bench.KvTrig;
    UartDecodeFields page{.source = 2, .autoDetect = 1, .bitRate = 19200, .dataBits = 7, .thresholdUv = 3'300'000};
    EXPECT_FALSE(CopyUartToTrigger(bench, page));
    EXPECT_TRUE(bench.KvTrig == before);

    page.autoDetect = 0;
    bench.channels.iProbe[2] = 10;
    EXPECT_TRUE(CopyUartToTrigger(bench, page));
    EXPECT_EQ(bench.KvTrig.SourceChannel(), 2);
    EXPECT_EQ(bench.KvTrig.SourceUnit(), 1);
    EXPECT_EQ(bench.channels.i64VoltThres[2], 330'000);
    EXPECT_EQ(bench.KvTrig.uart.bitRate, 19200);
    EXPECT_EQ(bench.KvTrig.uart.dataBits, 7);
}

TEST(UartTrigger, StoresItemsUpToSixteenAndReadsOnlyAValidCount)
{
    UartTrigger trigger{};
    SetUartTriggerItems(trigger, std::vector<UartItem>(20, {1, 0xFF, UartItemKind::Decimal}));
    EXPECT_EQ(Got(trigger.itemCount), 16);
    EXPECT_EQ(UartTriggerItems(trigger).size(), 16U);

    SetUartTriggerItems(trigger, {{'A', 0xFF, UartItemKind::Character}});
    EXPECT_EQ(Got(trigger.itemCount), 1);
    EXPECT_EQ(Got(trigger.itemMask[1]), -1) << "unused entries are all ones";
    EXPECT_EQ(Got(trigger.itemKind[1]), UartItemKind::Hex);

    for (const std::int32_t count : {-1, 17, 1'000'000})
    {
        trigger.itemCount = count;
        EXPECT_TRUE(UartTriggerItems(trigger).empty()) << count;
    }

    trigger.dataBits = 3;
    trigger.bypass = 300;
    trigger.condition = static_cast<UartCondition>(5);
    RepairUartTrigger(trigger);
    EXPECT_EQ(Got(trigger.dataBits), 8);
    EXPECT_EQ(Got(trigger.bypass), 0);
    EXPECT_EQ(Got(trigger.condition), UartCondition::DataAnywhere);
}

TEST(I2cPage, RepairsSourcesAndThresholds)
{
    struct Case
    {
        std::int32_t scl, sda;
        int channels;
        std::int32_t sclAfter, sdaAfter;
    };
    const Case cases[] = {
        {0, 0, 2, 0, 1}, {1, 1, 2, 0, 1}, {3, 0, 4, 3, 0}, {3, 0, 2, 0, 1}, {-1, 1, 2, 0, 1}, {2, 3, 4, 2, 3},
    };
    for (const auto& c : cases)
    {
        I2cDecodeFields page{
            .sclSource = c.scl, .sdaSource = c.sda, .sclThresholdUv = 5'500'000, .sdaThresholdUv = 1'600'400};
        RepairI2cPage(page, c.channels);
        EXPECT_EQ(Got(page.sclSource), c.sclAfter) << c.scl << "," << c.sda;
        EXPECT_EQ(Got(page.sdaSource), c.sdaAfter) << c.scl << "," << c.sda;
        EXPECT_EQ(Got(page.sclThresholdUv), 1'600'000);
        EXPECT_EQ(Got(page.sdaThresholdUv), 1'600'400);
    }
    EXPECT_EQ(SeparatedI2cSource(0, 0), 1);
    EXPECT_EQ(SeparatedI2cSource(1, 1), 0);
    EXPECT_EQ(SeparatedI2cSource(3, 3), 0);
    EXPECT_EQ(SeparatedI2cSource(0, 2), 2);
}

TEST(I2cPage, FollowsAndCopiesTheTriggerOnTheSourcesUnit)
{
    Bench bench(2);
    bench.channels.iProbe[3] = 10;
    I2cDecodeFields page{.sclSource = 3,
                         .sdaSource = 2,
                         .sclThresholdUv = 2'000'000,
                         .sdaThresholdUv = 1'000'000,
                         .addressMode = I2cAddressMode::Bits10};
    CopyI2cToTrigger(bench, page);
    EXPECT_EQ(bench.KvTrig.SourceUnit(), 1);
    EXPECT_EQ(bench.KvTrig.SourceA(), TriggerInput::Second);
    EXPECT_EQ(bench.KvTrig.SourceB(), TriggerInput::First);
    EXPECT_EQ(bench.channels.i64VoltThres[3], 200'000);
    EXPECT_EQ(bench.channels.i64VoltThresB[2], 1'000'000);
    EXPECT_EQ(bench.KvTrig.i2c.addressWidth, I2cAddressWidth::Bits10);

    bench.channels.iuvVofs[2] = 100'000;
    I2cDecodeFields followed{};
    FollowI2cTrigger(bench, followed);
    EXPECT_EQ(Got(followed.sclSource), 3);
    EXPECT_EQ(Got(followed.sdaSource), 2);
    EXPECT_EQ(Got(followed.sclThresholdUv), 2'000'000);
    EXPECT_EQ(Got(followed.sdaThresholdUv), 900'000);
    EXPECT_EQ(Got(followed.addressMode), I2cAddressMode::Bits10);
}

TEST(I2cTrigger, ConditionsRoundTripAndTheFirstSetFlagWins)
{
    for (int k = 0; k < kI2cTriggerOnChoices; ++k)
    {
        I2cTrigger trigger{};
        SetI2cTriggerOn(trigger, static_cast<I2cTriggerOn>(k));
        EXPECT_EQ(I2cTriggerOnOf(trigger), static_cast<I2cTriggerOn>(k));
    }
    I2cTrigger mixed{};
    mixed.onStop = 1;
    mixed.matchAddress = 1;
    EXPECT_EQ(I2cTriggerOnOf(mixed), I2cTriggerOn::Stop);
    EXPECT_EQ(I2cTriggerOnOf(I2cTrigger{}), I2cTriggerOn::Start);

    mixed.addressWidth = I2cAddressWidth::Bits10;
    RepairI2cDirection(mixed);
    EXPECT_EQ(Got(mixed.direction), I2cDirection::Read);

    const std::pair<std::string_view, std::int32_t> offsets[] = {{"3", 4}, {"abc", 1}, {"300", 255}, {"254", 255}};
    for (const auto& [text, position] : offsets)
        EXPECT_EQ(I2cDataPosition(text), position) << text;
}

} // namespace
} // namespace kiv::test

namespace kiv::test
{
namespace
{

TEST(CanPage, KeepsNegativeThresholdsAndTheManualRateWhileDetecting)
{
    CanDecodeFields page{.source = 7, .bitRate = 0, .thresholdUv = -1'000'000};
    RepairCanPage(page, 2);
    EXPECT_EQ(Got(page.source), 0);
    EXPECT_EQ(Got(page.bitRate), kCanDefaultRate);
    EXPECT_EQ(Got(page.thresholdUv), -1'000'000);
    page.thresholdUv = 5'000'001;
    RepairCanPage(page, 2);
    EXPECT_EQ(Got(page.thresholdUv), kCanDefaultThresholdUv);

    SetCanRateDetection(page, true);
    EXPECT_EQ(Got(page.bitRate), -500'000);
    EXPECT_TRUE(DetectsRate(page));
    SetCanRateDetection(page, true);
    EXPECT_EQ(Got(page.bitRate), -500'000);

    Bench bench;
    bench.channels.iProbe[0] = 10;
    CopyCanToTrigger(bench, page);
    EXPECT_EQ(Got(bench.KvTrig.can.bitRate), 500'000) << "the trigger has no detection";
    EXPECT_EQ(bench.channels.i64VoltThres[0], 250'000);
}

TEST(CanTrigger, CountsDataUpToTheLastByteTyped)
{
    CanTrigger trigger{};
    const std::array<std::string, 8> texts = {"11h", "", "'A'", " ", "", "", "", ""};
    SetCanData(trigger, texts);
    EXPECT_EQ(Got(trigger.dataCount), 3);
    EXPECT_EQ(Got(trigger.dataValue[0]), 0x11);
    EXPECT_EQ(Got(trigger.dataMask[1]), 0) << "an empty byte before the last matches anything";
    EXPECT_EQ(Got(trigger.dataForm[2]), TextForm::Character);

    SetCanData(trigger, std::array<std::string, 8>{});
    EXPECT_EQ(Got(trigger.dataCount), 0);

    const std::pair<CanCondition, int> widths[] = {{CanCondition::Id11, 11},
                                                   {CanCondition::Id29AndData, 29},
                                                   {CanCondition::Data, 0},
                                                   {CanCondition::StartOfFrame, 0}};
    for (const auto& [condition, bits] : widths)
        EXPECT_EQ(CanIdBits(condition), bits);
}

} // namespace
} // namespace kiv::test

namespace kiv::test
{
namespace
{

TEST(LinTrigger, ReadsPatternsAndLetsEmptyOrMalformedOnesMatchAnything)
{
    const std::pair<std::string_view, ValueMask> cases[] = {
        {"3Ch", {0x3C, 0xFF}}, {"3Xh", {0x30, 0xF0}}, {"1X1Xb", {0x0A, 0xFA}},
        {"12b", {0, 0}},       {"", {0, 0}},          {"65", {65, 0xFF}},
    };
    for (const auto& [text, bits] : cases)
        EXPECT_EQ(ParseLinPattern(text), bits) << text;
    EXPECT_EQ(FormatLinPattern({0x30, 0xF0}), "3Xh");
    EXPECT_EQ(FormatLinPattern({0x0A, 0xFA}), "00001X1Xb");
}

TEST(LinPage, RepairsAThresholdAboveFiveVoltsAndFollowsTheTrigger)
{
    LinDecodeFields page{.thresholdUv = 6'000'000};
    RepairLinPage(page, 2);
    EXPECT_EQ(Got(page.thresholdUv), 2'500'000);

    Bench bench;
    bench.KvTrig.SetSourceChannel(1);
    bench.channels.i64VoltThres[1] = 1'000'000;
    bench.KvTrig.lin.bitRate = 19200;
    FollowLinTrigger(bench, page);
    EXPECT_EQ(Got(page.source), 1);
    EXPECT_EQ(Got(page.thresholdUv), 1'000'000);
    EXPECT_EQ(Got(page.bitRate), 19200);
}

} // namespace
} // namespace kiv::test

namespace kiv::test
{
namespace
{

TEST(SpiPage, PutsTheLinesApartOnTheChannelsThatExist)
{
    SpiDecodeFields page{};
    page.clockSource = 1;
    page.mosiSource = 1;
    page.wiring = SpiWiring::FourWire;
    page.clockThresholdUv = -500'000;
    page.misoThresholdUv = 7'000'000;
    RepairSpiPage(page, 2);
    EXPECT_EQ(Got(page.mosiSource), 0);
    EXPECT_EQ(Got(page.wiring), SpiWiring::TwoWire);
    EXPECT_EQ(Got(page.clockThresholdUv), 0);
    EXPECT_EQ(Got(page.misoThresholdUv), 5'000'000);
    EXPECT_EQ(Got(page.wordBits), 8) << "no list entry for 0 bits";

    SpiDecodeFields allOnCh1{};
    allOnCh1.wordBits = 12;
    RepairSpiPage(allOnCh1, 4);
    EXPECT_EQ(Got(allOnCh1.clockSource), 1);
    EXPECT_EQ(Got(allOnCh1.mosiSource), 2);
    EXPECT_EQ(Got(allOnCh1.csSource), 0);
    EXPECT_EQ(Got(allOnCh1.misoSource), 3);
}

TEST(SpiTrigger, ShowsAndReadsTheGuardTimeInItsUnit)
{
    const std::pair<std::int32_t, ShownGuard> shown[] = {{24, {200, 0}}, {124, {1, 1}}, {0, {8, 0}}};
    for (const auto& [code, guard] : shown)
    {
        EXPECT_DOUBLE_EQ(ShowSpiGuard(code).number, guard.number) << code;
        EXPECT_EQ(ShowSpiGuard(code).unit, guard.unit) << code;
    }
    EXPECT_NEAR(ShowSpiGuard(kSpiHighestGuardCode).number, 16.777, 0.001);
    EXPECT_EQ(ShowSpiGuard(kSpiHighestGuardCode).unit, 2);
    EXPECT_EQ(SpiGuardCode(100, 0), 11);
    EXPECT_EQ(SpiGuardCode(0, 0), 0);
    EXPECT_EQ(SpiGuardCode(1, 3), kSpiHighestGuardCode);
    EXPECT_EQ(SpiLastDataPosition(8), 240);
    EXPECT_EQ(SpiLastDataPosition(31), 50);
    EXPECT_EQ(SpiLastDataPosition(1), 2032);
}

} // namespace
} // namespace kiv::test

namespace kiv::test
{
namespace
{

TEST(ArincTrigger, ShowsAndReadsRates)
{
    const std::pair<std::int32_t, std::string_view> shown[] = {
        {12500, "12.500KHz"}, {100000, "100.000KHz"}, {2'000'000, "2.000000MHz"}, {999, "999 Hz"}};
    for (const auto& [rate, text] : shown)
        EXPECT_EQ(ArincRateText(rate), text);
    const std::pair<std::string_view, std::int32_t> read[] = {
        {"50k", 50000}, {"1.5M", 1'500'000}, {"100", 100}, {"12.500KHz", 12500}};
    for (const auto& [text, rate] : read)
        EXPECT_EQ(ReadArincRate(text), rate) << text;
}

TEST(ArincPage, TakesBothLevelsFromTheSourceChannel)
{
    Bench bench(2);
    bench.KvTrig.SetSourceChannel(2);
    bench.channels.i64VoltThres[2] = 300'000;
    bench.channels.i64VoltThresB[2] = -200'000;
    bench.channels.iProbe[2] = 10;
    Arinc429DecodeFields page{};
    FollowArincTrigger(bench, page);
    EXPECT_EQ(Got(page.source), 2);
    EXPECT_EQ(Got(page.levelAUv), 3'000'000);
    EXPECT_EQ(Got(page.levelBUv), -2'000'000);

    page.levelAUv = 1'000'000;
    CopyArincToTrigger(bench, page);
    EXPECT_EQ(bench.channels.i64VoltThres[2], 100'000);
    EXPECT_EQ(bench.channels.i64VoltThresB[2], -200'000);
    EXPECT_EQ(bench.channels.i64VoltThresB[3], 200'000) << "the other channel's level stays";

    EXPECT_EQ(Arinc429EquipmentText(0), "000 Not Used");
    EXPECT_EQ(Arinc429EquipmentText(0xBC), "0BB Flap Slat Electronics Unit (B767-400)");
    EXPECT_EQ(Arinc429EquipmentText(0xBD), "0BC");
    EXPECT_EQ(Arinc429EquipmentText(247), "341");
}

} // namespace
} // namespace kiv::test

namespace kiv::test
{
namespace
{

TEST(MilTrigger, EachFieldKeepsItsOwnBits)
{
    MilWordPattern command{0, 0};
    SetMilField(command, 12, 5, {0b10001, 0b11111});
    SetMilField(command, 11, 1, {1, 1});
    EXPECT_EQ(Got(command.value), 0b10001'1 << 11);
    EXPECT_EQ(Got(command.mask), 0b11111'1 << 11);
    SetMilField(command, 12, 5, {0, 0});
    EXPECT_EQ(Got(command.value), 1 << 11) << "T/R stays";
    EXPECT_EQ(MilFieldOf(command, 11, 1), (ValueMask{1, 1}));

    MilWordPattern status{0, 0};
    SetMilField(status, 6, 3, {0b101, 0b101});
    EXPECT_EQ(Got(status.mask), 0b101 << 6);
    SetMilField(status, 6, 3, {0xFF, 0xFF});
    EXPECT_EQ(Got(status.mask), 0b111 << 6) << "a field is cut to its width";
}

} // namespace
} // namespace kiv::test

namespace kiv::test
{
namespace
{

TEST(ProfibusTrigger, ReadsRatesAndKnowsWhatEachFormatHolds)
{
    const std::pair<std::string_view, std::int32_t> rates[] = {
        {"1.5 MHz", 1'500'000}, {"500k", 500'000}, {"187500", 187'500}, {"12m", 12}, {"9600 Hz", 9600}};
    for (const auto& [text, rate] : rates)
        EXPECT_EQ(ReadProfibusRate(text), rate) << text;

    const std::pair<int, int> counts[] = {{3, 5}, {5, 18}, {3, 13}, {2, 3}, {0, 0}};
    for (std::size_t i = 0; i < std::size(counts); ++i)
    {
        EXPECT_EQ(ProfibusHeaderCount(ProfibusTelegrams()[i]), counts[i].first) << i;
        EXPECT_EQ(ProfibusEditCount(ProfibusTelegrams()[i]), counts[i].second) << i;
    }
}

} // namespace
} // namespace kiv::test

namespace kiv::test
{
namespace
{

TEST(UsbPage, FollowsAndCopiesBothLinesAndTheSpeed)
{
    Bench bench;
    bench.channels.iProbe[0] = 10;
    UsbDecodeFields page{};
    SetUsbPageDefaults(page);
    page.dPlusThresholdUv = 2'000'000;
    page.speed = UsbSpeed::Low;
    CopyUsbToTrigger(bench, page);
    EXPECT_EQ(bench.channels.i64VoltThres[0], 200'000);
    EXPECT_EQ(bench.KvTrig.SourceB(), TriggerInput::Second);
    EXPECT_EQ(bench.KvTrig.usb.speed, UsbTriggerSpeed::Low);

    UsbDecodeFields followed{};
    FollowUsbTrigger(bench, followed);
    EXPECT_EQ(Got(followed.dPlusSource), 0);
    EXPECT_EQ(Got(followed.dMinusSource), 1);
    EXPECT_EQ(Got(followed.dPlusThresholdUv), 2'000'000);
    EXPECT_EQ(Got(followed.speed), UsbSpeed::Low);

    UsbDecodeFields same{};
    same.dPlusSource = 1;
    same.dMinusSource = 1;
    same.format = static_cast<DataFormat>(9);
    RepairUsbPage(same, 2);
    EXPECT_EQ(Got(same.dMinusSource), 0);
    EXPECT_EQ(Got(same.format), DataFormat::Unset);
}

} // namespace
} // namespace kiv::test

namespace kiv::test
{
namespace
{

template <class Fields>
Fields RandomFields(std::mt19937& random)
{
    std::array<std::uint8_t, sizeof(Fields)> bytes;
    for (std::uint8_t& byte : bytes)
        byte = static_cast<std::uint8_t>(random());
    Fields fields;
    std::memcpy(&fields, bytes.data(), sizeof fields);
    return fields;
}

bool IsIn(std::int64_t value, std::int64_t lowest, std::int64_t highest)
{
    return value >= lowest && value <= highest;
}

// A settings file is outside input: whatever a block holds, every list shows an entry it has after the repair.
TEST(DecodePages, RepairAnyBytesToWhatTheirListsOffer)
{
    std::mt19937 random(20261228);
    for (int round = 0; round < 200; ++round)
    {
        auto uart = RandomFields<UartDecodeFields>(random);
        RepairUartPage(uart, 4);
        EXPECT_TRUE(IsIn(uart.source, 0, 4) && IsIn(uart.dataBits, 4, 16) && IsIn(uart.stopBitsIndex, 0, 7) &&
                    IsIn(static_cast<int>(uart.parity), 0, 4) && IsIn(static_cast<int>(uart.format), 0, 3));

        auto i2c = RandomFields<I2cDecodeFields>(random);
        RepairI2cPage(i2c, 4);
        EXPECT_TRUE(IsIn(i2c.sclSource, 0, 3) && IsIn(i2c.sdaSource, 0, 3) && i2c.sclSource != i2c.sdaSource &&
                    IsIn(static_cast<int>(i2c.addressMode), 0, 2) && IsIn(i2c.sclThresholdUv, 0, 5'000'000));

        auto can = RandomFields<CanDecodeFields>(random);
        RepairCanPage(can, 4);
        EXPECT_TRUE(IsIn(can.source, 0, 4) && IsIn(can.thresholdUv, -5'000'000, 5'000'000) && can.bitRate != 0);

        auto lin = RandomFields<LinDecodeFields>(random);
        RepairLinPage(lin, 4);
        EXPECT_TRUE(IsIn(static_cast<int>(lin.version), 0, 2) && IsIn(lin.thresholdUv, 0, 5'000'000));

        auto spi = RandomFields<SpiDecodeFields>(random);
        RepairSpiPage(spi, 4);
        EXPECT_TRUE(IsIn(spi.clockSource, 0, 3) && IsIn(spi.misoSource, 0, 3) && IsIn(spi.wordBits, 4, 39) &&
                    IsIn(static_cast<int>(spi.wiring), 0, 2) && IsIn(spi.csThresholdUv, 0, 5'000'000));

        auto arinc = RandomFields<Arinc429DecodeFields>(random);
        RepairArincPage(arinc, 4);
        EXPECT_TRUE(IsIn(arinc.equipmentIndex, 0, 247) && IsIn(arinc.toleranceIndex, 0, 19) &&
                    IsIn(static_cast<int>(arinc.rate), 0, 2) && IsIn(arinc.levelBUv, -5'000'000, 5'000'000));

        auto mil = RandomFields<MilStd1553DecodeFields>(random);
        RepairMilPage(mil, 4);
        EXPECT_TRUE(IsIn(mil.responseFromIndex, 0, 8) && IsIn(mil.minimumGapIndex, 0, 8) &&
                    IsIn(static_cast<int>(mil.busPair), 0, 1));

        auto usb = RandomFields<UsbDecodeFields>(random);
        RepairUsbPage(usb, 4);
        EXPECT_TRUE(usb.dPlusSource != usb.dMinusSource && IsIn(static_cast<int>(usb.markedPid), 0, 9) &&
                    IsIn(static_cast<int>(usb.format), -1, 3));

        auto trigger = RandomFields<UartTrigger>(random);
        RepairUartTrigger(trigger);
        EXPECT_LE(UartTriggerItems(trigger).size(), 16U);
        EXPECT_NO_THROW((void)FormatDataString(UartTriggerItems(trigger), trigger.dataBits));
    }
}

} // namespace
} // namespace kiv::test
