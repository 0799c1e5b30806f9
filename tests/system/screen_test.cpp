// The pixels of the running program's window.
#include "base/format.h"
#include "display/core/skin_layout.h"
#include "instrument/wo_sys.h"
#include "system/harness/front_panel.h"
#include "system/harness/harness.h"
#include "unit/support/instruments.h"

namespace kiv::test
{
namespace
{

constexpr Colour kCh1 = Rgb(255, 255, 0);
constexpr Colour kCh2 = Rgb(0, 255, 255);
constexpr Colour kMath = Rgb(255, 0, 0);

/// The grid at size 5 without the markers along its edges. Its centre line is row 266, and a division is 50 pixels.
constexpr Rect kGrid{70, 80, 530, 460};

/// A square wave of two divisions around CH1's ground at row 216, and a level one division above CH2's at row 366.
constexpr std::string_view kRig = "[unit]\nid = R0\nch1 = square frequency=200kHz amplitude=4V\nch2 = dc level=2V\n";

/// Stores the settings with which the program starts.
void Store(const Installation& installation, TestInstrument& settings, int winSize = kDefaultWinSize)
{
    settings.layout.iWinSize = winSize;
    settings.display.m_fHintDisplayEnable = false;
    settings.files.documentsFolder = installation.DocumentsFolder();
    SettingsStore store(settings, settings.hardware, settings.shell);
    ASSERT_TRUE(store.SaveDeviceSettings() && store.SaveEnvironment());
}

Rect WaitForColour(win::WindowRef main, Colour colour, const Rect& area)
{
    Rect bounds;
    WaitUntil("a colour on the screen", [&] { return !(bounds = Picture(main).BoundsOf(colour, area)).IsEmpty(); });
    return bounds;
}

TEST(Screen, ShowsBothDemoTracesAcrossTheGrid)
{
    const Installation installation;
    DemoInstrument settings;
    Store(installation, settings);
    Program kiv(installation);
    const auto main = kiv.WaitUntilReady();
    for (const Colour channel : {kCh1, kCh2})
        EXPECT_EQ(WaitForColour(main, channel, kGrid).Width(), kGrid.Width());
    SaveScreenshot("demo", main);
}

TEST(Screen, DrawsChannelsMathAndCursorsAtTheirLevels)
{
    const Installation installation;
    installation.WriteRig(kRig);
    OnBoardInstrument settings;
    settings.math.iMath = MathFunction::Subtract;
    settings.cursors.iCursorFunc = CursorFunc::All;
    settings.cursors.i64CsrTime = {8'000'000, -8'000'000};
    settings.cursors.m_iCsrVolt = {-7000, 9000};
    Store(installation, settings);
    Program kiv(installation);
    const auto main = kiv.WaitUntilReady();

    constexpr Rect kBetweenCursors{150, 90, 450, 425};
    constexpr int kNoise = 5;
    const Rect square = WaitForColour(main, kCh1, kBetweenCursors);
    EXPECT_NEAR(square.top, 166, kNoise);
    EXPECT_NEAR(square.bottom, 266, kNoise);
    EXPECT_NEAR(WaitForColour(main, kCh2, kBetweenCursors).Centre().y, 316, kNoise);
    // From -4 V to 0 at 2 V per division, below the centre line.
    const Rect difference = WaitForColour(main, kMath, kBetweenCursors);
    EXPECT_NEAR(difference.top, 266, kNoise);
    EXPECT_NEAR(difference.bottom, 366, kNoise);

    const Picture picture(main);
    EXPECT_EQ(picture.Count(kCh1, {500, 80, 501, 460}), 380) << "the active time cursor is solid";
    EXPECT_NEAR(picture.Count(kCh1, {100, 380, 101, 428}), 24, 2) << "the other is dotted";
    EXPECT_EQ(picture.Count(kCh1, {70, 442, 530, 443}), 460) << "the active voltage cursor";
    SaveScreenshot("math-and-cursors", main);
}

TEST(Screen, DrawsTheAutoSetDropDownOnlyWhereItOffersAList)
{
    const Rect key = SkinLayoutFor(kDefaultWinSize).AreaOf(Command::AutoSet);
    const auto keyOf = [](const Installation& installation, TestInstrument& settings) {
        Store(installation, settings);
        Program kiv(installation);
        const Picture picture(kiv.WaitUntilReady());
        EXPECT_EQ(kiv.Close(), 0);
        return picture;
    };
    const Installation demoInstallation;
    DemoInstrument demo;
    const Picture plain = keyOf(demoInstallation, demo);
    const Installation unitInstallation;
    unitInstallation.WriteRig(kRig);
    OnBoardInstrument unit;
    EXPECT_TRUE(keyOf(unitInstallation, unit).Differs(plain, key));
}

TEST(Screen, ShowsAOneSampleGlitchInTheLongestRecord)
{
    const Installation installation;
    installation.WriteRig("[unit]\nid = R0\nch1 = edges active=4V rise=100ps period=1s at=1ms,1.000002ms\n");
    OnBoardInstrument settings;
    settings.KvTrig.recordLength = 64'000'000;
    settings.KvTrig.mode = TriggerMode::Normal;
    settings.timeBase.i64TimeDiv = 10'000; // 500 MS/s, so the pulse of 2 ns meets one sample
    settings.display.fQuickDraw = false;
    Store(installation, settings);
    Program kiv(installation);

    const Rect glitch = WaitForColour(kiv.WaitUntilReady(), kCh1, {70, 90, 530, 190});
    EXPECT_EQ(glitch.Width(), 1);
    EXPECT_NEAR(glitch.left, 300, 1);
}

// The pages with the longest texts, in every language, at the smallest and the largest size but one.
TEST(Screen, KeepsItsStoredSizeOnEveryPageInEveryLanguage)
{
    for (const int size : {2, 7})
    {
        const Installation installation;
        DemoInstrument settings;
        Store(installation, settings, size);
        Program kiv(installation);
        const FrontPanel panel(kiv);
        const win::WindowRef main = panel.Main();
        const SkinLayout& layout = SkinLayoutFor(size);
        ASSERT_EQ(main.ClientRect().Extent(), layout.size);
        const Rect firstItem = FrontPanel::ItemArea(0);
        const Point itemCentre{firstItem.Centre().x * layout.size.cx / 888,
                               firstItem.Centre().y * layout.size.cy / 576};
        for (int row = 0; row < std::ssize(kLanguages); ++row)
        {
            Click(main, layout.AreaOf(Command::UtilityPage).Centre());
            Settle(main);
            Click(main, itemCentre);
            panel.ClickRow(row, std::ssize(kLanguages));
            EXPECT_EQ(main.Text(), woSys::LoadText(TextId::WindowTitle, kLanguages[row]));
            for (int page = 0; page <= static_cast<int>(PanelPage::Acquire); ++page)
            {
                Click(main, layout.AreaOf(static_cast<Command>(static_cast<int>(Command::TriggerPage) + page)).Centre(),
                      page == static_cast<int>(PanelPage::Acquire) ? MouseButton::Right : MouseButton::Left);
                Settle(main);
                SaveScreenshot(Format("size%d-%d-page%d", size, kLanguages[row], page), main);
            }
            EXPECT_EQ(main.ClientRect().Extent(), layout.size);
        }
        EXPECT_EQ(kiv.Close(), 0);
    }
}

} // namespace
} // namespace kiv::test
