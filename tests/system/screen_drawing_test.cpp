// The screen's layers as GDI really draws them, on a window and into the contexts of others.
#include "system/harness/harness.h"
#include "system/screen_stage.h"

namespace kiv::test
{
namespace
{

constexpr Colour kYellow = Rgb(255, 255, 0);
constexpr Colour kOlive = Rgb(128, 128, 0);
constexpr Colour kRed = Rgb(255, 0, 0);
constexpr Colour kGridGrey = Rgb(112, 112, 112);

Rect BoundsOf(win::Dc dc, Colour colour, const Rect& area)
{
    Rect bounds;
    for (int y = area.top; y < area.bottom; ++y)
    {
        for (int x = area.left; x < area.right; ++x)
        {
            if (GetPixel(dc, x, y) == colour)
                bounds = bounds.Union(Rect::At({x, y}, {1, 1}));
        }
    }
    return bounds;
}

/// The grid between the markers at its edges.
constexpr Rect kInsideGrid{70, 80, 530, 460};

// With the second channel on, the first one (the current channel, drawn last) adds only its own part of the afterglow.
TEST(ScreenDrawing, PersistenceKeepsEarlierFramesUntilItsCountIsUp)
{
    for (const bool secondChannel : {false, true})
    {
        ScreenStage stage;
        stage.scope.KvTrig.SetChannelOn(1, secondChannel);
        stage.scope.display.iPersistence = 2 * (secondChannel ? 2 : 1);
        const auto heightAfterFrameAt = [&](int millivolts) {
            stage.scope.SetFrame(14'096, 10'000'000, [=](int, int) { return millivolts; });
            stage.Paint();
            return BoundsOf(stage.screen.BackBuffer(), kYellow, kInsideGrid).Height();
        };
        EXPECT_EQ(heightAfterFrameAt(100), 1) << secondChannel;
        EXPECT_EQ(heightAfterFrameAt(300), 51) << secondChannel;
        EXPECT_EQ(heightAfterFrameAt(500), 1) << secondChannel;
    }
}

TEST(ScreenDrawing, RendersOntoScaledWhitePaperWithinTheGridsAndTheCallersClip)
{
    constexpr int kScale = 2;
    constexpr int kClipRight = 1000;
    ScreenStage stage;
    Instrument& scope = stage.scope;
    scope.display.iPersistence = kEndless;
    scope.view.m_fZoom = true;
    scope.channels.imvVoltDiv[0] = 20; // far beyond both grids
    scope.KvTrig.SetChannelOn(1, false);
    stage.Resize(kDefaultWinSize);

    const Rect& area = scope.layout.m_rcScope;
    const win::Surface paper({kScale * area.Width(), kScale * area.Height()});
    const Rect sheet = Rect::At({}, paper.GetSize());
    paper.Fill(sheet, kWhite);
    {
        const win::SavedDc saved(paper);
        paper.Clip({0, 0, kClipRight, sheet.bottom});
        SetMapMode(paper, MM_ANISOTROPIC);
        SetViewportExtEx(paper, kScale, kScale, nullptr);
        SetWindowExtEx(paper, 1, 1, nullptr);
        SetWindowOrgEx(paper, area.left, area.top, nullptr);
        stage.screen.RenderScreen(paper, true, true);
    }

    const auto onPaper = [&](int y) { return kScale * (y - area.top); };
    const Rect trace = BoundsOf(paper, kOlive, {300, 0, sheet.right, onPaper(scope.layout.m_rcZoomWave.bottom + 3)});
    EXPECT_EQ(trace.top, onPaper(scope.layout.m_rcWave.top));
    EXPECT_EQ(trace.bottom, onPaper(scope.layout.m_rcZoomWave.bottom + 1));
    EXPECT_LE(trace.right, kClipRight);
    const Rect betweenGrids{300, onPaper(scope.layout.m_rcWave.bottom + 1), sheet.right,
                            onPaper(scope.layout.m_rcZoomWave.top)};
    EXPECT_TRUE(BoundsOf(paper, kOlive, betweenGrids).IsEmpty());
    EXPECT_FALSE(BoundsOf(paper, kBlack, {0, 0, 300, onPaper(scope.layout.m_rcWave.top - 4)}).IsEmpty())
        << "the run state";
    EXPECT_EQ(scope.channels.iChColor[0], 14);
}

TEST(ScreenDrawing, DotsCoverTheSamePixelsOnTheScreenAsOnPaper)
{
    ScreenStage stage;
    stage.scope.KvTrig.SetChannelOn(1, false);
    stage.scope.display.iDrawType = DrawType::Dots;
    stage.Paint();
    SaveScreenshot("dots", stage.window);

    const Rect& area = stage.scope.layout.m_rcScope;
    const win::Surface paper({area.right + 1, area.bottom + 1});
    stage.screen.RenderScreen(paper, false, false);

    int dots = 0;
    for (int y = kInsideGrid.top; y < kInsideGrid.bottom; ++y)
    {
        for (int x = kInsideGrid.left; x < kInsideGrid.right; ++x)
        {
            if (GetPixel(paper, x, y) == kGridGrey)
                continue; // paper has the grid over the dots
            const bool onScreen = GetPixel(stage.screen.BackBuffer(), x, y) == kYellow;
            ASSERT_EQ(onScreen, GetPixel(paper, x, y) == kYellow) << x << ' ' << y;
            dots += onScreen ? 1 : 0;
        }
    }
    EXPECT_GT(dots, kInsideGrid.Width());
}

// On the screen the grid lies under the traces; on paper and in pictures it is drawn over them, so that the
// divisions stay readable wherever a trace runs along or across them.
TEST(ScreenDrawing, PaperDrawsTheGridOverTheTraces)
{
    for (const bool invert : {false, true})
    {
        ScreenStage stage;
        OnBoardInstrument& scope = stage.scope;
        scope.KvTrig.SetChannelOn(1, false);
        scope.display.iGridType = GridType::Solid;
        scope.SetFrame(14'096, 10'000'000, [](int, int) { return 100; }); // half a division above the centre

        const Rect& area = scope.layout.m_rcScope;
        const win::Surface paper({area.right + 1, area.bottom + 1});
        paper.Fill(Rect::At({}, paper.GetSize()), kWhite);
        stage.screen.RenderScreen(paper, invert, false);

        const Rect& wave = scope.layout.m_rcWave;
        const int divisionLine = wave.left + (wave.Width() + 1) * 3 / 10;
        const int betweenLines = divisionLine + (wave.Width() + 1) / 20;
        const Colour grid = GetPixel(paper, divisionLine, wave.top + wave.Height() / 16);
        ASSERT_NE(grid, kYellow) << invert;
        int crossings = 0;
        for (int y = wave.top + 1; y < wave.bottom; ++y)
        {
            if (GetPixel(paper, betweenLines, y) != kYellow)
                continue;
            EXPECT_EQ(GetPixel(paper, divisionLine, y), grid) << invert << ' ' << y;
            ++crossings;
        }
        EXPECT_GT(crossings, 0) << invert;
    }
}

TEST(ScreenDrawing, SpectrumReadoutAsksForOneCommitOnly)
{
    ScreenStage stage;
    stage.scope.spectrum.m_iFftSrc = 1;
    MovePointer(stage.window, {200, 200});
    for (int paint = 0; paint < 3; ++paint)
        stage.Paint();
    EXPECT_EQ(std::ranges::count(stage.scope.shell.Log().messages, unsigned{UM_COMMIT_MEASURE_TEXT}, &ShellMessage::id),
              1);
    EXPECT_FALSE(BoundsOf(stage.screen.BackBuffer(), kRed, kInsideGrid).IsEmpty());
}

// Wine asks for such a paint when another thread invalidates and updates the window while it paints by itself.
TEST(ScreenDrawing, APaintWithNothingLeftToPaintDrawsNothing)
{
    ScreenStage stage;
    stage.scope.KvTrig.SetChannelOn(1, false);
    const auto traceAfterFrameAt = [&](int millivolts, bool invalidated) {
        stage.scope.SetFrame(14'096, 10'000'000, [=](int, int) { return millivolts; });
        if (invalidated)
            stage.Paint();
        else
            stage.screen.OnPaint(stage.window);
        return BoundsOf(stage.screen.BackBuffer(), kYellow, kInsideGrid);
    };
    const Rect first = traceAfterFrameAt(100, true);
    EXPECT_EQ(traceAfterFrameAt(300, false), first);
    EXPECT_NE(traceAfterFrameAt(300, true), first);
}

/// GDI hands out the slots of freed objects again, so the slot of a new object climbs only while others leak.
unsigned HighestFreeSlot()
{
    std::array<win::Pen, 200> pens;
    unsigned highest = 0;
    for (win::Pen& pen : pens)
    {
        pen = win::MakePen(kRed);
        highest = std::max<unsigned>(highest, LOWORD(pen.Get()));
    }
    return highest;
}

TEST(ScreenDrawing, LeaksNoGdiObjects)
{
    ScreenStage stage;
    stage.scope.cursors.iCursorFunc = CursorFunc::All;
    stage.scope.math.iMath = MathFunction::Add;
    stage.scope.display.m_fTimeBarEnable = stage.scope.view.m_fZoom = true;
    stage.scope.panel.items[0] = {{"CH1 Probe"}, {"10x", PANEL_BOX}};
    stage.scope.panel.items[1].label = {"", PANEL_PICTURE, static_cast<int>(PanelPicture::MathAdd)};
    const auto everySize = [&] {
        for (int size = kMinWinSize; size <= kMaxWinSize; ++size)
        {
            stage.Resize(size);
            stage.Paint();
            stage.screen.RenderScreen(win::Surface({700, 500}), true, false);
        }
    };
    everySize();
    const unsigned before = HighestFreeSlot();
    for (int round = 0; round < 3; ++round)
        everySize();
    EXPECT_EQ(HighestFreeSlot(), before);
}

} // namespace
} // namespace kiv::test
