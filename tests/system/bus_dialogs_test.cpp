// The Decode dialog and the bus-trigger dialogs in the running program: what is entered is what is stored, and
// what Cancel leaves alone.

#include "bus/bus_dialog_ids.h"
#include "bus/core/i2c_rules.h"
#include "hwapi/decode_bus_fields.h"
#include "hwapi/trigger_record.h"
#include "instrument/file_key.h"
#include "instrument/settings.h"
#include "instrument/wo_sys.h"
#include "system/harness/front_panel.h"
#include "system/harness/harness.h"

namespace kiv::test
{
namespace
{

// On the DISPLAY page's second part, and on the TRIGGER page.
constexpr int kDecodeItem = 8;
constexpr int kBusSettingItem = 5;
constexpr int kTriggerTypeCount = 21;
constexpr int kAddressCondition = 4; // of the I2C trigger's "Trigger On" list

// The records are packed, so the checks take copies of their fields.
template <class T>
T Got(T field)
{
    return field;
}

class BusDialogs : public testing::Test
{
protected:
    void Start(std::string_view rig, TriggerType type, void (*setUp)(TriggerRecord&) = nullptr)
    {
        std::string text = ContentsOf(ProjectFolder() / "rigs" / rig);
        installation.WriteRig(text.insert(text.find("ch1 ="), "id = RBUS\n"));
        CWoFileKey key(installation.DocumentsFolder());
        key.Create(kEnvironmentKey);
        key.SetDWORDValue("iVer", 0x01040101);
        key.SetDWORDValue("iFlowFunc", static_cast<int>(PanelPage::Display));
        key.SetDWORDValue("iFuncDspStart", 10);
        TriggerRecord trigger = DefaultTriggerRecord(true);
        trigger.type = type;
        if (setUp)
            setUp(trigger);
        key.Create(DeviceKey("RBUS"));
        key.SetDWORDValue("Version", 101);
        key.SetRecord("KvTrig", trigger);
        key.Close();
        kiv.emplace(installation);
        panel.emplace(*kiv);
    }

    win::WindowRef OpenDecode() const
    {
        panel->ShowPage(PanelPage::Display);
        panel->ClickItem(kDecodeItem);
        return kiv->WaitForWindow("Decode Settings");
    }

    win::WindowRef OpenTrigger(std::string_view title) const
    {
        panel->ShowPage(PanelPage::Trigger);
        panel->ClickItem(kBusSettingItem);
        return kiv->WaitForWindow(title);
    }

    static void ChooseBus(win::WindowRef decode, Bus bus, int controlOfItsPage)
    {
        Choose(VisibleControl(decode, IDC_SELECT_DECODE), static_cast<int>(bus));
        VisibleControl(decode, controlOfItsPage);
        Settle(decode);
    }

    static void Close(win::WindowRef dialog, int button)
    {
        Click(VisibleControl(dialog, button));
        WaitUntilGone(dialog);
    }

    /// After the program has ended.
    template <class Record>
    Record Stored(std::string_view key, std::string_view name) const
    {
        CWoFileKey file(installation.DocumentsFolder());
        file.Create(key);
        Record record{};
        EXPECT_TRUE(file.QueryRecord(name, record)) << name;
        return record;
    }

    Installation installation;
    std::optional<Program> kiv;
    std::optional<FrontPanel> panel;
};

TEST_F(BusDialogs, UartPageAndTriggerStoreWhatIsChosenAndTyped)
{
    Start("bus-uart.ini", TriggerType::Uart);
    auto decode = OpenDecode();
    SaveScreenshot("decode-disable", decode);
    ChooseBus(decode, Bus::Uart, IDC_UART_DATA_BITS);
    Choose(VisibleControl(decode, IDC_UART_DATA_BITS), 3);
    Choose(VisibleControl(decode, IDC_UART_RATE), 16);
    EXPECT_EQ(VisibleControl(decode, IDC_UART_THRESHOLD_TEXT).Text(), "0 V") << "a zero block";
    SaveScreenshot("decode-uart", decode);
    Close(decode, IDC_DECODE_OK);

    auto trigger = OpenTrigger("UART Trigger Settings");
    EXPECT_EQ(trigger.Item(IDC_TR_UART_RATE).Text(), "9600") << "a rate never stored";
    ReplaceText(trigger.Item(IDC_TR_UART_DATA), R"(4Xh, "A,B", 0x41)");
    Choose(trigger.Item(IDC_TR_UART_CONDITION), 1);
    EXPECT_TRUE(trigger.Item(IDC_TR_UART_BYPASS).IsEnabled());
    SaveScreenshot("tr-uart", trigger);
    Close(trigger, IDOK);

    trigger = OpenTrigger("UART Trigger Settings");
    EXPECT_EQ(trigger.Item(IDC_TR_UART_DATA).Text(), R"(4Xh, "A,B", 41h)");
    Click(trigger.Item(IDC_DECODE_SETUP));
    decode = kiv->WaitForWindow("Decode Settings");
    EXPECT_EQ(VisibleControl(decode, IDC_UART_RATE).Text(), "115.2K");
    Click(VisibleControl(decode, IDC_COPY_TO_TRIGGER));
    Close(decode, IDC_DECODE_OK);
    trigger = kiv->WaitForWindow("UART Trigger Settings");
    EXPECT_EQ(trigger.Item(IDC_TR_UART_RATE).Text(), "115200") << "reloaded after the Decode dialog";
    Close(trigger, IDCANCEL);
    ASSERT_EQ(kiv->Close(), 0);

    const auto slots = Stored<std::array<DecodeSlot, kDecodeSlotCount>>(kEnvironmentKey, "Decode");
    const auto page = LoadFields<UartDecodeFields>(slots[0][Bus::Uart]);
    EXPECT_EQ(Got(page.dataBits), 7);
    EXPECT_EQ(Got(page.bitRate), 115200);
    EXPECT_EQ(Got(page.stopBitsIndex), 0);
    EXPECT_EQ((Stored<std::array<Bus, kDecodeSlotCount>>(kEnvironmentKey, "iCurDecode")[0]), Bus::Uart);

    const UartTrigger uart = Stored<TriggerRecord>(DeviceKey("RBUS"), "KvTrig").uart;
    EXPECT_EQ(Got(uart.bitRate), 9600) << "the trigger dialog's Cancel undid the copy";
    EXPECT_EQ(Got(uart.condition), UartCondition::DataAfterBreak);
    ASSERT_EQ(uart.itemCount, 5);
    EXPECT_EQ(Got(uart.itemValue[0]), 0x40);
    EXPECT_EQ(Got(uart.itemMask[0]), 0xF0);
    EXPECT_EQ(Got(uart.itemValue[2]), ',');
    EXPECT_EQ(Got(uart.itemKind[4]), UartItemKind::Hex);
}

TEST_F(BusDialogs, SameAsTriggerTakesTheTriggersSettingsAndGivesBackThePagesOwn)
{
    Start("bus-uart.ini", TriggerType::Uart, [](TriggerRecord& trigger) {
        trigger.uart.bitRate = 19200;
        trigger.uart.dataBits = 5;
    });
    const auto decode = OpenDecode();
    ChooseBus(decode, Bus::Uart, IDC_UART_DATA_BITS);
    const auto rate = VisibleControl(decode, IDC_UART_RATE);
    const auto dataBits = VisibleControl(decode, IDC_UART_DATA_BITS);
    Choose(rate, 16);
    Choose(dataBits, 3);

    Click(VisibleControl(decode, IDC_SAME_AS_TRIGGER));
    EXPECT_EQ(rate.Text(), "19.2K");
    EXPECT_EQ(dataBits.Text(), "5");
    EXPECT_FALSE(rate.IsEnabled()) << "the trigger decides the rate while the page follows it";
    Click(VisibleControl(decode, IDC_SAME_AS_TRIGGER));
    EXPECT_EQ(rate.Text(), "115.2K");
    EXPECT_EQ(dataBits.Text(), "7");
    EXPECT_TRUE(rate.IsEnabled());

    Click(VisibleControl(decode, IDC_SAME_AS_TRIGGER));
    Click(VisibleControl(decode, IDC_PAGE_DEFAULT));
    EXPECT_FALSE(win::Button(VisibleControl(decode, IDC_SAME_AS_TRIGGER)).IsChecked()) << "Default stops following";
    EXPECT_EQ(rate.Text(), "9.6K");
    EXPECT_EQ(dataBits.Text(), "8");
    Close(decode, IDC_DECODE_OK);
    ASSERT_EQ(kiv->Close(), 0);

    const auto slots = Stored<std::array<DecodeSlot, kDecodeSlotCount>>(kEnvironmentKey, "Decode");
    EXPECT_EQ(Got(slots[0][Bus::Uart].sameAsTrigger), 0);
    EXPECT_EQ(Got(LoadFields<UartDecodeFields>(slots[0][Bus::Uart]).bitRate), 9600);
}

TEST_F(BusDialogs, I2cPageKeepsTheLinesApartAndTheTriggerTakesATenBitAddress)
{
    Start("bus-i2c.ini", TriggerType::Edge);
    auto decode = OpenDecode();
    ChooseBus(decode, Bus::I2c, IDC_I2C_SDA);
    EXPECT_FALSE(VisibleControl(decode, IDC_SAME_AS_TRIGGER).IsEnabled()) << "the trigger is not I2C";
    Choose(VisibleControl(decode, IDC_I2C_SDA), 0);
    EXPECT_EQ(VisibleControl(decode, IDC_I2C_SCL).Text(), "CH2");
    Click(VisibleControl(decode, IDC_I2C_10_BITS));
    Click(VisibleControl(decode, IDC_I2C_SDA_THRESHOLD));
    PressKey(VK_END); // the slider's highest threshold
    Settle(decode);
    SaveScreenshot("decode-i2c", decode);
    Close(decode, IDC_DECODE_OK);

    panel->ShowPage(PanelPage::Trigger);
    panel->Choose(0, static_cast<int>(TriggerType::I2c), kTriggerTypeCount);
    auto trigger = OpenTrigger("I2C Trigger Settings");
    EXPECT_FALSE(trigger.Item(IDC_TR_I2C_ADDRESS).IsEnabled()) << "Start matches no address";
    Choose(trigger.Item(IDC_TR_I2C_CONDITION), kAddressCondition);
    Click(trigger.Item(IDC_I2C_10_BITS));
    EXPECT_FALSE(trigger.Item(IDC_TR_I2C_READ_WRITE).IsEnabled());
    Click(trigger.Item(IDC_TR_I2C_WRITE));
    ReplaceText(trigger.Item(IDC_TR_I2C_ADDRESS), "3FFh");
    SaveScreenshot("tr-i2c", trigger);
    Close(trigger, IDOK);

    trigger = OpenTrigger("I2C Trigger Settings");
    EXPECT_EQ(trigger.Item(IDC_TR_I2C_ADDRESS).Text(), "3FFh");
    Close(trigger, IDCANCEL);
    ASSERT_EQ(kiv->Close(), 0);

    const auto slots = Stored<std::array<DecodeSlot, kDecodeSlotCount>>(kEnvironmentKey, "Decode");
    const DecodeBusSettings& block = slots[0][Bus::I2c];
    EXPECT_EQ(Got(block.formatMark), DecodeBusSettings::kFormatMark);
    const auto page = LoadFields<I2cDecodeFields>(block);
    EXPECT_EQ(Got(page.sclSource), 1);
    EXPECT_EQ(Got(page.sdaSource), 0);
    EXPECT_EQ(Got(page.addressMode), I2cAddressMode::Bits10);
    EXPECT_EQ(Got(page.sdaThresholdUv), std::int64_t{kI2cThresholdHighestMv} * 1000);
    EXPECT_NE(Got(page.sclThresholdUv), Got(page.sdaThresholdUv)) << "the clock's slider was not moved";

    const I2cTrigger i2c = Stored<TriggerRecord>(DeviceKey("RBUS"), "KvTrig").i2c;
    EXPECT_EQ(Got(i2c.matchAddress), 1);
    EXPECT_EQ(Got(i2c.onStart), 0);
    EXPECT_EQ(Got(i2c.addressWidth), I2cAddressWidth::Bits10);
    EXPECT_EQ(Got(i2c.direction), I2cDirection::Write);
    EXPECT_EQ(Got(i2c.addressValue), 0x3FF);
    EXPECT_EQ(Got(i2c.addressMask), 0x3FF);
}

TEST_F(BusDialogs, CanPageDetectsTheRateAndTheTriggerMatchesAnIdentifierAndData)
{
    Start("bus-can.ini", TriggerType::Can);
    auto decode = OpenDecode();
    ChooseBus(decode, Bus::Can, IDC_CAN_AUTO_RATE);
    Click(VisibleControl(decode, IDC_CAN_AUTO_RATE));
    EXPECT_FALSE(VisibleControl(decode, IDC_CAN_RATE).IsEnabled());
    SaveScreenshot("decode-can", decode);
    Close(decode, IDC_DECODE_OK);

    auto trigger = OpenTrigger("CAN Trigger Settings");
    EXPECT_EQ(trigger.Item(IDC_TR_CAN_RATE).Text(), "500K");
    EXPECT_FALSE(trigger.Item(IDC_TR_CAN_ID).IsEnabled());
    Choose(trigger.Item(IDC_TR_CAN_CONDITION), static_cast<int>(CanCondition::Id11AndData));
    ReplaceText(trigger.Item(IDC_TR_CAN_ID), "1X3h");
    ReplaceText(trigger.Item(IDC_TR_CAN_FIRST_BYTE), "11h");
    ReplaceText(trigger.Item(IDC_TR_CAN_FIRST_BYTE + 2), "'A'");
    ReplaceText(trigger.Item(IDC_TR_CAN_RATE), "1.5m");
    SaveScreenshot("tr-can", trigger);
    Close(trigger, IDOK);

    trigger = OpenTrigger("CAN Trigger Settings");
    EXPECT_EQ(trigger.Item(IDC_TR_CAN_ID).Text(), "1X3h");
    EXPECT_EQ(trigger.Item(IDC_TR_CAN_FIRST_BYTE + 1).Text(), "XXh") << "an empty byte before the last";
    EXPECT_EQ(trigger.Item(IDC_TR_CAN_RATE).Text(), "1.5M");
    Close(trigger, IDOK);
    ASSERT_EQ(kiv->Close(), 0);

    const auto slots = Stored<std::array<DecodeSlot, kDecodeSlotCount>>(kEnvironmentKey, "Decode");
    EXPECT_EQ(Got(LoadFields<CanDecodeFields>(slots[0][Bus::Can]).bitRate), -500'000);
    const CanTrigger can = Stored<TriggerRecord>(DeviceKey("RBUS"), "KvTrig").can;
    EXPECT_EQ(Got(can.bitRate), 1'500'000) << "an unedited rate is kept as it was, not as its text reads";
    EXPECT_EQ(Got(can.idValue), 0x103);
    EXPECT_EQ(Got(can.idMask), 0x70F);
    EXPECT_EQ(Got(can.dataCount), 3);
    EXPECT_EQ(Got(can.dataValue[2]), 'A');
}

TEST_F(BusDialogs, LinTriggerWritesAsItIsTypedAndCancelPutsItBack)
{
    Start("bus-lin.ini", TriggerType::Lin);
    auto decode = OpenDecode();
    ChooseBus(decode, Bus::Lin, IDC_LIN_VERSION);
    Choose(VisibleControl(decode, IDC_LIN_RATE), 8);
    Choose(VisibleControl(decode, IDC_LIN_VERSION), 2);
    SaveScreenshot("decode-lin", decode);
    Close(decode, IDC_DECODE_OK);

    auto trigger = OpenTrigger("LIN Trigger Settings");
    EXPECT_EQ(trigger.Item(IDC_TR_LIN_RATE).Text(), "9600") << "a rate never stored";
    Choose(trigger.Item(IDC_TR_LIN_CONDITION), static_cast<int>(LinCondition::IdMatch));
    ReplaceText(trigger.Item(IDC_TR_LIN_ID), "3Xh");
    ReplaceText(trigger.Item(IDC_TR_LIN_RATE), "19.2K");
    EXPECT_FALSE(trigger.Item(IDC_TR_LIN_FIRST_DATA).IsEnabled());
    SaveScreenshot("tr-lin", trigger);
    Close(trigger, IDOK);

    trigger = OpenTrigger("LIN Trigger Settings");
    EXPECT_EQ(trigger.Item(IDC_TR_LIN_ID).Text(), "3Xh");
    ReplaceText(trigger.Item(IDC_TR_LIN_ID), "12b");
    Close(trigger, IDCANCEL);
    ASSERT_EQ(kiv->Close(), 0);

    const auto slots = Stored<std::array<DecodeSlot, kDecodeSlotCount>>(kEnvironmentKey, "Decode");
    const auto page = LoadFields<LinDecodeFields>(slots[0][Bus::Lin]);
    EXPECT_EQ(Got(page.bitRate), 19200);
    EXPECT_EQ(Got(page.version), LinVersion::V2_1);
    const LinTrigger lin = Stored<TriggerRecord>(DeviceKey("RBUS"), "KvTrig").lin;
    EXPECT_EQ(Got(lin.condition), LinCondition::IdMatch);
    EXPECT_EQ(Got(lin.bitRate), 19200);
    EXPECT_EQ(Got(lin.idValue), 0x30);
    EXPECT_EQ(Got(lin.idMask), 0xF0) << "Cancel put back the pattern before the malformed one";
}

TEST_F(BusDialogs, SpiPageGreysUnusedLinesAndTheTriggerTakesWordsOrAString)
{
    Start("bus-spi.ini", TriggerType::Spi);
    auto decode = OpenDecode();
    ChooseBus(decode, Bus::Spi, IDC_SPI_MODE);
    EXPECT_EQ(VisibleControl(decode, IDC_SPI_MODE).Text(), "2 Wire-SPI") << "the defaults of a new block";
    EXPECT_FALSE(VisibleControl(decode, IDC_SPI_MISO).IsEnabled());
    Choose(VisibleControl(decode, IDC_SPI_MODE), static_cast<int>(SpiWiring::FourWire));
    EXPECT_TRUE(VisibleControl(decode, IDC_SPI_MISO).IsEnabled());
    EXPECT_FALSE(VisibleControl(decode, IDC_SPI_GUARD).IsEnabled());
    SaveScreenshot("decode-spi", decode);
    Close(decode, IDC_DECODE_OK);

    auto trigger = OpenTrigger("SPI Trigger Settings");
    EXPECT_EQ(trigger.Item(IDC_TR_SPI_GUARD).Text(), "8.000");
    Choose(trigger.Item(IDC_TR_SPI_CONDITION), static_cast<int>(SpiCondition::Data));
    ReplaceText(trigger.Item(IDC_TR_SPI_DATA_0), "A5h");
    ReplaceText(trigger.Item(IDC_TR_SPI_DATA_1), "1XXXb");
    SaveScreenshot("tr-spi-hex", trigger);
    const int hexHeight = trigger.ScreenRect().Height();
    Click(trigger.Item(IDC_TR_SPI_ASCII));
    EXPECT_LT(trigger.ScreenRect().Height(), hexHeight) << "the dialog shrinks to one row";
    EXPECT_EQ(trigger.Item(IDC_TR_SPI_DATA_0).Text(), "") << "A5h is no character";
    ReplaceText(trigger.Item(IDC_TR_SPI_DATA_0), "AB");
    ReplaceText(trigger.Item(IDC_TR_SPI_GUARD), "100");
    SaveScreenshot("tr-spi-ascii", trigger);
    Close(trigger, IDOK);
    trigger = OpenTrigger("SPI Trigger Settings");
    EXPECT_EQ(trigger.Item(IDC_TR_SPI_DATA_0).Text(), "AB");
    EXPECT_FALSE(trigger.Item(IDC_TR_SPI_DATA_1).IsVisible()) << "a string takes the place of the words";
    Close(trigger, IDCANCEL);
    ASSERT_EQ(kiv->Close(), 0);

    const auto slots = Stored<std::array<DecodeSlot, kDecodeSlotCount>>(kEnvironmentKey, "Decode");
    EXPECT_EQ(slots[0][Bus::Spi].formatMark, DecodeBusSettings::kFormatMark);
    EXPECT_EQ(Got(LoadFields<SpiDecodeFields>(slots[0][Bus::Spi]).wiring), SpiWiring::FourWire);
    const SpiTrigger spi = Stored<TriggerRecord>(DeviceKey("RBUS"), "KvTrig").spi;
    EXPECT_EQ(Got(spi.condition), SpiCondition::Data);
    EXPECT_EQ(Got(spi.dataFormat), SpiDataFormat::Ascii);
    EXPECT_EQ(Got(spi.dataValue[1]), 'B');
    EXPECT_EQ(Got(spi.dataMask[1]), 0xFF);
    EXPECT_EQ(Got(spi.dataMask[2]), 0);
    EXPECT_EQ(Got(spi.guardCode), 11) << "100 ns";
}

TEST_F(BusDialogs, ArincPageOpensWithItsDefaultsAndTheTriggerComparesARange)
{
    Start("bus-arinc429.ini", TriggerType::Arinc429);
    auto decode = OpenDecode();
    ChooseBus(decode, Bus::Arinc429, IDC_ARINC_EQUIPMENT);
    EXPECT_EQ(VisibleControl(decode, IDC_ARINC_LEVEL_A_TEXT).Text(), "2.50 V");
    EXPECT_EQ(VisibleControl(decode, IDC_ARINC_TOLERANCE).Text(), "10%");
    Choose(VisibleControl(decode, IDC_ARINC_EQUIPMENT), 1);
    SaveScreenshot("decode-arinc429", decode);
    Close(decode, IDC_DECODE_OK);

    auto trigger = OpenTrigger("ARINC429 Trigger Settings");
    EXPECT_EQ(trigger.Item(IDC_TR_ARINC_DATA).Text(), "XXXXXh") << "a record never set up";
    Choose(trigger.Item(IDC_TR_ARINC_COMPARISON), static_cast<int>(ArincComparison::InRange));
    ReplaceText(trigger.Item(IDC_TR_ARINC_LABEL), "10h");
    ReplaceText(trigger.Item(IDC_TR_ARINC_UPPER), "20h");
    ReplaceText(trigger.Item(IDC_TR_ARINC_RATE), "50k");
    SaveScreenshot("tr-arinc429", trigger);
    Close(trigger, IDOK);
    trigger = OpenTrigger("ARINC429 Trigger Settings");
    EXPECT_EQ(trigger.Item(IDC_TR_ARINC_UPPER).Text(), "20h");
    EXPECT_EQ(trigger.Item(IDC_TR_ARINC_RATE).Text(), "50.000KHz");
    // The field completes a pattern with its suffix, and the suffix typed after it goes over that one.
    for (const auto& [typed, shown] : {std::pair{"1X01XXXXb", "1x01xxxxb"}, std::pair{"A5h", "a5h"}})
    {
        ReplaceText(trigger.Item(IDC_TR_ARINC_LABEL), typed);
        EXPECT_EQ(trigger.Item(IDC_TR_ARINC_LABEL).Text(), shown);
    }
    TypeText("0");
    EXPECT_EQ(trigger.Item(IDC_TR_ARINC_LABEL).Text(), "a5h0") << "the caret stays at the end";
    Click(trigger.Item(IDC_TRIGGER_DEFAULT));
    EXPECT_EQ(trigger.Item(IDC_TR_ARINC_COMPARISON).Text(), "=");
    EXPECT_EQ(trigger.Item(IDC_TR_ARINC_LABEL).Text(), "XXh");
    EXPECT_FALSE(trigger.Item(IDC_TR_ARINC_UPPER).IsVisible());
    Close(trigger, IDCANCEL); // which puts back what Default changed
    ASSERT_EQ(kiv->Close(), 0);

    const auto slots = Stored<std::array<DecodeSlot, kDecodeSlotCount>>(kEnvironmentKey, "Decode");
    const auto page = LoadFields<Arinc429DecodeFields>(slots[0][Bus::Arinc429]);
    EXPECT_EQ(Got(page.equipmentIndex), 1);
    EXPECT_EQ(Got(page.levelBUv), -2'500'000);
    EXPECT_EQ(Got(page.initialised) & 1, 1);
    const ArincTrigger arinc = Stored<TriggerRecord>(DeviceKey("RBUS"), "KvTrig").arinc;
    EXPECT_EQ(arinc.initialised, 1);
    EXPECT_EQ(Got(arinc.labelComparison), ArincComparison::InRange);
    EXPECT_EQ(arinc.labelValue, 0x10);
    EXPECT_EQ(arinc.labelMask, 0x20);
    EXPECT_EQ(Got(arinc.bitRate), 50'000);
    EXPECT_EQ(Got(arinc.errors), ArincTrigger::kAllErrors);
}

TEST_F(BusDialogs, MilTriggerStoresEachFieldInItsOwnBits)
{
    Start("bus-mil-std-1553.ini", TriggerType::MilStd1553);
    auto decode = OpenDecode();
    ChooseBus(decode, Bus::MilStd1553, IDC_MIL_BUS_PAIR);
    EXPECT_FALSE(VisibleControl(decode, IDC_SAME_AS_TRIGGER).IsEnabled());
    EXPECT_EQ(VisibleControl(decode, IDC_MIL_TO).Text(), "12 us");
    Choose(VisibleControl(decode, IDC_MIL_BUS_PAIR), 1);
    SaveScreenshot("decode-mil-std-1553", decode);
    Close(decode, IDC_DECODE_OK);

    auto trigger = OpenTrigger("MIL-STD-1553 Trigger Settings");
    Click(trigger.Item(IDC_TR_MIL_STATUS));
    const auto busyCaption = trigger.Item(IDC_TR_MIL_STATUS_B + IDC_TR_MIL_CAPTION_OFFSET);
    MovePointer(busyCaption, busyCaption.ClientRect().Centre());
    WaitUntil("the caption's long name", [&] {
        return std::ranges::any_of(kiv->Windows(), [](auto window) { return ClassOf(window) == "tooltips_class32"; });
    });
    SaveScreenshot("tr-mil-std-1553-tip");
    Click(trigger.Item(IDC_TR_MIL_COMMAND));
    ReplaceText(trigger.Item(IDC_TR_MIL_COMMAND_ADDRESS), "11h");
    ReplaceText(trigger.Item(IDC_TR_MIL_COMMAND_TR), "1b");
    Click(trigger.Item(IDC_TR_MIL_ON_GAP));
    EXPECT_FALSE(trigger.Item(IDC_TR_MIL_COMMAND_ADDRESS).IsEnabled());
    EXPECT_TRUE(trigger.Item(IDC_TR_MIL_LONGER_BITS).IsEnabled());
    SaveScreenshot("tr-mil-std-1553", trigger);
    Close(trigger, IDOK);
    trigger = OpenTrigger("MIL-STD-1553 Trigger Settings");
    EXPECT_EQ(trigger.Item(IDC_TR_MIL_COMMAND_ADDRESS).Text(), "11h");
    EXPECT_TRUE(win::Button(trigger.Item(IDC_TR_MIL_ON_GAP)).IsChecked());
    Close(trigger, IDCANCEL);
    ASSERT_EQ(kiv->Close(), 0);

    const auto slots = Stored<std::array<DecodeSlot, kDecodeSlotCount>>(kEnvironmentKey, "Decode");
    EXPECT_EQ(Got(LoadFields<MilStd1553DecodeFields>(slots[0][Bus::MilStd1553]).busPair), MilBusPair::Secondary);
    const MilTrigger mil = Stored<TriggerRecord>(DeviceKey("RBUS"), "KvTrig").mil;
    EXPECT_EQ(mil.initialised, 1);
    EXPECT_EQ(Got(mil.condition), MilCondition::TimeGap);
    EXPECT_EQ(Got(mil.words[0].value), 0b10001'1 << 11);
    EXPECT_EQ(Got(mil.words[0].mask), 0b11111'1 << 11);
    EXPECT_EQ(Got(mil.longerGapBits), 10);
}

TEST_F(BusDialogs, ProfibusTriggerLaysOutTheFieldsOfEachStartDelimiter)
{
    Start("bus-profibus.ini", TriggerType::Profibus);
    auto decode = OpenDecode();
    ChooseBus(decode, Bus::Profibus, IDC_PROFI_RATE);
    Choose(VisibleControl(decode, IDC_PROFI_RATE), 2);
    SaveScreenshot("decode-profibus", decode);
    Close(decode, IDC_DECODE_OK);

    auto trigger = OpenTrigger("ProfiBus Trigger Settings");
    const int shortHeight = trigger.ScreenRect().Height();
    Choose(trigger.Item(IDC_TR_PROFI_FORMAT), static_cast<int>(ProfibusFormat::Sd2));
    EXPECT_TRUE(trigger.Item(IDC_TR_PROFI_FIRST_EDIT + 17).IsVisible());
    EXPECT_EQ(trigger.Item(IDC_TR_PROFI_FIRST_LABEL + 8).Text(), "DU 0+");
    EXPECT_GT(trigger.ScreenRect().Height(), shortHeight);
    SaveScreenshot("tr-profibus-sd2", trigger);
    Choose(trigger.Item(IDC_TR_PROFI_FORMAT), static_cast<int>(ProfibusFormat::Sc));
    EXPECT_FALSE(trigger.Item(IDC_TR_PROFI_FIRST_EDIT).IsVisible());
    EXPECT_LT(trigger.ScreenRect().Height(), shortHeight);
    SaveScreenshot("tr-profibus-sc", trigger);
    Choose(trigger.Item(IDC_TR_PROFI_FORMAT), static_cast<int>(ProfibusFormat::Sd3));
    // The edits add the suffix themselves once the digits are complete.
    ReplaceText(trigger.Item(IDC_TR_PROFI_FIRST_EDIT), "1X01XXXX");
    ReplaceText(trigger.Item(IDC_TR_PROFI_FIRST_EDIT + 3), "5A");
    Close(trigger, IDOK);
    trigger = OpenTrigger("ProfiBus Trigger Settings");
    EXPECT_EQ(trigger.Item(IDC_TR_PROFI_FIRST_EDIT).Text(), "1X01XXXXb");
    EXPECT_EQ(trigger.Item(IDC_TR_PROFI_FIRST_LABEL + 3).Text(), "DU 0+");
    Close(trigger, IDCANCEL);
    ASSERT_EQ(kiv->Close(), 0);

    const auto slots = Stored<std::array<DecodeSlot, kDecodeSlotCount>>(kEnvironmentKey, "Decode");
    EXPECT_EQ(Got(LoadFields<ProfibusDecodeFields>(slots[0][Bus::Profibus]).bitRate), 45450)
        << "the entry's own rate, not its rounded text";
    const ProfibusTrigger profibus = Stored<TriggerRecord>(DeviceKey("RBUS"), "KvTrig").profibus;
    EXPECT_EQ(profibus.initialised, 1);
    EXPECT_EQ(Got(profibus.format), ProfibusFormat::Sd3);
    EXPECT_EQ(Got(profibus.headerCount), 3);
    EXPECT_EQ(profibus.headerValue[0], 0x90);
    EXPECT_EQ(profibus.headerMask[0], 0xB0);
    EXPECT_EQ(profibus.dataValue[0], 0x5A);
    EXPECT_EQ(Got(profibus.dataCount), 8);
}

TEST_F(BusDialogs, UsbPageKeepsItsLinesApartAndTheTriggerReopensInItsMode)
{
    Start("bus-usb.ini", TriggerType::Usb);
    auto decode = OpenDecode();
    ChooseBus(decode, Bus::Usb, IDC_USB_PLUS);
    EXPECT_EQ(VisibleControl(decode, IDC_USB_SPEED).Text(), "Auto Detect") << "a new block's defaults";
    Choose(VisibleControl(decode, IDC_USB_PLUS), 1);
    EXPECT_EQ(VisibleControl(decode, IDC_USB_MINUS).Text(), "CH1");
    SaveScreenshot("decode-usb", decode);
    Close(decode, IDC_DECODE_OK);

    auto trigger = OpenTrigger("USB 1.1 Trigger Settings");
    Choose(trigger.Item(IDC_TR_USB_COMPARISON), static_cast<int>(UsbComparison::AtMost));
    ReplaceText(trigger.Item(IDC_TR_USB_ADDRESS), "1Fh");
    ReplaceText(trigger.Item(IDC_TR_USB_FIRST_DATA), "12h");
    ReplaceText(trigger.Item(IDC_TR_USB_FIRST_DATA + 2), "34h");
    Click(trigger.Item(IDC_TR_USB_ON_CRC));
    SaveScreenshot("tr-usb", trigger);
    Close(trigger, IDOK);
    trigger = OpenTrigger("USB 1.1 Trigger Settings");
    EXPECT_TRUE(win::Button(trigger.Item(IDC_TR_USB_ON_CRC)).IsChecked()) << "the CRC mode reopens as itself";
    Close(trigger, IDCANCEL);
    ASSERT_EQ(kiv->Close(), 0);

    const auto slots = Stored<std::array<DecodeSlot, kDecodeSlotCount>>(kEnvironmentKey, "Decode");
    const auto page = LoadFields<UsbDecodeFields>(slots[0][Bus::Usb]);
    EXPECT_EQ(Got(page.dPlusSource), 1);
    EXPECT_EQ(Got(page.dMinusSource), 0);
    EXPECT_EQ(page.initialised, 1);
    const UsbTrigger usb = Stored<TriggerRecord>(DeviceKey("RBUS"), "KvTrig").usb;
    EXPECT_EQ(usb.initialised, 1);
    EXPECT_EQ(usb.addressValue, 0);
    EXPECT_EQ(usb.addressMask, 0x1F);
    EXPECT_EQ(Got(usb.dataCount), 3);
    EXPECT_EQ(Got(usb.condition), UsbTrigger::kAllCrcChecks);
}

TEST_F(BusDialogs, CancelPutsBackTheBlocksThatOpeningTheDialogFilled)
{
    Start("bus-dp-aux.ini", TriggerType::Edge);
    auto decode = OpenDecode();
    ChooseBus(decode, Bus::DpAux, IDC_DP_AUX_SOURCE);
    EXPECT_EQ(VisibleControl(decode, IDC_DP_AUX_THRESHOLD_TEXT).Text(), "1.60 V") << "filled when the dialog opened";
    ReplaceText(VisibleControl(decode, IDC_LABEL_NAME), "AUX");
    SaveScreenshot("decode-dp-aux", decode);
    Close(decode, IDC_DECODE_CANCEL);
    ASSERT_EQ(kiv->Close(), 0);

    const auto slots = Stored<std::array<DecodeSlot, kDecodeSlotCount>>(kEnvironmentKey, "Decode");
    EXPECT_EQ(slots[0][Bus::DpAux].Label(), "");
    EXPECT_EQ(LoadFields<DpAuxDecodeFields>(slots[0][Bus::DpAux]).initialised, 0);
    EXPECT_EQ((Stored<std::array<Bus, kDecodeSlotCount>>(kEnvironmentKey, "iCurDecode")[0]), Bus::None);
}

// DisplayPort AUX has no bus trigger. Its page has "Same as Trigger Settings." and "Copy Settings To Trigger" as the
// other pages do; they change nothing, and a missing library greys them with the rest.
TEST_F(BusDialogs, DpAuxPageHasTheTriggerLinksThatDoNothing)
{
    constexpr std::array kLinks = {IDC_SAME_AS_TRIGGER, IDC_COPY_TO_TRIGGER};
    for (const bool libraryPresent : {true, false})
    {
        SCOPED_TRACE(libraryPresent ? "with the library" : "without the library");
        if (!libraryPresent)
            std::filesystem::remove(installation.ProgramFolder() / "YbDPAuxCh.dll");
        Start("bus-dp-aux.ini", TriggerType::Edge);
        auto decode = OpenDecode();
        ChooseBus(decode, Bus::DpAux, IDC_DP_AUX_SOURCE);
        for (const int link : kLinks)
            EXPECT_EQ(VisibleControl(decode, link).IsEnabled(), libraryPresent) << link;
        EXPECT_EQ(VisibleControl(decode, IDC_DP_AUX_SOURCE).IsEnabled(), libraryPresent);
        EXPECT_FALSE(win::Button(VisibleControl(decode, IDC_SAME_AS_TRIGGER)).IsChecked());
        SaveScreenshot(libraryPresent ? "decode-dp-aux-links" : "decode-dp-aux-links-missing", decode);
        if (libraryPresent)
        {
            for (const int link : kLinks)
                Click(VisibleControl(decode, link));
            EXPECT_TRUE(VisibleControl(decode, IDC_DP_AUX_SOURCE).IsEnabled()) << "nothing follows a trigger";
        }
        Close(decode, IDC_DECODE_OK);
        ASSERT_EQ(kiv->Close(), 0);

        const auto trigger = Stored<TriggerRecord>(DeviceKey("RBUS"), "KvTrig");
        EXPECT_EQ(trigger.type, TriggerType::Edge);
        const auto slots = Stored<std::array<DecodeSlot, kDecodeSlotCount>>(kEnvironmentKey, "Decode");
        const auto fields = LoadFields<DpAuxDecodeFields>(slots[0][Bus::DpAux]);
        EXPECT_EQ(Got(fields.source), 0);
        EXPECT_EQ(Got(fields.thresholdUv), 1'600'000);
        EXPECT_EQ(Got(fields.initialised), 1);
    }
}

TEST_F(BusDialogs, ABusWhoseLibraryIsMissingCanBeChosenButItsPageIsGreyed)
{
    std::filesystem::remove(installation.ProgramFolder() / "YbLin.dll");
    Start("bus-lin.ini", TriggerType::Edge);
    auto decode = OpenDecode();
    ChooseBus(decode, Bus::Lin, IDC_LIN_VERSION);
    EXPECT_FALSE(VisibleControl(decode, IDC_LIN_VERSION).IsEnabled());
    EXPECT_TRUE(VisibleControl(decode, IDC_SELECT_DECODE).IsEnabled());
    WaitUntil("the warning to blink", [&] { return decode.Item(IDC_LIBRARY_MISSING).IsVisible(); });
    SaveScreenshot("decode-library-missing", decode);
    WaitUntil("the warning to go", [&] { return !decode.Item(IDC_LIBRARY_MISSING).IsVisible(); });
    ChooseBus(decode, Bus::Uart, IDC_UART_DATA_BITS);
    EXPECT_TRUE(VisibleControl(decode, IDC_UART_DATA_BITS).IsEnabled());
    Close(decode, IDC_DECODE_OK);
    EXPECT_EQ(kiv->Close(), 0);
}

TEST_F(BusDialogs, ShowTheirTextsWholeInEveryLanguage)
{
    Start("bus-uart.ini", TriggerType::Uart);
    for (int row = 0; row < std::ssize(kLanguages); ++row)
    {
        panel->ShowPage(PanelPage::Utility);
        panel->Choose(0, row, std::ssize(kLanguages));
        const std::string language = std::to_string(static_cast<int>(kLanguages[static_cast<std::size_t>(row)]));
        auto decode = OpenDecode();
        ChooseBus(decode, Bus::Uart, IDC_UART_THRESHOLD_TEXT);
        SaveScreenshot("decode-uart-" + language, decode);
        Close(decode, IDC_DECODE_CANCEL);
        auto trigger = OpenTrigger("UART Trigger Settings");
        SaveScreenshot("tr-uart-" + language, trigger);
        Close(trigger, IDCANCEL);
    }
    EXPECT_EQ(kiv->Close(), 0);
}

} // namespace
} // namespace kiv::test
