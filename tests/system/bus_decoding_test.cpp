// Each of the ten buses, from its shipped rig to the overlay and the Report window.

#include "base/text.h"
#include "bus/bus_dialog_ids.h"
#include "display/core/skin_layout.h"
#include "hwapi/decode_bus_fields.h"
#include "instrument/file_key.h"
#include "instrument/instrument.h"
#include "instrument/settings.h"
#include "report/report_ids.h"
#include "system/harness/front_panel.h"
#include "system/harness/harness.h"
#include "system/harness/test_printer.h"

#include <algorithm>
#include <span>

namespace kiv::test
{
namespace
{

// At the first window size.
constexpr int kDecodeItem = 8;
constexpr int kReportItem = 9;
constexpr Rect kBand{50, 451, 550, 466};
constexpr Rect kLabelRow{50, 436, 550, 451};

constexpr std::int64_t kLogicLevelUv = 1'600'000;

/// The rows behind their time stamps, through the window's own Copy command.
std::vector<std::string> RowsOf(win::WindowRef report)
{
    report.Send(WM_COMMAND, ID_REPORT_COPY);
    const std::string text = ClipboardText();
    std::vector<std::string> rows;
    for (std::string_view line : Split(text, '\n'))
    {
        TakeUntil(line, ',');
        rows.emplace_back(TrimRight(line, ",\r"));
    }
    return rows;
}

bool HasRows(win::WindowRef report, std::span<const std::string> expected)
{
    const std::vector<std::string> rows = RowsOf(report);
    return !std::ranges::search(rows, expected).empty();
}

struct View
{
    int microsecondsPerDivision;
    int millivoltsPerDivision; ///< at the tip of a 10x probe
    std::int64_t triggerLevelUv = kLogicLevelUv;
    bool onBoardCal = true;
    bool inverted = false;
};

/// A program that starts on a bus's rig with that bus set up and the DISPLAY page's Report item in view.
class DecodingProgram
{
public:
    template <class Fields>
    DecodingProgram(const std::string& rig, const Fields& fields, const View& view)
        : m_kiv(Prepare(rig, Fields::kBus, SlotsWith(fields), view)), panel(m_kiv), main(panel.Main())
    {
        panel.ClickItem(kReportItem);
        report = m_kiv.WaitForWindow("Report");
    }

    std::vector<std::string> Rows() const { return RowsOf(report); }

    void ExpectRows(const std::vector<std::string>& expected)
    {
        WaitUntil("the rows from " + expected.front(), [&] { return HasRows(report, expected); });
        WaitUntil("the overlay", [&] {
            const Picture screen(main);
            return screen.Count(kWhite, {kBand.left, kBand.top, kBand.right, kBand.top + 1}) > 100 &&
                   screen.Count(Rgb(255, 0, 0), kLabelRow) > 0;
        });
        SaveScreenshot("report", report);
        report.Post(WM_CLOSE);
        WaitUntil("the window to hide", [&] { return !report.IsVisible(); });
        Settle(main);
        SaveScreenshot("overlay", main);
    }

    Program& Kiv() { return m_kiv; }
    std::filesystem::path Documents() const { return m_installation.DocumentsFolder(); }

private:
    using Slots = std::array<DecodeSlot, kDecodeSlotCount>;

    template <class Fields>
    static Slots SlotsWith(const Fields& fields)
    {
        Slots slots{};
        StoreFields(slots[0][Fields::kBus], fields);
        slots[0][Fields::kBus].SetLabel("Bus 1");
        return slots;
    }

    const Installation& Prepare(const std::string& rig, Bus bus, const Slots& slots, const View& view) const
    {
        std::string text = ContentsOf(ProjectFolder() / "rigs" / rig);
        const std::string identity = view.onBoardCal ? "id = RBUS\n" : "id = RBUS\nmodel = 0xABCF\n";
        m_installation.WriteRig(text.insert(text.find("ch1 ="), identity));

        CWoFileKey key(m_installation.DocumentsFolder());
        key.Create(kEnvironmentKey);
        key.SetDWORDValue("iVer", 0x01040101);
        key.SetDWORDValue("iFlowFunc", static_cast<int>(PanelPage::Display));
        key.SetDWORDValue("iFuncDspStart", 10);
        key.SetRecord("iCurDecode", std::array{bus, Bus::None});
        key.SetRecord("Decode", slots);

        // The simulated units take any bus trigger as the end of the longest pause.
        TriggerRecord trigger = DefaultTriggerRecord(view.onBoardCal);
        trigger.SetInverted(0, view.inverted);
        trigger.type = TriggerType::Uart;
        key.Create(DeviceKey("RBUS"));
        key.SetDWORDValue("Version", 101);
        key.SetRecord("KvTrig", trigger);
        key.SetQWORDValue("i64TimeDiv", 100'000'000 / view.microsecondsPerDivision);
        key.SetRecord("imvVoltDiv", std::array{view.millivoltsPerDivision / 10, view.millivoltsPerDivision / 10});
        key.SetRecord("iGnd", std::array{8000, 3000});
        key.SetRecord("i64VoltThres", std::array{view.triggerLevelUv / 10, view.triggerLevelUv / 10});
        return m_installation;
    }

    Installation m_installation;
    Program m_kiv;

public:
    FrontPanel panel;
    win::WindowRef main;
    win::WindowRef report;
};

UartDecodeFields UartFields()
{
    UartDecodeFields uart{};
    uart.bitRate = 115'200;
    uart.thresholdUv = kLogicLevelUv;
    uart.format = DataFormat::Ascii;
    return uart;
}

TEST(BusDecoding, Arinc429)
{
    const Arinc429DecodeFields arinc{0, Arinc429Leg::A, 2'500'000, -2'500'000, Arinc429Rate::High100000, 9, 6, {}, 1};
    DecodingProgram("bus-arinc429.ini", arinc, {100, 2000}).ExpectRows({"006,203,Pressure altitude,1,12345,3,0"});
}

TEST(BusDecoding, Can)
{
    const CanDecodeFields can{0, CanInput::Low, -1, 0, 2'000'000};
    DecodingProgram("bus-can.ini", can, {50, 1000, 2'000'000})
        .ExpectRows({"Ext. Remote,14611234,4,,2141,ACK", "Data,110,2,00 11,4C12,ACK"});
}

TEST(BusDecoding, DpAux)
{
    const DpAuxDecodeFields aux{100'000, 0, DataFormat::Unset, 1};
    DecodingProgram("bus-dp-aux.ini", aux, {20, 500, 100'000})
        .ExpectRows({"Request,Native Read,00000,1", "Reply,ACK,,,12"});
}

TEST(BusDecoding, I2c)
{
    const I2cDecodeFields i2c{0, 1, kLogicLevelUv, kLogicLevelUv, 0, I2cAddressMode::Bits7, DataFormat::Hex};
    DecodingProgram("bus-i2c.ini", i2c, {100, 2000}).ExpectRows({"Start,68,Write,0F", "Restart,68,Read,18,Stop"});
}

TEST(BusDecoding, Lin)
{
    const LinDecodeFields lin{0, 0, LinVersion::V2_0, LinChecksum::Enhanced, 5'000'000};
    DecodingProgram("bus-lin.ini", lin, {1000, 5000, 5'000'000}).ExpectRows({"23,11 22,29"});
}

TEST(BusDecoding, MilStd1553)
{
    const MilStd1553DecodeFields mil{0, 2'500'000, -2'500'000, MilBusPair::Primary, 9, 0, 8, 8, DataFormat::Hex, 1};
    DecodingProgram("bus-mil-std-1553.ini", mil, {20, 5000, 2'500'000})
        .ExpectRows({"A,Command,5,R,2,1,2841", "A,Data,,,,,BEEF", "A,Status,5,,,,2800"});
}

TEST(BusDecoding, Profibus)
{
    ProfibusDecodeFields profibus{};
    profibus.autoDetect = 1;
    DecodingProgram("bus-profibus.ini", profibus, {100, 2000, 0}).ExpectRows({"SD1,08,02,49,,53", "SC"});
}

TEST(BusDecoding, SpiAcrossTwoUnits)
{
    SpiDecodeFields spi{};
    spi.clockThresholdUv = spi.csThresholdUv = spi.mosiThresholdUv = spi.misoThresholdUv = kLogicLevelUv;
    spi.mosiSource = 1;
    spi.misoSource = 2;
    spi.csSource = 3;
    spi.csActiveLow = spi.msbFirst = 1;
    DecodingProgram("bus-spi.ini", spi, {10, 2000}).ExpectRows({"2,9F,00", "2,00,EF", "2,00,40"});
}

TEST(BusDecoding, Uart)
{
    DecodingProgram("bus-uart.ini", UartFields(), {200, 2000})
        .ExpectRows({"H", "i", "\",\"", "<SP>", "K", "I", "V", "<CR>", "<LF>"});
}

TEST(BusDecoding, Usb)
{
    const UsbDecodeFields usb{kLogicLevelUv, kLogicLevelUv, 0, 1, UsbSpeed::Auto, {}, UsbMarkedPid::Setup, 0, {}, 1};
    DecodingProgram("bus-usb.ini", usb, {20, 2000})
        .ExpectRows({"SETUP,0,0,,,02", "DATA0,,,,80 06 00 01 00 00 40 00,94DD"});
}

/// Opens the AutoSet button's list of kinds and picks one: 0 is the default, then CAN, I2C and UART.
void ChooseAutoSetKind(const FrontPanel& panel, int kind)
{
    constexpr int kKinds = 4;
    const Rect button = SkinLayoutFor(kDefaultWinSize).AreaOf(Command::AutoSet);
    Click(panel.Main(), {button.right - button.Width() / 6, button.top + button.Height() / 2});
    panel.ClickRow(kind, kKinds);
}

// What a new user of scripts/run sees: the folder it lays out, the shipped rig and settings never stored, so that a
// file that the user's copy of the program lacks fails here.
TEST(BusDecoding, TheFolderThatUsersRunDecodesTheUartRig)
{
    const Installation installation(Installation::InPlace{});
    installation.UseShippedRig("bus-uart.ini");
    Program kiv(installation);
    const FrontPanel panel(kiv);
    constexpr int kUart = 3;
    ChooseAutoSetKind(panel, kUart);
    kiv.AnswerMessage("Press Ctrl+Z to return previous setting.");

    const win::WindowRef report = kiv.WaitForWindow("Report");
    const std::vector<std::string> hi{"48", "69", "2C"};
    WaitUntil("the rig's characters", [&] { return HasRows(report, hi); });
    SaveScreenshot("report", report);
    EXPECT_EQ(kiv.Close(), 0);
}

struct AutoSetCase
{
    std::string_view rig;
    int kind; ///< the row of the AutoSet button's list
    std::vector<std::string> rows;
};

TEST(BusDecoding, AutoSetOfABusKindDecodesTheRigsBus)
{
    // The decoders show hexadecimal until the user picks a format; the screen shows what auto-set thinks enough.
    const AutoSetCase cases[] = {
        {"bus-can.ini", 1, {"Data,110,2,00 11,4C12,ACK"}},
        {"bus-i2c.ini", 2, {"Start,68,Write,0F"}},
        {"bus-uart.ini", 3, {"48", "69", "2C"}}, // "Hi,"
    };
    for (const AutoSetCase& test : cases)
    {
        SCOPED_TRACE(test.rig);
        Installation installation;
        std::string rig = ContentsOf(ProjectFolder() / "rigs" / test.rig);
        installation.WriteRig(rig.insert(rig.find("ch1 ="), "id = RBUS\n"));
        CWoFileKey key(installation.DocumentsFolder());
        key.Create(kEnvironmentKey);
        key.SetDWORDValue("iVer", 0x01040101);
        key.SetDWORDValue("fAutoSetMsg", 0);
        key.Close();

        Program kiv(installation);
        const FrontPanel panel(kiv);
        ChooseAutoSetKind(panel, test.kind);

        const win::WindowRef report = kiv.WaitForWindow("Report");
        WaitUntil("the rig's packets", [&] { return HasRows(report, test.rows); });
        Settle(report);
        const std::string name(test.rig.substr(0, test.rig.find('.')));
        SaveScreenshot(name + "-report", report);
        SaveScreenshot(name + "-overlay", panel.Main());
        EXPECT_EQ(kiv.Close(), 0);
    }
}

TEST(BusDecoding, TheDecodeSetupOfTheUartTriggerDecodesWithTheTriggersSettings)
{
    constexpr int kBusSettingItem = 5; // of the TRIGGER page
    constexpr int k115200 = 16;        // in the rate lists
    Installation installation;
    std::string rig = ContentsOf(ProjectFolder() / "rigs" / "bus-uart.ini");
    installation.WriteRig(rig.insert(rig.find("ch1 ="), "id = RBUS\n"));
    CWoFileKey key(installation.DocumentsFolder());
    key.Create(kEnvironmentKey);
    key.SetDWORDValue("iVer", 0x01040101);
    TriggerRecord trigger = DefaultTriggerRecord(true);
    trigger.type = TriggerType::Uart;
    key.Create(DeviceKey("RBUS"));
    key.SetDWORDValue("Version", 101);
    key.SetRecord("KvTrig", trigger);
    key.SetQWORDValue("i64TimeDiv", 500'000); // 200 us per division
    key.SetRecord("i64VoltThres", std::array{kLogicLevelUv / 10, kLogicLevelUv / 10});
    key.Close();

    Program kiv(installation);
    const FrontPanel panel(kiv);
    panel.ShowPage(PanelPage::Trigger);
    panel.ClickItem(kBusSettingItem);
    const win::WindowRef dialog = kiv.WaitForWindow("UART Trigger Settings");
    Choose(dialog.Item(IDC_TR_UART_RATE), k115200);
    Click(dialog.Item(IDC_DECODE_SETUP));

    const win::WindowRef decode = kiv.WaitForWindow("Decode Settings");
    EXPECT_TRUE(win::Button(VisibleControl(decode, IDC_SAME_AS_TRIGGER)).IsChecked());
    EXPECT_EQ(VisibleControl(decode, IDC_UART_RATE).Text(), "115.2K");
    EXPECT_FALSE(VisibleControl(decode, IDC_UART_RATE).IsEnabled()) << "the trigger decides";
    Choose(VisibleControl(decode, IDC_DATA_FORMAT), static_cast<int>(DataFormat::Ascii));
    Click(VisibleControl(decode, IDC_SHOW_REPORT));
    SaveScreenshot("decode", decode);
    Click(VisibleControl(decode, IDC_DECODE_OK));
    WaitUntilGone(decode);
    Click(kiv.WaitForWindow("UART Trigger Settings").Item(IDOK));
    WaitUntilGone(dialog);

    const win::WindowRef report = kiv.WaitForWindow("Report");
    WaitUntil("the rig's text", [&] { return HasRows(report, std::vector<std::string>{"K", "I", "V"}); });
    EXPECT_EQ(kiv.Close(), 0);
}

TEST(BusDecoding, AChoiceOnTheDecodePageChangesTheRowsOfTheNextFrames)
{
    UartDecodeFields uart = UartFields();
    uart.format = DataFormat::Hex;
    DecodingProgram kiv("bus-uart.ini", uart, {200, 2000});
    WaitUntil("hexadecimal rows", [&] {
        const std::vector<std::string> rows = kiv.Rows();
        return !std::ranges::search(rows, std::array{"4B", "49", "56"}).empty();
    });

    kiv.panel.ClickItem(kDecodeItem);
    const auto decode = kiv.Kiv().WaitForWindow("Decode Settings");
    Choose(VisibleControl(decode, IDC_DATA_FORMAT), static_cast<int>(DataFormat::Ascii));
    Click(VisibleControl(decode, IDC_DECODE_OK));
    WaitUntilGone(decode);
    kiv.ExpectRows({"K", "I", "V"});
}

TEST(BusDecoding, InvertedChannelOfAUnitCalibratedBySoftware)
{
    UartDecodeFields uart = UartFields();
    uart.thresholdUv = -kLogicLevelUv;
    uart.idleLow = 1;
    DecodingProgram("bus-uart.ini", uart, {200, 2000, kLogicLevelUv, false, true}).ExpectRows({"K", "I", "V"});
}

TEST(BusDecoding, OverlayAlsoFillsTheZoomWindow)
{
    DecodingProgram kiv("bus-uart.ini", UartFields(), {200, 2000});
    kiv.ExpectRows({"K", "I", "V"});
    kiv.panel.ClickButton(Command::Zoom);
    WaitUntil("a label in each window", [&] {
        const Picture screen(kiv.main);
        return screen.Count(Rgb(255, 0, 0), {50, 320, 80, 365}) > 0 && screen.Count(Rgb(255, 0, 0), kLabelRow) > 0;
    });
    SaveScreenshot("zoom", kiv.main);
}

TEST(BusDecoding, AHardCopyWhileDecodingPrintsTheScreenWithItsOverlay)
{
    constexpr int kHardCopyCommand = 2720;
    DecodingProgram kiv("bus-uart.ini", UartFields(), {200, 2000});
    const auto job = kiv.Documents() / "hard-copy.ps";
    const TestPrinter printer(job);
    ASSERT_TRUE(printer.IsInstalled());
    kiv.ExpectRows({"K", "I", "V"});
    kiv.main.Post(WM_COMMAND, kHardCopyCommand);
    kiv.Kiv().AnswerMessage("Start to print(Y/N)", IDYES);
    const std::string postScript = printer.WaitForJob();
    EXPECT_NE(postScript.find("%%Page: 1"), std::string::npos);
    // For Ghostscript to show: gs -sDEVICE=png16m -o page.png FILE.ps
    EXPECT_TRUE(KeepFile("BusDecoding.HardCopy-page.ps", postScript));
}

TEST(ReportWindow, SavesItsRows)
{
    DecodingProgram kiv("bus-uart.ini", UartFields(), {200, 2000});
    WaitUntil("rows", [&] { return kiv.Rows().size() > 9; });
    const std::filesystem::path file = kiv.Documents() / "rows.csv";
    kiv.report.Post(WM_COMMAND, ID_REPORT_SAVE);
    kiv.Kiv().AnswerFileDialog("Save As", file);
    WaitUntil("the file", [&] { return ContentsOf(file).starts_with("Timestamp,Data,Status\n"); });
    EXPECT_TRUE(Contains(ContentsOf(file), " us,K,\n"));
}

TEST(ReportWindow, ScrollsIgnoresForeignDataAndKeepsItsStateWhenClosed)
{
    DecodingProgram kiv("bus-uart.ini", UartFields(), {1000, 2000});
    WaitUntil("many rows", [&] { return kiv.Rows().size() > 70; });
    const win::ScrollBar bar(VisibleControl(kiv.report, IDC_REPORT_SCROLL));
    const win::ListView list(VisibleControl(kiv.report, IDC_REPORT_LIST));
    EXPECT_LT(list.RowCount(), 20);

    Click(list);
    TurnWheel(list, {50, 50}, -3);
    WaitUntil("three rows further", [&] { return bar.Send(SBM_GETPOS) == 3; });
    list.Send(LVM_SETCOLUMNWIDTH, 1, 77);

    const std::string wildPointers(1256, '\x7F');
    for (const ULONG_PTR kind : {1, 2})
    {
        const COPYDATASTRUCT data{kind, static_cast<DWORD>(wildPointers.size()),
                                  const_cast<char*>(wildPointers.data())};
        kiv.report.Send(WM_COPYDATA, 0, &data);
    }
    PressKey(VK_ESCAPE);
    PressKey(VK_RETURN);
    Settle(kiv.report);
    EXPECT_TRUE(kiv.report.IsVisible());

    const Rect place = kiv.report.ScreenRect();
    kiv.report.Post(WM_CLOSE);
    WaitUntil("the window to hide", [&] { return !kiv.report.IsVisible(); });
    kiv.panel.ClickItem(kReportItem);
    WaitUntil("the window to return", [&] { return kiv.report.IsVisible(); });
    EXPECT_EQ(kiv.report.ScreenRect(), place);
    EXPECT_EQ(bar.Send(SBM_GETPOS), 3);
    EXPECT_EQ(list.Send(LVM_GETCOLUMNWIDTH, 1), 77);

    Click(kiv.report.Item(IDC_REPORT_TABS), {80, 10});
    WaitUntil("the statistics tab", [&] { return !list.IsVisible(); });
    SaveScreenshot("statistics", kiv.report);
    EXPECT_EQ(kiv.Kiv().Close(), 0);
}

} // namespace
} // namespace kiv::test
