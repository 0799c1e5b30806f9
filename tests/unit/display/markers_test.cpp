#include "display/core/controls.h"
#include "display/core/markers.h"
#include "unit/display/fixtures.h"

#include <gtest/gtest.h>

namespace kiv::test
{
namespace
{

std::vector<Handle> Level(const Instrument& instrument, TriggerLevel level)
{
    return PlaceLevelMarker(instrument, TraceColours::Of(instrument), level);
}

TEST(Markers, LowerChannelsLieOnTopAndReferencesBelow)
{
    OnBoardInstrument scope(2);
    scope.KvTrig.flags = 0;
    scope.acquire.iHwBits = 16;
    scope.channels.iGnd[0] = 12'000;
    LoadReference(scope, 2, [](int) { return 0; });

    std::string order;
    for (const OffsetMarker& marker : PlaceOffsetMarkers(scope, TraceColours::Of(scope), scope.hitAreas))
        order += marker.label;
    EXPECT_EQ(order, "R331");
    EXPECT_EQ(scope.hitAreas.groundMarker[0], (Rect{31, 159, 50, 173}));
}

TEST(Markers, OnlyLevelAIsMirroredForAnInvertedChannel)
{
    ShownFrame scope;
    scope.KvTrig.type = TriggerType::Runt;
    scope.KvTrig.SetInverted(0, true);
    scope.channels.i64VoltThres[0] = scope.channels.i64VoltThresB[0] = 400'000;
    EXPECT_EQ(Level(scope, TriggerLevel::A).at(0).line.from.y, 367);
    EXPECT_EQ(Level(scope, TriggerLevel::B).at(0).line.from.y, 167);

    scope.pointer.m_iDragMode = DragMode::LevelB;
    EXPECT_TRUE(Level(scope, TriggerLevel::B).at(1).dotted);
    scope.channels.i64VoltThresB[0] = 90'000'000'000;
    EXPECT_EQ(Level(scope, TriggerLevel::B).at(0).area, (Rect{539, 67, 549, 72}));
}

TEST(Markers, NoLevelMarkerWithoutAChannelOfItsOwn)
{
    ShownFrame scope;
    EXPECT_TRUE(Level(scope, TriggerLevel::B).empty());
    scope.KvTrig.type = TriggerType::Pattern;
    EXPECT_EQ(Level(scope, TriggerLevel::B).at(0).colour, scope.channels.iChColor[1]);
    scope.KvTrig.SetSourceB(TriggerInput::First);
    EXPECT_TRUE(Level(scope, TriggerLevel::B).empty());
    scope.KvTrig.SetSourceA(TriggerInput::External);
    EXPECT_TRUE(Level(scope, TriggerLevel::A).empty());
}

TEST(Markers, CursorsOffTheGridBecomeFlagsAtItsEdges)
{
    ShownFrame scope;
    scope.cursors.i64CsrTime = {100'000'000, -900'000'000};
    scope.cursors.m_iCsrVolt = {-9000, 2000};
    const auto time = PlaceTimeCursors(scope, TraceColours::Of(scope));
    const auto volt = PlaceVoltCursors(scope, TraceColours::Of(scope));
    EXPECT_EQ(time.at(0).area, (Rect{397, 67, 403, 466}));
    EXPECT_EQ(time.at(1).area, (Rect{45, 67, 55, 77}));
    EXPECT_EQ(volt.at(0).area, (Rect{50, 461, 60, 471}));
    EXPECT_TRUE(volt.at(1).line.from.y == 217 && volt.at(1).dotted);

    scope.roll.m_fRollMode = true;
    scope.cursors.i64CsrTime[0] = -100'000'000;
    EXPECT_EQ(PlaceTimeCursors(scope, TraceColours::Of(scope)).at(0).line.from.x, 450);
    EXPECT_TRUE(PlaceTriggerPosition(scope).empty());
}

TEST(Controls, ChannelKeysShowWhatIsPresentSelectedAndHeld)
{
    ShownFrame scope;
    EXPECT_EQ(ChannelKeyLook(scope, 0), KeyLook::Selected);
    EXPECT_EQ(ChannelKeyLook(scope, 2), KeyLook::Unavailable);
    scope.pointer.m_iDragMode = DragMode::ChannelButton + 1;
    EXPECT_EQ(ChannelKeyLook(scope, 0), KeyLook::Normal);
    EXPECT_EQ(ChannelKeyLook(scope, 1), KeyLook::PressedSelected);
}

TEST(Controls, LabelsTakeTheColourOfTheChannelTheyName)
{
    ShownFrame scope;
    scope.panel.items[0] = {{"CH10 Offset"}, {"CH10", PANEL_BOX | PANEL_ROLL_OFF}};
    const TraceColours colours = TraceColours::Of(scope);
    EXPECT_EQ(PanelCellColours(scope, colours, 0), CellColours{colours.channel[9]});
    EXPECT_EQ(PanelCellColours(scope, colours, 1), (CellColours{palette::kNavy, palette::kAqua}));
    scope.roll.m_fRollMode = true;
    EXPECT_EQ(PanelCellColours(scope, colours, 1), (CellColours{palette::kBlack, palette::kGrey}));
}

} // namespace
} // namespace kiv::test
