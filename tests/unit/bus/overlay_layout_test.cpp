#include "base/format.h"
#include "bus/core/overlay_layout.h"
#include "decoders/core/item_words.h"
#include "decoders/core/library.h"
#include "unit/support/instruments.h"

#include <gmock/gmock.h>

namespace kiv::test
{
namespace
{

using testing::ElementsAre;

DecodedFrame FrameOf(const std::vector<std::pair<int, std::string>>& fields)
{
    DecodedFrame frame;
    for (const auto& [position, text] : fields)
    {
        decoders::PackText(text, frame.m_pDecodeWords);
        frame.m_pDecodeIndex.resize(frame.m_pDecodeWords.size(), position);
    }
    return frame;
}

/// Samples 1000 to 1099 fall on the columns 0 to 99.
constexpr OverlayAxis kAxis{.area = {0, 0, 99, 50},
                            .scale = {.span = 100'000, .position = 0, .columns = 100},
                            .firstSample = 1000,
                            .firstSamplePs = -50'000,
                            .samplePeriodPs = 1000};

std::vector<std::string> Boxes(const DecodedFrame& frame)
{
    std::vector<std::string> texts;
    for (const OverlayBox& box : LayOutOverlay(frame, decoders::ConvertField, kAxis))
        texts.push_back(Format("%d-%d %s", box.left, box.right, box.text));
    return texts;
}

TEST(OverlayLayout, EachBoxShowsTheFieldThatBeginsAtItsLeftEdge)
{
    const DecodedFrame frame = FrameOf({{10, "gone"},
                                        {990, "three words"},
                                        {1010, "1"},
                                        {1020, "I"},
                                        {1030, "two words"},
                                        {1040, "E"},
                                        {1090, "open"},
                                        {1200, "beyond"},
                                        {1300, "I"}});
    EXPECT_THAT(Boxes(frame), ElementsAre("0-10 three words", "10-20 1", "30-40 two words", "90-200 open"));
    EXPECT_TRUE(LayOutOverlay(frame, nullptr, kAxis).empty());
    EXPECT_TRUE(Boxes({}).empty());
}

TEST(OverlayLayout, OnlyCanFieldsTradeTheirPrefixForAColour)
{
    DecodedFrame frame = FrameOf({{1010, "ID=123"}, {1020, "I"}});
    EXPECT_THAT(Boxes(frame), ElementsAre("10-20 ID=123"));
    frame.busName = "CAN Bus";
    EXPECT_THAT(Boxes(frame), ElementsAre("10-20 123"));
    EXPECT_EQ(LayOutOverlay(frame, decoders::ConvertField, kAxis).at(0).colour, Rgb(255, 0, 255));
}

TEST(OverlayLayout, DenseFieldsCostNoMoreThanTheColumns)
{
    std::vector<std::pair<int, std::string>> fields;
    for (int position = 0; position < 100'000; ++position)
        fields.emplace_back(position, "55");
    OverlayAxis axis = kAxis;
    axis.samplePeriodPs = 1;
    EXPECT_THAT(LayOutOverlay(FrameOf(fields), decoders::ConvertField, axis).size(),
                testing::AllOf(testing::Ge(99U), testing::Le(200U)));
}

TEST(OverlayLayout, AxisFollowsTheTracesInBothWindows)
{
    OnBoardInstrument instrument; // 20 us across 500 columns from x = 50; a record of 10,000 samples
    instrument.SetFrame(12'000, 100'000'000);
    instrument.layout.m_rcZoomWave = {50, 400, 549, 466};
    instrument.frame.m_AcqBlock.triggerOffsetPs[0] = 400'000;

    const OverlayAxis main = MakeOverlayAxis(instrument, {6000, 0, 2'000'000, false});
    EXPECT_EQ(main.ColumnOf(6000), 300 + 50 + 10);
    EXPECT_EQ(main.ColumnOf(6400), 300 + 50 + 10 + 100);
    const OverlayAxis zoom = MakeOverlayAxis(instrument, {1000, -50'000'000, 2'000'000, true});
    EXPECT_EQ(zoom.ColumnOf(8000), 300 + 2 + 100);
}

} // namespace
} // namespace kiv::test
