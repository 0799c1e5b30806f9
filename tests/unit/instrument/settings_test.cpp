#include "instrument/settings.h"

#include "base/file.h"
#include "instrument/file_key.h"
#include "unit/support/folders.h"
#include "unit/support/full_disk.h"
#include "unit/support/instruments.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace kiv::test
{
namespace
{

// One run of the program: the constructor loads.
struct ProgramRun : DetectedInstrument
{
    ProgramRun(const ScratchFolder& documents, ModelCode model = ModelCode::Software512K, int unitCount = 1)
        : DetectedInstrument(model, unitCount)
    {
        files.documentsFolder = documents.Path();
        store.LoadDeviceSettings();
        store.LoadEnvironment();
    }

    bool Save() { return store.SaveDeviceSettings() && store.SaveEnvironment(); }

    SettingsStore store{*this, hardware, shell};
};

class Settings : public testing::Test
{
protected:
    std::filesystem::path PathOf(const std::string& name) const { return documents / "Morvik/KIV" / name; }
    std::string TextOf(const std::string& name) const { return ReadWholeText(PathOf(name)).value_or(""); }

    // The names of a file's values, each followed by a blank.
    std::string NamesIn(const std::string& name) const
    {
        const std::string text = TextOf(name);
        std::string names;
        for (std::size_t at = text.find('['); at != std::string::npos; at = text.find('[', at + 1))
            names += text.substr(at + 1, text.find(']', at) - at - 1) + ' ';
        return names;
    }

    // The file is written at the end of the statement, or of the variable's scope.
    std::unique_ptr<CWoFileKey> Edit(std::string_view keyPath) const
    {
        auto key = std::make_unique<CWoFileKey>(documents.Path());
        key->Create(keyPath);
        return key;
    }

    ScratchFolder documents;
};

TEST_F(Settings, AFirstRunWritesEveryValueInTheKnownOrder)
{
    ProgramRun run(documents);
    EXPECT_EQ(run.timeBase.i64TimeDiv, 20'000'000);
    EXPECT_EQ(run.calibration.iDacOfs[1], 1350);
    EXPECT_EQ(run.hardware.thresholds.size(), 2U); // nothing for absent units
    EXPECT_TRUE(PathExists(PathOf("Environment/Setup39.ybr")));
    ASSERT_TRUE(run.Save());

    EXPECT_TRUE(TextOf("Environment.ybr").starts_with("[iVer]\r\n17039664;\r\n"));
    EXPECT_EQ(NamesIn("Environment.ybr"),
              "iVer iChFlag iCursorMode iCursorFunc iVertUnit iHorzUnit iDpo iSetupType iFFTType iFFTWindow iDrawType "
              "fQuickDraw fSinX iHwBits fAutoRoll iMeasureFunc iMeasure iMeasureTag iChColor saLabelName "
              "fShowLabelName fWordInvert fPrintInvert fPreviewInvert fPrintSmart fPreviewSmart fTrigBeep "
              "fOnlineUpdate iGridType iShowMath iMeasureMethod iAwgMethod iLoggerFileType iRollLoggerFileType "
              "iFlowFunc iTrCapture iVideoType iHorzFreqIndex iHorzFreq strLaunch fActLaunch fLaunchType fAutoSetMsg "
              "iMath iMathSrcA iMathSrcB iAverageSrc iAverage iEnvelopeSrc iEnvelope iPersistenceSrc iPersistence "
              "iLoggerDuration fLoggerQuick fLoggerExTimeOut iPassFailTime iPassFailVolt iPassType iFailType "
              "iFuncUtlStart iFuncDspStart iNewTrPos KvDemo iKeyValue iKeyState iCurDecode Decode fShowCapCnt "
              "m_fTimeBarEnable m_fHintDisplayEnable m_iTimeBarGnd LangCurID ");
    EXPECT_TRUE(TextOf("Environment/R0.ybr").starts_with("[Version]\r\n101;\r\n"));
    EXPECT_EQ(NamesIn("Environment/R0.ybr"),
              "Version iWinSize i64TimeDiv iCurCh i64CsrTime m_iCsrVolt iSecBlock iCalThres KvTrig iDacOfs iuvVofs "
              "iBwLimit imvVoltDiv iGnd i64VoltThres i64VoltThresB iProbe iProbeType iProbeCurrent ");
    EXPECT_NE(TextOf("Environment/R0.ybr").find("[iGnd]\r\n10 27 00 00 A0 0F 00 00 ;\r\n"), std::string::npos);
}

TEST_F(Settings, AnEmptyEnvironmentGivesTheReadDefaults)
{
    Edit(kEnvironmentKey);
    const ProgramRun run(documents, ModelCode::Demo);
    EXPECT_EQ(run.acquire.iTrCapture, AcquireMode::Sample);
    EXPECT_EQ(run.acquire.KvDemo[1].amplitudeMv, 1500);
    EXPECT_EQ(run.hotKeys.iKeyValue[0], 112);
    EXPECT_EQ(run.channels.Label(11), "CH12");
    EXPECT_EQ(run.channels.iProbe[0], 1);
}

TEST_F(Settings, ASecondRunFindsWhatTheFirstLeft)
{
    ProgramRun first(documents, ModelCode::Software512K, 2);
    first.timeBase.i64TimeDiv = 3'000'000; // off the table
    first.channels.iCurCh = 3;
    first.channels.iProbe[3] = 50;
    first.channels.i64VoltThresB[2] = -5'000'000'000;
    first.channels.SetLabel(1, "Señal de reloj del microcontrolador");
    first.KvTrig.type = TriggerType::Width;
    first.calibration.m_fCalibrated = true;
    first.calibration.tables[1][11][12].groups[3].gainCode[1] = 12.5;
    first.measure.iMeasureTag[7] = MeasListEntry::OfReference(2525, 3);
    first.decode.iCurDecode[0] = Bus::Can;
    first.triggerOptions.strLaunch.Set("run.exe a;b [c]");
    first.triggerOptions.fActLaunch = true;
    ASSERT_TRUE(first.Save());
    Edit(SetupSlotKey(7))->SetDWORDValue("Time", 1'600'000'000);

    const ProgramRun second(documents, ModelCode::Software512K, 2);
    EXPECT_EQ(second.timeBase.i64TimeDiv, 3'000'000);
    EXPECT_EQ(second.channels.iCurCh, 3);
    EXPECT_EQ(second.channels.iProbe[3], 50);
    EXPECT_EQ(second.channels.i64VoltThresB[2], -5'000'000'000);
    EXPECT_EQ(second.channels.Label(1), "Señal de reloj del microcontrol");
    EXPECT_EQ(second.channels.iGnd[4], kScreenCentre);
    EXPECT_EQ(second.KvTrig.type, TriggerType::Width);
    EXPECT_TRUE(second.calibration.m_fCalibrated);
    EXPECT_EQ(second.calibration.tables[1][11][12].groups[3].gainCode[1], 12.5);
    EXPECT_EQ(second.measure.iMeasureTag, first.measure.iMeasureTag);
    EXPECT_EQ(second.decode.iCurDecode[0], Bus::Can);
    EXPECT_EQ(second.triggerOptions.strLaunch.Get(), "run.exe a;b [c]");
    EXPECT_TRUE(second.triggerOptions.fActLaunch);
    EXPECT_EQ(second.files.m_i64SetupTime[7], 1'600'000'000);
}

TEST_F(Settings, WhatReferredToARemovedUnitTakesItsDefault)
{
    ProgramRun stack(documents, ModelCode::OnBoard64M, 2);
    stack.channels.iCurCh = stack.math.iMathSrcA = 2;
    stack.KvTrig.SetSourceChannel(3);
    stack.acquire.iAverageSrc = 1 << 2;
    stack.measure.iMeasure = {MeasListEntry::OfChannel(2500, 2), MeasListEntry::OfChannel(2501, 1)};
    ASSERT_TRUE(stack.Save());

    const ProgramRun single(documents, ModelCode::OnBoard64M);
    EXPECT_EQ(single.channels.iCurCh, 0);
    EXPECT_EQ(single.math.iMathSrcA, 0);
    EXPECT_EQ(single.KvTrig.SourceChannel(), 0);
    EXPECT_EQ(single.acquire.iAverageSrc, kAllChannels);
    EXPECT_EQ(single.measure.iMeasure, (MeasList{MeasListEntry{}, MeasListEntry::OfChannel(2501, 1)}));
}

TEST_F(Settings, ValuesOutOfRangeTakeTheirDefaults)
{
    ProgramRun damaged(documents);
    damaged.timeBase.i64TimeDiv = 0;
    damaged.timeBase.iNewTrPos = 1000;
    damaged.channels.iCurCh = -1;
    damaged.channels.imvVoltDiv = {0, 500};
    damaged.channels.iChColor[0] = 1;
    damaged.channels.iChColor[5] = 47;
    damaged.channels.saLabelName[0].fill('x');
    damaged.channels.iProbeType[1] = ProbeType::Current;
    damaged.channels.iProbeCurrent[1] = 0;
    damaged.KvTrig.type = TriggerType::Can;
    damaged.acquire.iAverage = 65;
    damaged.acquire.iEnvelope = 0;
    damaged.acquire.iHwBits = 12;
    damaged.panel.iFlowFunc = PanelPage::Demo;
    damaged.decode.iCurDecode[0] = static_cast<Bus>(16);
    damaged.calibration.m_fCalibrated = true;
    damaged.calibration.tables[0][4][0].groups[0].offset[0] = std::nan("");
    ASSERT_TRUE(damaged.Save());

    const ProgramRun run(documents);
    EXPECT_EQ(run.timeBase.i64TimeDiv, 2'000'000);
    EXPECT_EQ(run.timeBase.iNewTrPos, 0);
    EXPECT_EQ(run.channels.iCurCh, 0);
    EXPECT_EQ(run.channels.imvVoltDiv[0], 200);
    EXPECT_EQ(run.channels.imvVoltDiv[1], 500);
    EXPECT_EQ(run.channels.iChColor, kDefaultChannelColours);
    EXPECT_EQ(run.channels.Label(0), "CH1");
    EXPECT_EQ(run.channels.iProbe[1], 1);
    EXPECT_EQ(run.channels.iProbeCurrent[1], 100'000);
    EXPECT_EQ(run.KvTrig.type, TriggerType::Edge);
    EXPECT_EQ(run.acquire.iAverage, 16);
    EXPECT_EQ(run.acquire.iEnvelope, 16);
    EXPECT_EQ(run.acquire.iHwBits, 8);
    EXPECT_EQ(run.panel.iFlowFunc, PanelPage::Trigger);
    EXPECT_EQ(run.decode.iCurDecode[0], Bus::None);
    EXPECT_FALSE(run.calibration.m_fCalibrated);
    EXPECT_EQ(run.calibration.tables[0][4][0].groups[0].offset[0], 0.0);
}

TEST_F(Settings, KeepsOnlyAnAcquireModeThatTheUnitOffers)
{
    const auto loaded = [&](ModelCode model, bool variant, AcquireMode stored) {
        Edit(kEnvironmentKey)->SetDWORDValue("iTrCapture", static_cast<std::int32_t>(stored));
        DetectedInstrument instrument(model);
        instrument.devices.m_fUnitVariant[0] = variant;
        instrument.files.documentsFolder = documents.Path();
        SettingsStore(instrument, instrument.hardware, instrument.shell).LoadEnvironment();
        return instrument.acquire.iTrCapture;
    };
    using enum AcquireMode;
    EXPECT_EQ(loaded(ModelCode::OnBoard64M, false, Equivalent), HighResolution);
    EXPECT_EQ(loaded(ModelCode::Software2M, false, Envelope), Equivalent);
    EXPECT_EQ(loaded(ModelCode::Software2M, true, PeakDetect), PeakDetect);
    EXPECT_EQ(loaded(ModelCode::Software2M, true, HighResolution), Equivalent);
}

TEST_F(Settings, UpgradesTheHotKeysAndBusOrderOfOldVersionsOnce)
{
    constexpr auto kUndo = static_cast<int>(HotKeyAction::Undo);
    ProgramRun old(documents);
    old.devices.m_iVerExe = {1, 3, 0, 14};
    old.hotKeys.iKeyValue.fill('Q');
    old.decode.iCurDecode = {static_cast<Bus>(2), static_cast<Bus>(11)};
    old.decode.Decode[1].blocks[2].SetLabel("serial");
    ASSERT_TRUE(old.Save());

    for (int start = 0; start < 2; ++start)
    {
        ProgramRun run(documents);
        EXPECT_EQ(run.hotKeys.iKeyValue[0], 'Q');
        EXPECT_EQ(run.hotKeys.iKeyValue[kUndo], 'Z');
        EXPECT_EQ(run.decode.iCurDecode, (std::array{Bus::Uart, static_cast<Bus>(11)}));
        EXPECT_EQ(run.decode.Decode[1][Bus::Uart].Label(), "serial");
        ASSERT_TRUE(run.Save());
    }
}

TEST_F(Settings, UpgradesTheOldestDeviceFileAndIgnoresOlderOnes)
{
    Edit(DeviceKey("R0"))->SetQWORDValue("i64TimeDiv", 500'000);
    Edit(DeviceKey("R0"))->SetDWORDValue("Version", 100);
    EXPECT_EQ(ProgramRun(documents).timeBase.i64TimeDiv, 5'000'000);

    Edit(DeviceKey("R0"))->SetDWORDValue("Version", 99);
    EXPECT_EQ(ProgramRun(documents).timeBase.i64TimeDiv, 20'000'000);
}

TEST_F(Settings, NeverSavesOverFilesThatCouldNotBeRead)
{
    ProgramRun first(documents, ModelCode::OnBoard64M, 2);
    first.acquire.iAverage = 4;
    first.channels.imvVoltDiv = ForEveryChannel(50);
    ASSERT_TRUE(first.Save());

    // A folder in a file's place is as unreadable as a locked file, even to an administrator.
    const std::array blocked{PathOf("Environment.ybr"), PathOf("Environment/R0.ybr")};
    for (const auto& path : blocked)
    {
        std::filesystem::rename(path, documents / path.filename());
        std::filesystem::create_directory(path);
    }
    ProgramRun locked(documents, ModelCode::OnBoard64M, 2);
    for (const auto& path : blocked)
    {
        std::filesystem::remove(path);
        std::filesystem::rename(documents / path.filename(), path);
    }
    EXPECT_FALSE(locked.store.SaveDeviceSettings());
    EXPECT_FALSE(locked.store.SaveEnvironment());

    const ProgramRun later(documents, ModelCode::OnBoard64M, 2);
    EXPECT_EQ(later.acquire.iAverage, 4);
    EXPECT_EQ(later.channels.imvVoltDiv[0], 50);
    EXPECT_EQ(later.channels.imvVoltDiv[3], 50);
}

TEST_F(Settings, KeepsTheOldFileWhenTheDiskIsFull)
{
    ProgramRun run(documents);
    ASSERT_TRUE(run.Save());
    const std::string before = TextOf("Environment.ybr");

    run.acquire.iAverage = 4;
    {
        const FullDisk full(1000);
        ASSERT_FALSE(run.store.SaveEnvironment());
    }
    EXPECT_EQ(TextOf("Environment.ybr"), before);
}

TEST(DeviceKey, NamesAFileInTheEnvironmentsFolderWhateverTheId)
{
    EXPECT_EQ(DeviceKey("..\\../a:\x01\xFF"), R"(SOFTWARE\Morvik\KIV\Environment\.._.._a___)");
    EXPECT_EQ(DeviceKey(""), R"(SOFTWARE\Morvik\KIV\Environment\_)");
}

} // namespace
} // namespace kiv::test
