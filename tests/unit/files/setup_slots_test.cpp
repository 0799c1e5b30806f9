#include "files/core/setup/setups.h"
#include "instrument/file_key.h"
#include "instrument/settings.h"
#include "unit/files/file_bench.h"

#include <gmock/gmock.h>

namespace kiv::test
{
namespace
{

using testing::ElementsAre;
using Call = FakeFileControls::Call;

struct SetupSlots : testing::Test
{
    FileBench<OnBoardInstrument> bench{2};
    OnBoardInstrument& instrument = bench.instrument;
    Setups setups{bench.links};

    std::unique_ptr<CWoFileKey> OpenSlot(int slot)
    {
        auto key = std::make_unique<CWoFileKey>(bench.folder.Path());
        key->Create(SetupSlotKey(slot));
        return key;
    }
};

TEST_F(SetupSlots, GiveBackWhatWasSavedFromTheState)
{
    instrument.channels.imvVoltDiv[1] = 50;
    instrument.channels.iProbeType[2] = ProbeType::Current;
    instrument.channels.iProbeCurrent[2] = 10'000;
    instrument.channels.i64VoltThresB[3] = -1'234'567;
    instrument.display.iPersistence = 8;
    instrument.KvTrig.type = TriggerType::Runt;
    instrument.panel.iFlowFunc = PanelPage::Cursor;
    instrument.files.m_i64SetupTime[7] = 1'600'000'000;
    setups.SaveSetupSlot(7);

    instrument.channels.imvVoltDiv[1] = 200;
    instrument.channels.iProbeType[2] = ProbeType::Voltage;
    instrument.display.iPersistence = 0;
    const std::optional<SetupRecord> loaded = setups.LoadSetupSlot(7);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->Time, 1'600'000'000);
    EXPECT_EQ(loaded->iFlowFunc, static_cast<int>(PanelPage::Cursor));
    EXPECT_EQ(loaded->iVoltDiv[1], 50);
    EXPECT_EQ(loaded->iProbeType[2], ProbeType::Current);
    EXPECT_EQ(loaded->iProbeCurrent[2], 10'000);
    EXPECT_EQ(loaded->i64VoltThresB[3], -1'234'567);
    EXPECT_EQ(loaded->iPersistence, 8);
    EXPECT_EQ(loaded->Kvtr.type, TriggerType::Runt);
}

TEST_F(SetupSlots, SavedFromARecordLackPersistenceAndThePageOfTheFirstFour)
{
    SetupRecord record = CurrentSetup(instrument);
    record.Time = 99;
    record.iPersistence = 16;
    record.iFlowFunc = static_cast<int>(PanelPage::Measure);
    setups.SaveSetupSlot(2, record);
    EXPECT_EQ(instrument.files.m_i64SetupTime[2], 99);

    const auto key = OpenSlot(2);
    EXPECT_FALSE(key->HasValue("iPersistence"));
    EXPECT_FALSE(key->HasValue("iFlowFunc"));
    EXPECT_FALSE(key->HasValue("Fluke"));
    instrument.display.iPersistence = 4;
    EXPECT_EQ(setups.LoadSetupSlot(2)->iPersistence, 4);
    EXPECT_EQ(setups.LoadSetupSlot(2)->iFlowFunc, kKeepShownPage);
}

TEST_F(SetupSlots, KeepTheInstrumentLineWholeThoughItHoldsSemicolons)
{
    SetupRecord record = CurrentSetup(instrument);
    record.Time = 1;
    record.Fluke = "MEAS:VOLT?;*WAI;" + std::string(200, 'x');
    setups.SaveSetupSlot(5, record);

    EXPECT_EQ(OpenSlot(5)->QueryStringValue("Fluke"), "MEAS:VOLT?~*WAI~" + std::string(110, 'x'));
    EXPECT_EQ(setups.LoadSetupSlot(5)->Fluke, "MEAS:VOLT?;*WAI;" + std::string(110, 'x'));
    EXPECT_EQ(setups.InstrumentCommand(5), "MEAS:VOLT?;*WAI;" + std::string(110, 'x') + "\n"); // 127 bytes
    EXPECT_EQ(setups.InstrumentCommand(6), "");
}

TEST_F(SetupSlots, DeleteOnlyTheTimeAndNeverTheUndoSlot)
{
    for (const int slot : {38, 39})
    {
        instrument.files.m_i64SetupTime[slot] = 5;
        setups.SaveSetupSlot(slot);
        setups.DeleteSetupSlot(slot);
    }
    EXPECT_EQ(instrument.files.m_i64SetupTime[38], 0);
    EXPECT_EQ(OpenSlot(38)->QueryDWORDValue("Time", -1), 0);
    EXPECT_TRUE(OpenSlot(38)->HasValue("iVoltDiv"));
    EXPECT_EQ(instrument.files.m_i64SetupTime[39], 5);
    EXPECT_EQ(OpenSlot(39)->QueryDWORDValue("Time", -1), 5);
}

TEST_F(SetupSlots, RepairVoltsPerDivisionOfOlderVersions)
{
    SetupRecord setup;
    setup.iVoltDiv = {8000, 300, 0, 5, 16, 40'000, 300};
    FixLegacyVoltDiv(setup);
    EXPECT_THAT(std::span(setup.iVoltDiv).first(7), ElementsAre(1000, 200, 0, 5, 2, 5000, 300));

    // In a slot, what is then still no code takes the value in force.
    const auto key = OpenSlot(3);
    key->SetDWORDValue("Time", 1);
    key->SetRecord("iVoltDiv", PerChannel<std::int32_t>{8000, 300, 0, 0, 0, 0, 300});
    key->Close();
    instrument.channels.imvVoltDiv.fill(20);
    const SetupRecord loaded = *setups.LoadSetupSlot(3);
    EXPECT_THAT(std::span(loaded.iVoltDiv).first(7), ElementsAre(1000, 200, 20, 20, 20, 20, 20));
}

TEST_F(SetupSlots, TakeWhatTheyLackOrCannotHoldFromTheState)
{
    const auto key = OpenSlot(4);
    key->SetDWORDValue("Time", 1);
    key->SetDWORDValue("iCurCh", 11); // the instrument has four channels
    key->SetRecord("iProbe", PerChannel<std::int32_t>{0, 50, -3});
    key->SetBinaryValue("iGnd", Bytes(7, 0)); // shorter than its array
    key->SetRecord("i64VoltThres", PerChannel<std::int64_t>{std::numeric_limits<std::int64_t>::max(), -5});
    key->SetRecord("iChFlag", PerChannel<std::int32_t>{6, 2});
    key->Close();
    instrument.channels.iCurCh = 2;
    instrument.channels.iGnd.fill(1234);

    const SetupRecord loaded = *setups.LoadSetupSlot(4);
    EXPECT_EQ(loaded.iCurCh, 2);
    EXPECT_THAT(std::span(loaded.iProbe).first(3), ElementsAre(10, 50, 10));
    EXPECT_EQ(loaded.iGnd[0], 1234);
    EXPECT_EQ(loaded.i64VoltThres[0], instrument.channels.i64VoltThres[0]);
    EXPECT_EQ(loaded.i64VoltThres[1], -5);
    EXPECT_EQ(loaded.iChFlag[0], instrument.channels.iChFlag[0]); // AC and ground at once
    EXPECT_EQ(loaded.iChFlag[1], 2);
    EXPECT_EQ(loaded.i64TimeDiv, instrument.timeBase.i64TimeDiv);
}

struct SetupRecall : SetupSlots
{
    SetupRecord setup = CurrentSetup(instrument);

    SetupRecall()
    {
        setup.Time = 1;
        instrument.hardware = {};
    }
};

TEST_F(SetupRecall, SetsRelaysScalesAndComparatorsInOrder)
{
    setup.iChFlag[0] = static_cast<std::int32_t>(Coupling::Ac);
    setup.iBwLimit = {1, 0, 2, 1};
    setup.i64VoltThres[3] = 1'999'999;
    setup.i64VoltThresB[3] = -2'500'000;
    setup.Kvtr.SetSourceChannel(3);
    setup.iVoltDiv[2] = 500;
    setup.iGnd[1] = 3000;
    setup.i64TimeDiv = 100'000;
    setups.RecallSetup(setup);

    const std::vector<Call> relays = bench.controls.Of("relay");
    EXPECT_THAT(relays, ElementsAre(Call{"relay16", 0, 0}, Call{"relay32", 0, 1}, Call{"relay8", 0, 1},
                                    Call{"relay2048", 0, 0}, Call{"relay16", 1, 1}, Call{"relay32", 1, 1},
                                    Call{"relay8", 1, 2}, Call{"relay2048", 1, 1}));
    EXPECT_THAT(instrument.hardware.thresholds, ElementsAre(std::array{1, 0, 1, 1999}, std::array{1, 1, 1, -2500}));
    EXPECT_EQ(instrument.channels.imvVoltDiv[2], 500);
    EXPECT_EQ(instrument.channels.iGnd[1], 3000);
    EXPECT_EQ(instrument.timeBase.i64TimeDiv, 100'000);
    EXPECT_EQ(instrument.hardware.settings.front(), SettingCode::Offsets);

    // Grounds, then the time base, then the volts per division; the trigger type and the page at the end.
    std::vector<std::string> order;
    for (const Call& call : bench.controls.calls)
    {
        if (order.empty() || order.back() != call.what)
            order.push_back(call.what);
    }
    EXPECT_THAT(std::span(order).last(5), ElementsAre("ground", "time", "volts", "trigger", "page"));
    EXPECT_EQ(bench.controls.calls.back(), (Call{"page", 0, -1}));
    EXPECT_GE(instrument.run.m_lRearmRequests, 1);
}

TEST_F(SetupRecall, AppliesChannelScalesBeforeSelectingMath)
{
    setup.iMath = MathFunction::Subtract;
    setup.iVoltDiv[0] = 1000;
    setups.RecallSetup(setup);
    EXPECT_EQ(instrument.channels.imvVoltDiv[0], 1000);
    EXPECT_TRUE(instrument.view.m_iSelect.IsMath());
}

TEST_F(SetupRecall, PendsASingleShotAfterTheModeThatWasInForce)
{
    setup.Kvtr.mode = TriggerMode::Single;
    for (const auto& [before, phase] :
         {std::pair{TriggerMode::Normal, SinglePhase::LastFrame}, std::pair{TriggerMode::Auto, SinglePhase::ArmOnce}})
    {
        instrument.KvTrig.mode = before;
        instrument.run.m_iSinglePhase = SinglePhase::None;
        setups.RecallSetup(setup);
        EXPECT_EQ(instrument.run.m_iSinglePhase, phase);
    }
}

TEST_F(SetupRecall, FillsAnEmptyRecordLengthFromTheBuffer)
{
    setup.Kvtr.recordLength = 0;
    setup.Kvtr.bufferLength = 20096;
    setups.RecallSetup(setup);
    EXPECT_EQ(instrument.KvTrig.recordLength, 16000);
}

TEST_F(SetupRecall, OfASlotBringsBackItsPageAndOfAnEmptyOneNothing)
{
    instrument.panel.iFlowFunc = PanelPage::Acquire;
    instrument.files.m_i64SetupTime[12] = 1000;
    setups.SaveSetupSlot(12);
    setups.RecallSetup(11);
    EXPECT_TRUE(bench.controls.calls.empty());

    instrument.files.m_i64SetupTime[12] = 0;
    setups.RecallSetup(12);
    EXPECT_EQ(instrument.files.m_i64SetupTime[12], 1000);
    EXPECT_EQ(bench.controls.calls.back(), (Call{"page", 0, static_cast<int>(PanelPage::Acquire)}));
}

TEST_F(SetupRecall, LeavesOutWhatTheInstrumentCannotDo)
{
    setup.Kvtr.type = static_cast<TriggerType>(40);
    setup.Kvtr.recordLength = 12345;
    setup.iProbe[0] = 0;
    setups.RecallSetup(setup);
    EXPECT_EQ(instrument.KvTrig.type, TriggerType::Edge);
    EXPECT_NE(instrument.KvTrig.recordLength, 12345);
    EXPECT_EQ(instrument.channels.iProbe[0], 10);
}

} // namespace
} // namespace kiv::test
