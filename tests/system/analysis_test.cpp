// Measurements, the spectrum and the voltmeter in the running program.

#include "analysis/analysis_ids.h"
#include "analysis/core/measure/types.h"
#include "analysis/core/voltmeter/seven_segments.h"
#include "analysis/core/voltmeter/voltmeter.h"
#include "base/format.h"
#include "base/parse.h"
#include "base/text.h"
#include "files/save_load_ids.h"
#include "report/report_ids.h"
#include "system/harness/front_panel.h"
#include "system/harness/harness.h"

namespace kiv::test
{
namespace
{

constexpr Rect kGrid{50, 67, 549, 466};
constexpr Colour kRed = Rgb(255, 0, 0);
constexpr Colour kYellow = Rgb(255, 255, 0);
constexpr Colour kAqua = Rgb(0, 255, 255);

void PressSecondUtilityItem(const FrontPanel& panel, int item)
{
    panel.ShowPage(PanelPage::Utility);
    panel.ClickItem(9);
    panel.ClickItem(item);
}

/// Reads the big digits of a voltmeter row off the screen. A character that is no digit or minus counts as a point.
std::string DigitsOf(win::WindowRef voltmeter, int frameId, Colour colour)
{
    const Picture picture(voltmeter);
    const Rect frame = voltmeter.Item(frameId).Bounds();
    const SevenSegments shapes = SevenSegments::ForRow(frame.Height(), DigitSize::Big);

    std::string digits;
    for (Point cell = frame.TopLeft(); digits.size() < DvmValue::kCharacters; cell.x += shapes.Pitch())
    {
        std::bitset<SevenSegments::kSegments> lit;
        for (std::size_t segment = 0; segment < lit.size(); ++segment)
        {
            const Point twiceMiddle = shapes.segments[segment][0] + shapes.segments[segment][3];
            lit[segment] = picture.At(cell + Point{twiceMiddle.x / 2, twiceMiddle.y / 2}) == colour;
        }
        constexpr std::string_view kCharacters = "0123456789-";
        const auto shown = std::ranges::find(kCharacters, lit, SevenSegments::Lit);
        digits += shown != kCharacters.end() ? *shown : '.';
    }
    return digits;
}

void WaitForReading(win::WindowRef voltmeter, int frameId, int unitId, Colour colour, double value,
                    std::string_view unit)
{
    WaitUntil("a reading within 1 %", [&] {
        const double shown = LeadingDouble(DigitsOf(voltmeter, frameId, colour));
        return std::abs(shown / value - 1) < 0.01 && voltmeter.Item(unitId).Text() == unit;
    });
}

TEST(Analysis, ReportsAndSavesTheFrequencyOfTheDemoSignal)
{
    const Installation installation;
    Program kiv(installation);
    const FrontPanel panel(kiv);
    panel.ShowPage(PanelPage::Measure);
    panel.Choose(0, static_cast<int>(MeasType::Frequency), kNamedMeasTypes);

    panel.ShowPage(PanelPage::Display);
    panel.Choose(0, 1, 3);
    panel.ClickItem(9);
    const auto report = kiv.WaitForWindow("Report");
    Click(report.Item(IDC_REPORT_TABS), {120, 10});
    const auto list = VisibleControl(report, IDC_RPT_MEAS_LIST);

    constexpr std::string_view kStart = "Measurement Type,Current,Max.,Min.,Avg.,StDev\r\nCH1 Frequency,1.28 MHz,";
    Click(list, {40, 30}, MouseButton::Right);
    kiv.ChooseFromMenu(0);
    WaitUntil("the copied table", [&] { return ClipboardText().starts_with(kStart); });

    const std::filesystem::path file = installation.DocumentsFolder() / "statistics.csv";
    report.Post(WM_COMMAND, ID_REPORT_SAVE);
    kiv.AnswerFileDialog("Save As", file);
    WaitUntil("the saved table", [&] { return ContentsOf(file).starts_with(kStart); });
    SaveScreenshot("report", report);
}

TEST(Analysis, TheSpectrumPeaksAtTheFrequencyOfTheDemoSignal)
{
    const Installation installation;
    Program kiv(installation);
    const FrontPanel panel(kiv);
    panel.ShowPage(PanelPage::Display);
    panel.Choose(0, 2, 3);
    panel.Choose(7, 1, 3); // FFT source CH1

    // 2048 points at 40 MS/s, two columns per bin.
    const double peakColumn = kGrid.left + 2 * 2048 * 1.28e6 / 40e6;
    const Rect aboveTheSkirts{kGrid.left, kGrid.Centre().y, kGrid.right, kGrid.bottom - 25};
    const Rect peak = WaitFor("the peak", [&] {
                          const Rect bounds = Picture(panel.Main()).BoundsOf(kRed, aboveTheSkirts);
                          return bounds.IsEmpty() ? std::nullopt : std::optional(bounds);
                      }).value();
    EXPECT_NEAR(peak.Centre().x, peakColumn, 2);
    EXPECT_LT(peak.Width(), 12);
}

TEST(Analysis, TheVoltmeterReadsEachChannelInItsColour)
{
    const Installation installation;
    installation.WriteRig("[unit]\nch1 = sine frequency=250kHz amplitude=4V offset=1V\nch2 = dc level=-1.5V\n");
    Program kiv(installation);
    const FrontPanel panel(kiv);
    PressSecondUtilityItem(panel, 3);
    const auto voltmeter = kiv.WaitForWindow("Digital VoltMeter / Frequency");

    WaitForReading(voltmeter, IDC_DVM_AC_DIGITS, IDC_DVM_AC_UNIT, kYellow, std::sqrt(2), "V");
    WaitForReading(voltmeter, IDC_DVM_RMS_DIGITS, IDC_DVM_RMS_UNIT, kYellow, std::sqrt(3), "V");
    WaitForReading(voltmeter, IDC_DVM_FREQ_DIGITS, IDC_DVM_FREQ_UNIT, kYellow, 250, "KHz");
    Choose(voltmeter.Item(IDC_DVM_SOURCE), 1);
    WaitForReading(voltmeter, IDC_DVM_MEAN_DIGITS, IDC_DVM_MEAN_UNIT, kAqua, -1.5, "V");
    EXPECT_EQ(DigitsOf(voltmeter, IDC_DVM_FREQ_DIGITS, kAqua), "------");

    Click(voltmeter.Item(IDC_DVM_MEAN_BIG));
    WaitUntil("the common box to follow", [&] { return !voltmeter.Item<win::Button>(IDC_DVM_ALL_BIG).IsChecked(); });
    SaveScreenshot("voltmeter", voltmeter);
    voltmeter.Post(WM_CLOSE);
    WaitUntil("the voltmeter to hide", [&] { return !voltmeter.IsVisible(); });
    EXPECT_EQ(voltmeter.Item(IDC_DVM_RUN).Text(), "Run");
    EXPECT_EQ(kiv.Close(), 0);
}

/// A square wave of 100 kHz between 0 V and 4 V, two periods on the screen; `extraEdges` add pulses to its low half.
std::string PulseRig(std::string_view extraEdges = "")
{
    return Format("[rig]\nlog = calls.log\n[unit]\nid = R0\nch1 = edges active=4V period=10us at=2.5us,7.5us%s\n",
                  extraEdges);
}

int CallCount(const Installation& installation, std::string_view call)
{
    const std::string log = ContentsOf(installation.RigFile().parent_path() / "calls.log");
    return static_cast<int>(std::ranges::count_if(Split(log, '\n'), [&](auto line) { return Contains(line, call); }));
}

/// Saves the frame on the screen as a waveform and loads it into the first reference slot.
void TakeReference(const Program& kiv, const FrontPanel& panel)
{
    panel.ShowPage(PanelPage::SaveRecall);
    panel.ClickItem(0);
    const auto dialog = kiv.WaitForWindow("Save/Recall");
    const auto list = dialog.Item(IDC_FILE_LIST);
    Click(dialog.Item(IDC_SAVE));
    WaitUntil("the saved waveform", [&] { return list.Send(LB_GETCOUNT) == 1; });
    list.Send(LB_SETSEL, TRUE, 0);
    Click(dialog.Item(IDC_LOAD_REF1));
    WaitUntil("the loaded slot", [&] { return dialog.Item(IDC_CLEAR_REF1).IsEnabled(); });
    CloseWithButton(dialog, IDOK);
}

TEST(Analysis, APulseOutsideTheMaskStopsTheCaptureWithThatFrameOnScreen)
{
    const Installation installation;
    installation.WriteRig(PulseRig());
    Program kiv(installation);
    const FrontPanel panel(kiv);
    TakeReference(kiv, panel);

    // The open dialog outlines the mask in red; Cancel takes the outline away again.
    const Rect belowTheTriggerMarker{kGrid.left, kGrid.top + 40, kGrid.right, kGrid.bottom};
    const auto maskShown = [&] { return Picture(panel.Main()).Count(kRed, belowTheTriggerMarker) > 0; };
    EXPECT_FALSE(maskShown());
    PressSecondUtilityItem(panel, 1);
    WaitUntil("the mask's preview", maskShown);
    Click(kiv.WaitForWindow("Pass/Fail detect").Item(IDCANCEL));
    WaitUntil("the preview to end", [&] { return !maskShown(); });

    panel.ClickItem(1);
    const auto dialog = kiv.WaitForWindow("Pass/Fail detect");
    EXPECT_EQ(dialog.Item(IDC_PASS_FAIL_TARGET).Text(), "REF 1");
    Choose(dialog.Item(IDC_PASS_FAIL_FAIL_ACTION), 1);
    EXPECT_EQ(dialog.Item(IDC_PASS_FAIL_FAIL_ACTION).Text(), "Just Stop");
    SaveScreenshot("dialog", dialog);
    CloseWithButton(dialog, IDOK);

    // Frames that keep to the mask leave the capture running.
    const int passedFrom = CallCount(installation, "KivRead(");
    WaitUntil("frames that pass", [&] { return CallCount(installation, "KivRead(") >= passedFrom + 5; });
    const int cleanPixels = Picture(panel.Main()).Count(kYellow, kGrid);
    SaveScreenshot("passing", panel.Main());

    installation.WriteRig(PulseRig(",8.5us,8.7us"));
    WaitUntil("the pulse on the screen",
              [&] { return Picture(panel.Main()).Count(kYellow, kGrid) > cleanPixels + 100; });
    const Picture failed(panel.Main());
    const int reads = CallCount(installation, "KivRead(");
    SaveScreenshot("failed", panel.Main());

    // A capture that went on would now draw the square wave without its pulse.
    const int rigChanges = CallCount(installation, "rig changed");
    installation.WriteRig(PulseRig());
    WaitUntil("the clean signal", [&] { return CallCount(installation, "rig changed") > rigChanges; });
    panel.ShowPage(PanelPage::Measure);
    panel.ShowPage(PanelPage::Utility);
    EXPECT_EQ(CallCount(installation, "KivRead("), reads);
    EXPECT_FALSE(Picture(panel.Main()).Differs(failed, kGrid));
    EXPECT_EQ(kiv.Close(), 0);
}

} // namespace
} // namespace kiv::test
