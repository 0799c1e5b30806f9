#include "acquisition/core/worker.h"
#include "kivrun/core/simulator.h"
#include "panel/core/dialogs/display_options.h"
#include "panel/core/dialogs/product_info.h"
#include "panel/core/dialogs/setting_ranges.h"
#include "panel/core/dialogs/video_identification.h"
#include "unit/support/panel_bench.h"

#include <gtest/gtest.h>

namespace kiv::test
{
namespace
{

TEST(ScaledField, ShowsAValueInItsBestUnitAndReadsItBackExactly)
{
    const struct
    {
        std::span<const FieldUnit> units;
        std::int64_t value;
        const char *text, *unit;
    } cases[] = {
        {kPicosecondUnits, 1'020'000, "1.02", "us"},
        {kPicosecondUnits, 10'000'000'000'000, "10", "S"},
        {kPicosecondUnits, 0, "0", "ns"},
        {kMicrovoltUnits, -2'501'000, "-2.501", "V"},
        {kMillivoltUnits, 1001, "1.001", "V"},
        {kHertzUnits, 1001, "1.001", "KHz"},
        {kHertzUnits, 900, "900", "Hz"},
    };
    for (const auto& c : cases)
    {
        ScaledField field(c.units);
        field.ChooseUnitFor(c.value);
        EXPECT_EQ(field.Text(c.value), c.text);
        EXPECT_EQ(field.Unit().name, c.unit);
        EXPECT_EQ(field.Read(c.text), c.value);
    }
}

TEST(ScaledField, RoundsFrequenciesForShowAndSaturatesWhatIsTyped)
{
    ScaledField field(kHertzUnits);
    field.ChooseUnitFor(1'234'567);
    EXPECT_EQ(FormatEngNumber(field, 1'234'567, 3), "1.235");
    EXPECT_EQ(field.Text(-250'000), "-0.25");
    EXPECT_EQ(ParseEngNumber(field, "1e30"), INT32_MAX);
    EXPECT_EQ(ParseEngNumber(field, "MHz"), 0);
}

TEST(SettingRanges, FollowTheTimeBaseTheResolutionAndTheProbe)
{
    TestInstrument scope(kOnBoard, 1);
    scope.timeBase.i64TimeDiv = 100'000'000;
    EXPECT_EQ(DelayRange(scope).Fit(-10'000'000), -5'000'000);
    EXPECT_EQ(DelayRange(scope).Fit(1500), 0);

    scope.acquire.iHwBits = 14;
    EXPECT_EQ(HoldOffRange(scope).step, 40'000);
    EXPECT_EQ(PulseWidthRange(scope).Fit(0), 10'000);
    EXPECT_EQ(PulseWidthRange(scope).Fit(1'234'560), 1'234'000);

    scope.channels.imvVoltDiv[0] = 5000;
    scope.channels.iProbe[0] = 10'000;
    EXPECT_EQ(OffsetRange(scope, 0).Fit(INT64_MAX), 1'500'000'000'000);
}

TEST(DisplayOptions, WriteBackWhatTheyShowAndWhatWasPressed)
{
    TestInstrument scope(kDemo, 1);
    scope.acquire.iAwgMethod = 1;
    DisplayOptions options = DisplayOptions::Of(scope);
    options.generatorMethod = 0;
    for (const OptionGroup& group : OptionTree(false))
    {
        for (const OptionItem& item : group.items)
        {
            if (item.caption == "Hide Grid" || item.caption == "Show Label Name")
                item.Press(options);
        }
    }
    options.ApplyTo(scope);
    EXPECT_EQ(scope.display.iGridType, GridType::None);
    EXPECT_TRUE(scope.channels.fShowLabelName);
    EXPECT_EQ(scope.channels.iChColor, kDefaultChannelColours);
    EXPECT_EQ(scope.acquire.iAwgMethod, 1);
}

TEST(ProductInfo, TellsTheMemoryFromTheIdAndSaysLittleOfAnUnknownUnit)
{
    TestInstrument scope(kSoftwareCal, 1);
    DeviceRecord& unit = scope.devices.m_DevRec[0];
    unit.hardwareVersion = 0x23;
    unit.SetDeviceId("RK0001");
    EXPECT_EQ(DescribeProduct(scope, scope.hardware).recordLength, "512K/Channel");
    EXPECT_EQ(DescribeProduct(scope, scope.hardware).hardwareVersion, "Ver 3.03");

    unit.SetDeviceId("RZ0001");
    EXPECT_EQ(DescribeProduct(scope, scope.hardware).model, "Unknown Device");
    EXPECT_EQ(DescribeProduct(scope, scope.hardware).serialNumber, "");
}

VideoFinding Identify(ModelCode model, std::string_view signal)
{
    TestInstrument scope(model, 1);
    scope.channels.imvVoltDiv[0] = 5000;
    sim::Simulator hardware(Format("[unit]\nmodel = 0x%X\nprobe1 = 1\nch1 = %s", model, signal));
    const VideoFinding finding = IdentifyVideo(scope, hardware, Worker(1000));
    EXPECT_EQ(scope.channels.imvVoltDiv[0], 5000);
    return finding;
}

TEST(VideoIdentification, FindsBothStandardsOnBothModels)
{
    for (const ModelCode model : {ModelCode::Software512K, ModelCode::Software2M})
    {
        const VideoFinding pal = Identify(model, "video standard=pal");
        ASSERT_EQ(pal.outcome, VideoFinding::Outcome::Found);
        EXPECT_EQ(pal.signal.standard, VideoStandard::PalSecam);
        EXPECT_NEAR(pal.signal.lineMillihertz, 15'625'000, 500);

        const VideoFinding ntsc = Identify(model, "video standard=ntsc");
        ASSERT_EQ(ntsc.outcome, VideoFinding::Outcome::Found);
        EXPECT_EQ(ntsc.signal.standard, VideoStandard::Ntsc);
        EXPECT_NEAR(ntsc.signal.lineMillihertz, 15'734'260, 500);
    }
}

TEST(VideoIdentification, EndsByItselfWithoutVideo)
{
    EXPECT_EQ(Identify(ModelCode::Software512K, "dc level=0V").outcome, VideoFinding::Outcome::NoSignal);
    EXPECT_NE(Identify(ModelCode::Software512K, "square frequency=1MHz amplitude=1V").outcome,
              VideoFinding::Outcome::Found);
}

} // namespace
} // namespace kiv::test
