#include "unit/support/panel_bench.h"

#include <gmock/gmock.h>

namespace kiv::test
{
namespace
{

using testing::ElementsAre;
using enum TriggerInput;
constexpr PanelPage kPage = PanelPage::Trigger;

TEST(TriggerPage, ShowsWhatEachModelOffers)
{
    PanelBench demo(kDemo);
    EXPECT_EQ(demo.Page(kPage), "Type=[Edge];Mode=[Auto];Record Length=[2K (50 us)];Source=[CH1];;Slope=[Rising];;"
                                "Delay Trigger=[Off];;");

    PanelBench onBoard(kOnBoard);
    onBoard.KvTrig.SetDelayed(true);
    onBoard.KvTrig.delayPs = 1'500'000;
    onBoard.KvTrig.holdOffOn = 1;
    onBoard.KvTrig.holdOffTicks = 125;
    EXPECT_EQ(onBoard.Page(kPage), "Type=[Edge];Mode=[Auto];Record Length=[10K (20 us)];Source=[CH1];;Slope=[Rising];;"
                                   "Delay Trigger=[1.500 us];Holdoff=[1 us];Coupling=[DC]");
    EXPECT_TRUE(onBoard.panel.items[7].Has(PANEL_WHEEL) && onBoard.panel.items[8].Has(PANEL_WHEEL));

    onBoard.roll.m_fRollMode = true;
    EXPECT_EQ(onBoard.Page(kPage), "Type=[Edge];Mode=(Auto);;Source=[CH1];;Slope=[Rising];;"
                                   "Delay Trigger=(1.500 us);Holdoff=(1 us);Coupling=(DC)");
}

TEST(TriggerPage, ShowsTheItemsOfEveryType)
{
    const Texts expected{
        "Type=[Edge];Source=[CH1];;Slope=[Rising];",
        "Type=[Video];Source=[CH1];;Video Trig On=[Scan Line];Line #=[ANY]",
        "Type=[Width];Source=[CH1];;#344=;Width Time=[< 8 ns]",
        "Type=[Runt];Source=[CH1];;#358=;Width Time=[Off]",
        "Type=[Pattern];Source A=[CH1];Source B=[CH2];#332=;[Width Time]=[Off]",
        "Type=[State];Source A=[CH1];Source B=[CH2];#401=;=[]",
        "Type=[Timeout];Source=[CH1];;#398=;Width Time=[> 8 ns]",
        "Type=[Transition];Source=[CH1];;#484=;Width Time=[< 8 ns]",
        "Type=[Setup/Hold];Data=[CH1];Clock=[CH2];#463=[2 ns];#460=[3 ns]",
        "Type=[B-Trig];Source A=[CH1];Source B=[CH2];#480=;B after A=[8 ns]",
        "Type=[B-Event];Source A=[CH1];Source B=[CH2];#476=;Event Count=[1]",
        "Type=[Window];Source=[CH1];;#488=;",
        "Type=[I²C];SCL=[CH1];SDA=[CH2];I2C Para.=Setting...;",
        "Type=[CAN];Source=[CH1];;CAN Para.=Setting...;",
        "Type=[UART];Source=[CH1];;UART Para.=Setting...;",
        "Type=[LIN];Source=[CH1];;LIN Para.=Setting...;",
        "Type=[ProfiBus];Source=[CH1];;ProfiBus Para.=Setting...;",
        "Type=[ARINC];Source=[CH1];;ARINC Para.=Setting...;",
        "Type=[MIL];Source=[CH1];;MIL Para.=Setting...;",
        "Type=[USB];D +=[CH1];D -=[CH2];USB 1.1 Para.=Setting...;",
        "Type=[SPI];SCL=[CH1];SDA=[CH2];SPI Para.=Setting...;",
    };
    PanelBench bench(kOnBoard);
    bench.KvTrig.setupPs = 2000;
    bench.KvTrig.holdPs = 3000;
    for (int type = 0; type < kTriggerTypeCount; ++type)
    {
        bench.Click(kPage, 0, type);
        EXPECT_EQ(bench.Item(0) + ";" + bench.Item(3) + ";" + bench.Item(4) + ";" + bench.Item(5) + ";" + bench.Item(6),
                  expected[type]);
    }
}

TEST(TriggerPage, OffersTheTypesOfTheModel)
{
    const auto offered = [](ModelCode model, bool basicOnly = false) {
        PanelBench bench(model);
        bench.devices.m_fModelSuffixEF[0] |= basicOnly;
        bench.Click(kPage, 0);
        return bench.host.lists.empty() ? 0 : bench.host.lists[0].Count();
    };
    EXPECT_EQ(offered(kOnBoard), 21);
    EXPECT_EQ(offered(kOnBoard, true), 3);
    EXPECT_EQ(offered(kSoftwareCal), 3);
    EXPECT_EQ(offered(ModelCode::Software50Ms), 0);
}

TEST(TriggerPage, SendsItsSettingsAfterEveryCallEvenACancelledOne)
{
    PanelBench bench(kSoftwareCal);
    bench.controls.BuildPanelPage(PanelPage::Cursor);
    bench.controls.OnTriggerItem(TriggerItem::None);
    EXPECT_EQ(bench.panel.iFlowFunc, PanelPage::Cursor);
    bench.controls.OnTriggerItem(TriggerItem::Mode);
    EXPECT_EQ(bench.panel.iFlowFunc, kPage);

    using enum SettingCode;
    EXPECT_THAT(bench.hardware.settings,
                ElementsAre(Decimation, AcquisitionWord, Trigger, Decimation, AcquisitionWord, Trigger));
    const TrigSelParams& list = bench.host.lists.at(0);
    EXPECT_EQ(list.anchor, (Point{557, 107}));
    EXPECT_EQ(list.width, 84);
    EXPECT_EQ(list.entryHeight, 28);
}

TEST(TriggerPage, IgnoresAPassedValueOutsideItsList)
{
    PanelBench bench(kOnBoard);
    for (int type = 0; type < kTriggerTypeCount; ++type)
    {
        bench.controls.OnTriggerItem(TriggerItem::Type, type);
        const TriggerRecord before = bench.KvTrig;
        for (int item = 0; item <= static_cast<int>(TriggerItem::Parameter); ++item)
        {
            for (const int value : {-2, 21, 1 << 30})
                bench.controls.OnTriggerItem(static_cast<TriggerItem>(item), value);
        }
        EXPECT_EQ(bench.KvTrig, before) << "type " << type;
    }
}

TEST(TriggerPage, FitsTheSourcesToANewType)
{
    struct Case
    {
        TriggerType type;
        TriggerInput a, b, fittedA, fittedB;
    };
    for (const Case& c : {Case{TriggerType::I2c, Second, Second, Second, First},
                          {TriggerType::Usb, External, First, First, Second},
                          {TriggerType::Can, Second, External, First, External},
                          {TriggerType::Video, Second, Second, Second, Second},
                          {TriggerType::Video, External, Second, First, Second},
                          {TriggerType::Runt, External, First, External, First}})
    {
        PanelBench bench(kOnBoard);
        bench.KvTrig.SetSourceA(c.a);
        bench.KvTrig.SetSourceB(c.b);
        bench.controls.OnTriggerItem(TriggerItem::Type, static_cast<int>(c.type));
        EXPECT_EQ(std::pair(bench.KvTrig.SourceA(), bench.KvTrig.SourceB()), std::pair(c.fittedA, c.fittedB));
    }
}

TEST(TriggerPage, KeepsTwoWiresApartAndOnOneUnit)
{
    PanelBench bench(kOnBoard, 2);
    bench.KvTrig.type = TriggerType::I2c;
    bench.KvTrig.SetSourceB(First);
    bench.Click(kPage, 3, 2);
    EXPECT_EQ(bench.host.lists.back().texts, (Texts{"CH1", "CH2", "CH3", "CH4", "Ext"}));
    EXPECT_EQ(bench.Item(3) + bench.Item(4), "SCL=[CH3]SDA=[CH4]");

    bench.Click(kPage, 4, 4);
    bench.Click(kPage, 3, 4);
    EXPECT_EQ(bench.Item(3) + bench.Item(4), "SCL=[Ext]SDA=[CH1]");
}

TEST(TriggerPage, ListsInvertedInputsForLogicAndFirstInputsAtSixteenBits)
{
    PanelBench bench(kOnBoard, 3);
    bench.acquire.iHwBits = 16;
    bench.Click(kPage, 3, 2);
    EXPECT_EQ(bench.host.lists.back().texts, (Texts{"CH1", "CH3", "CH5", "Ext"}));
    EXPECT_EQ(bench.KvTrig.SourceChannel(), 4);

    bench.KvTrig.type = TriggerType::Pattern;
    bench.Click(kPage, 4, 1);
    EXPECT_EQ(bench.host.lists.back().texts, (Texts{"CH1", "!CH1", "CH2", "!CH2", "Ext", "!Ext"}));
    EXPECT_EQ(bench.Item(3) + bench.Item(4), "Source A=[CH2]Source B=[ ! CH1 ]");
    EXPECT_EQ(bench.KvTrig.patternCondition, 8);
}

TEST(TriggerPage, SwapsTheSlopeLabelsOnAnInvertedChannel)
{
    PanelBench bench(kSoftwareCal);
    bench.KvTrig.SetInverted(0, true);
    bench.KvTrig.SetSlope(TriggerSlope::Falling);
    bench.Click(kPage, 5, 0);
    EXPECT_EQ(bench.host.lists.back().texts, (Texts{"Falling", "Rising"}));
    EXPECT_EQ(bench.KvTrig.Slope(), TriggerSlope::Rising);
    EXPECT_EQ(bench.Item(5), "Slope=[Falling]");

    PanelBench onBoard(kOnBoard);
    onBoard.KvTrig.SetInverted(0, true);
    onBoard.Click(kPage, 5);
    EXPECT_EQ(onBoard.host.lists.back().texts, (Texts{"Rising", "Falling", "Either", "Alternate"}));
}

TEST(TriggerPage, AModeChangeEndsTheWaitForATrigger)
{
    PanelBench software(kSoftwareCal);
    software.controls.OnTriggerItem(TriggerItem::Mode, 0);
    EXPECT_EQ(software.hardware.forcedTriggers, 0);
    software.controls.OnTriggerItem(TriggerItem::Mode, 2);
    EXPECT_EQ(software.run.m_iSinglePhase, SinglePhase::LastFrame);
    software.controls.OnTriggerItem(TriggerItem::Mode, 0);
    EXPECT_EQ(software.hardware.forcedTriggers, 1);
    EXPECT_EQ(software.host.calls, Texts{"ArmCapture"});
    EXPECT_EQ(software.run.m_iSinglePhase, SinglePhase::None);

    PanelBench onBoard(kOnBoard);
    onBoard.controls.OnTriggerItem(TriggerItem::Mode, 2);
    EXPECT_EQ(onBoard.hardware.stops, 1);
    EXPECT_EQ(onBoard.run.m_lRearmRequests, 1);
    onBoard.run.m_iRunState = RunState::Stop;
    onBoard.controls.OnTriggerItem(TriggerItem::Mode, 0);
    EXPECT_TRUE(onBoard.run.m_fRunStopRequest);
    EXPECT_EQ(onBoard.hardware.stops, 1);
}

TEST(TriggerPage, OnlyANewRecordLengthDiscardsTheFrame)
{
    PanelBench bench(kOnBoard);
    bench.timeBase.i64TimeDiv = 100'000; // 1 ms per division
    bench.SetFrame(14'096, 1'000'000);
    bench.Click(kPage, 2, 0);
    EXPECT_TRUE(bench.frame.m_AcqBlock.HasFrame());
    EXPECT_EQ(bench.host.lists[0].texts[0], " 10K (10 ms@  1MS/s)");
    EXPECT_EQ(bench.host.lists[0].texts[8], " 64M (128 ms@500MS/s)");

    bench.Click(kPage, 2, 4);
    EXPECT_EQ(bench.hardware.sentTrigger.recordLength, 1'000'000);
    EXPECT_EQ(bench.Item(2), "Record Length=[1M (10 ms)]");
    EXPECT_FALSE(bench.frame.m_AcqBlock.HasFrame());
    EXPECT_EQ(bench.run.m_lRearmRequests, 1);
}

TEST(TriggerPage, EachPictureListChangesOnlyItsOwnBits)
{
    struct Case
    {
        TriggerType type;
        int place, pick;
        std::int32_t TriggerRecord::* word;
        std::int32_t before, after;
    };
    using Record = TriggerRecord;
    using enum TriggerType;
    for (const Case& c : {Case{Width, 5, 2, &Record::widthCondition, 0b0111, 0b1011},
                          {Runt, 5, 1, &Record::runtCondition, 8, 7},
                          {Pattern, 5, 3, &Record::patternCondition, 0b1100, 0b1111},
                          {State, 5, 1, &Record::stateCondition, 0b011, 0b111},
                          {Transition, 5, 1, &Record::transitionCondition, 0b110, 0b111},
                          {SetupHold, 5, 3, &Record::setupHoldCondition, 0x21, 0x23},
                          {SetupHold, 6, 1, &Record::setupHoldCondition, 0x22, 0x12}})
    {
        PanelBench bench(kOnBoard);
        bench.KvTrig.type = c.type;
        bench.KvTrig.*c.word = c.before;
        bench.Click(kPage, c.place, c.pick);
        EXPECT_EQ(bench.hardware.sentTrigger.*c.word, c.after) << "type " << static_cast<int>(c.type);
    }
}

TEST(TriggerPage, SettingSwitchesAWidthConditionOnEvenWhenItsDialogIsCancelled)
{
    PanelBench bench(kOnBoard);
    bench.KvTrig.type = TriggerType::Runt;
    bench.Click(kPage, 6, 1);
    EXPECT_EQ(bench.Item(5) + bench.Item(6), "#361=Width Time=[< 8 ns]");
    bench.Click(kPage, 6, 0);
    EXPECT_EQ(bench.KvTrig.runtCondition, 0);

    bench.KvTrig.type = TriggerType::Pattern;
    bench.KvTrig.SetWidthPolarity(PulsePolarity::Either);
    bench.host.comparisonAnswer = TimeComparison::NotEqual;
    bench.Click(kPage, 6, 1);
    EXPECT_EQ(bench.Item(6), "[Width Time]=[≠ 8 ns]");
    EXPECT_EQ(bench.KvTrig.WidthPolarity(), PulsePolarity::Either);
}

TEST(TriggerPage, TheParameterItemOpensWhatItsTypeNeeds)
{
    const auto calls = [](ModelCode model, TriggerType type) {
        PanelBench bench(model);
        bench.KvTrig.type = type;
        bench.Click(kPage, 6);
        return bench.host.calls;
    };
    EXPECT_EQ(calls(kOnBoard, TriggerType::Width), Texts{"PulseWidth 0"});
    EXPECT_EQ(calls(kOnBoard, TriggerType::Timeout), Texts{"PulseWidth"});
    EXPECT_EQ(calls(kOnBoard, TriggerType::BEvent), Texts{"ShowEventCountBar"});
    EXPECT_EQ(calls(kOnBoard, TriggerType::Video), Texts{});
    EXPECT_EQ(calls(kSoftwareCal, TriggerType::Video), Texts{"Video"});

    PanelBench stack(kSoftwareCal, 2);
    stack.KvTrig.type = TriggerType::Video;
    stack.channels.iCurCh = 2;
    stack.Click(kPage, 6);
    EXPECT_EQ(stack.shell.Log().boxes, Texts{"Trigger Source MUST be CH1 or CH2 !"});
}

TEST(TriggerPage, SwitchesDelayHoldOffAndFilterOrOpensTheirDialogs)
{
    PanelBench bench(kOnBoard);
    bench.Click(kPage, 7, 0);
    bench.Click(kPage, 8, 0);
    bench.Click(kPage, 9, 3);
    bench.Click(kPage, 7, 2);
    bench.Click(kPage, 8, 2);
    EXPECT_TRUE(bench.KvTrig.IsDelayed() && bench.KvTrig.holdOffOn);
    EXPECT_EQ(bench.KvTrig.filter, TriggerFilter::NoiseReject);
    EXPECT_THAT(bench.host.dialogs, ElementsAre(PanelDialog::DelayTrig, PanelDialog::HoldOff));
}

TEST(TriggerPage, RollModeLocksTheWholeEdgePage)
{
    PanelBench bench(kOnBoard);
    bench.roll.m_fRollMode = true;
    for (int place = 0; place < kPanelItemCount; ++place)
        bench.Click(kPage, place, 1);
    EXPECT_TRUE(bench.host.lists.empty());
}

} // namespace
} // namespace kiv::test
