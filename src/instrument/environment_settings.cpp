// The environment file: the settings that belong to the installation and not to a unit.
#include "instrument/settings.h"

#include "instrument/instrument.h"
#include "instrument/setting_transfer.h"
#include "instrument/wo_sys.h"

#include <limits>

namespace kiv
{
namespace
{

using namespace settings;

constexpr std::int32_t kLargest = std::numeric_limits<std::int32_t>::max();

// One byte for each part.
constexpr std::int32_t PackVersion(const FileVersion& version)
{
    std::uint32_t packed = 0;
    for (const std::int32_t part : version)
        packed = packed << 8 | (static_cast<std::uint32_t>(part) & 0xFF);
    return static_cast<std::int32_t>(packed);
}

constexpr std::int32_t kVersionWithNewHotKeys = PackVersion({1, 3, 0, 15});
constexpr std::int32_t kVersionWithSortedBuses = PackVersion({1, 4, 1, 1});

bool HasOneCoupling(std::int32_t channelFlags)
{
    return (channelFlags & ChannelSettings::kCouplingBits) != ChannelSettings::kCouplingBits;
}

bool AreColours(const PerChannel<std::int32_t>& indexes)
{
    return std::ranges::all_of(indexes, UpTo(kColourTableSize - 1));
}

bool IsTerminated(const StoredLabel& label)
{
    return std::ranges::count(label, '\0') != 0;
}

bool IsFrameCount(std::int32_t frames)
{
    return frames > 0 || frames == kEndless;
}

bool IsGenerator(const DemoGenBlock& generator)
{
    constexpr auto isVoltage = Within(1'000'000);
    return generator.frequencyHz >= 0 && isVoltage(generator.levelMv) && isVoltage(generator.amplitudeMv) &&
           UpTo(DemoWaveform::Ground)(generator.waveform) && UpTo(DemoSpecial::Duty)(generator.special) &&
           UpTo(100)(generator.dutyPercent);
}

auto IsMeasurementOf(const Devices& devices)
{
    return [&devices](MeasListEntry entry) {
        const int sources = entry.IsReference() ? kRefSlotCount : devices.ChannelCount();
        return Between(kFirstMeasureId, kLastMeasureId)(entry.Id()) && entry.Source() < sources;
    };
}

// The order of this list and the next two is that of a fresh file.
template <typename File>
void ListDisplayValues(File& file, Instrument& instrument)
{
    const Devices& devices = instrument.devices;
    const auto isResolution = [&](std::int32_t bits) {
        return devices.m_fHiResCapable && OneOf(8, 12, 14, 15, 16)(bits);
    };

    file.Each("iChFlag", std::span(instrument.channels.iChFlag), HasOneCoupling);
    file.Number("iCursorMode", instrument.cursors.iCursorMode, UpTo(CursorMode::Track));
    file.Number("iCursorFunc", instrument.cursors.iCursorFunc, UpTo(CursorFunc::All));
    file.Number("iVertUnit", instrument.cursors.iVertUnit, UpTo(TimeCursorUnit::Frequency));
    file.Number("iHorzUnit", instrument.cursors.iHorzUnit, UpTo(VoltCursorUnit::Ire));
    file.Number("iDpo", instrument.display.iDpo);
    file.Number("iSetupType", instrument.panel.iSetupType, UpTo(SetupType::Delete));
    file.Number("iFFTType", instrument.spectrum.iFFTType, UpTo(FftType::Dbm));
    file.Number("iFFTWindow", instrument.spectrum.iFFTWindow, UpTo(kFftWindowCount - 1));
    file.Number("iDrawType", instrument.display.iDrawType, UpTo(DrawType::Dots));
    file.Number("fQuickDraw", instrument.display.fQuickDraw);
    file.Number("fSinX", instrument.display.fSinX);
    file.Number("iHwBits", instrument.acquire.iHwBits, isResolution);
    file.Number("fAutoRoll", instrument.roll.fAutoRoll);
    file.Number("iMeasureFunc", instrument.measure.iMeasureFunc, Between(kFirstMeasureId, kLastMeasureId));
    file.Each("iMeasure", std::span(instrument.measure.iMeasure), IsMeasurementOf(devices));
    file.Each("iMeasureTag", std::span(instrument.measure.iMeasureTag), IsMeasurementOf(devices));
    file.Record("iChColor", instrument.channels.iChColor, AreColours);
    file.Each("saLabelName", std::span(instrument.channels.saLabelName), IsTerminated);
    file.Number("fShowLabelName", instrument.channels.fShowLabelName);
    file.Number("fWordInvert", instrument.print.fWordInvert);
    file.Number("fPrintInvert", instrument.print.fPrintInvert);
    file.Number("fPreviewInvert", instrument.print.fPreviewInvert);
    file.Number("fPrintSmart", instrument.print.fPrintSmart);
    file.Number("fPreviewSmart", instrument.print.fPreviewSmart);
    file.Number("fTrigBeep", instrument.triggerOptions.fTrigBeep);
    file.Number("fOnlineUpdate", instrument.fOnlineUpdate);
    file.Number("iGridType", instrument.display.iGridType, UpTo(GridType::None));
    file.Number("iShowMath", instrument.math.iShowMath, UpTo(ShowMath::HideChannelsInXy));
    file.Number("iMeasureMethod", instrument.measure.iMeasureMethod);
}

template <typename File>
void ListCaptureValues(File& file, Instrument& instrument)
{
    const Devices& devices = instrument.devices;
    const auto isChannel = UpTo(devices.ChannelCount() - 1);
    const auto isChannelMask = Between(kAllChannels, (1 << devices.ChannelCount()) - 1);
    const auto isPage = UpTo(devices.m_fDemo ? PanelPage::Demo : PanelPage::Acquire);
    TriggerOptions& trigger = instrument.triggerOptions;
    AcquireSettings& acquire = instrument.acquire;
    LoggerState& logger = instrument.logger;

    file.Number("iAwgMethod", acquire.iAwgMethod, UpTo(1));
    file.Number("iLoggerFileType", logger.iLoggerFileType, UpTo(QuickSaveFileType::Csv));
    file.Number("iRollLoggerFileType", logger.iRollLoggerFileType, UpTo(RollLoggerFileType::Text));
    file.Number("iFlowFunc", instrument.panel.iFlowFunc, isPage);
    file.Number("iTrCapture", acquire.iTrCapture, UpTo(AcquireMode::HighResolution));
    file.Number("iVideoType", trigger.iVideoType, UpTo(VideoStandard::PalSecam));
    file.Number("iHorzFreqIndex", trigger.iHorzFreqIndex, UpTo(TriggerOptions::kCustomHorzFreq));
    file.Number("iHorzFreq", trigger.iHorzFreq, Between(1, kLargest));
    file.Text("strLaunch", trigger.strLaunch);
    file.Number("fActLaunch", trigger.fActLaunch);
    file.Number("fLaunchType", trigger.fLaunchType);
    file.Number("fAutoSetMsg", instrument.autoSet.fAutoSetMsg);
    file.Number("iMath", instrument.math.iMath, UpTo(MathFunction::Integral));
    file.Number("iMathSrcA", instrument.math.iMathSrcA, isChannel);
    file.Number("iMathSrcB", instrument.math.iMathSrcB, isChannel);
    file.Number("iAverageSrc", acquire.iAverageSrc, isChannelMask);
    file.Number("iAverage", acquire.iAverage, Between(1, AcquireSettings::kMaxAverage));
    file.Number("iEnvelopeSrc", acquire.iEnvelopeSrc, isChannelMask);
    file.Number("iEnvelope", acquire.iEnvelope, IsFrameCount);
    file.Number("iPersistenceSrc", instrument.display.iPersistenceSrc, isChannelMask);
    file.Number("iPersistence", instrument.display.iPersistence, Between(kEndless, 1024));
    file.Number("iLoggerDuration", logger.iLoggerDuration, Between(LoggerState::kMinDurationMs, kLargest));
    file.Number("fLoggerQuick", logger.fLoggerQuick);
    file.Number("fLoggerExTimeOut", logger.fLoggerExTimeOut);
}

template <typename File>
void ListPanelValues(File& file, Instrument& instrument)
{
    const std::int32_t halfRecord = instrument.KvTrig.recordLength / 2;
    PassFailState& passFail = instrument.passFail;

    file.Number("iPassFailTime", passFail.iPassFailTime, UpTo(PassFailState::kMaxTimeTolerance));
    file.Number("iPassFailVolt", passFail.iPassFailVolt, UpTo(PassFailState::kMaxVoltTolerance));
    file.Number("iPassType", passFail.iPassType, UpTo(PassFailAction::ShowMessage));
    file.Number("iFailType", passFail.iFailType, UpTo(PassFailAction::SaveWaveform));
    file.Number("iFuncUtlStart", instrument.panel.iFuncUtlStart, OneOf(0, 10));
    file.Number("iFuncDspStart", instrument.panel.iFuncDspStart, OneOf(0, 10, 20));
    file.Number("iNewTrPos", instrument.timeBase.iNewTrPos, Between(-halfRecord, halfRecord - 1));
    file.Each("KvDemo", std::span(instrument.acquire.KvDemo), IsGenerator);
    file.Each("iKeyValue", std::span(instrument.hotKeys.iKeyValue), UpTo(kHotKeyHardwareButton | kHotKeyCodeMask));
    file.Each("iKeyState", std::span(instrument.hotKeys.iKeyState), UpTo(kHotKeyShift | kHotKeyCtrl | kHotKeyAlt));
    file.Each("iCurDecode", std::span(instrument.decode.iCurDecode), UpTo(static_cast<Bus>(kDecodeBlockCount - 1)));
    file.Record("Decode", instrument.decode.Decode);
    file.Number("fShowCapCnt", instrument.display.fShowCapCnt);
    file.Number("m_fTimeBarEnable", instrument.display.m_fTimeBarEnable);
    file.Number("m_fHintDisplayEnable", instrument.display.m_fHintDisplayEnable);
    file.Number("m_iTimeBarGnd", instrument.display.m_iTimeBarGnd, UpTo(kScreenUnits));
}

template <typename File>
void ListEnvironment(File file, Instrument& instrument)
{
    ListDisplayValues(file, instrument);
    ListCaptureValues(file, instrument);
    ListPanelValues(file, instrument);
}

// The file may have been written with another model attached.
void FitAcquireModeToModel(Instrument& instrument)
{
    using enum AcquireMode;
    AcquireMode& mode = instrument.acquire.iTrCapture;
    if (instrument.devices.IsOnBoardCal())
        mode = mode == Equivalent ? HighResolution : mode;
    else if (mode > (instrument.devices.IsVariant() ? PeakDetect : Average))
        mode = Equivalent;
}

// Older versions numbered the buses in the order in which they were added.
void SortBuses(DecodeState& decode)
{
    using enum Bus;
    constexpr std::array kOldOrder{None, I2c, Uart, Can, Profibus, Arinc429, MilStd1553, Lin, Spi, Usb, DpAux};

    for (Bus& bus : decode.iCurDecode)
    {
        if (const auto index = static_cast<std::size_t>(bus); index < kOldOrder.size())
            bus = kOldOrder[index];
    }
    for (DecodeSlot& slot : decode.Decode)
    {
        const DecodeSlot old = slot;
        for (std::size_t index = 0; index < kOldOrder.size(); ++index)
            slot[kOldOrder[index]] = old.blocks[index];
    }
}

void ReadEnvironment(const CWoFileKey& key, Instrument& instrument)
{
    ListEnvironment(SettingLoader(key), instrument);
    FitAcquireModeToModel(instrument);

    const std::int32_t version = key.QueryDWORDValue("iVer", 0);
    if (version < kVersionWithNewHotKeys)
        UpgradeHotKeys(instrument.hotKeys);
    if (version < kVersionWithSortedBuses)
        SortBuses(instrument.decode);
}

// Where the defaults without a file differ from those of an empty one.
void ApplyFirstUseEnvironment(Instrument& instrument)
{
    constexpr std::int32_t kFirstUseAmplitudeMv = 250;
    instrument.acquire.iTrCapture = instrument.devices.IsOnBoardCal() ? AcquireMode::Sample : AcquireMode::Equivalent;
    for (DemoGenBlock& generator : instrument.acquire.KvDemo)
        generator.amplitudeMv = kFirstUseAmplitudeMv;
}

void LoadSetupTimes(FileState& files)
{
    CWoFileKey key(files.documentsFolder);
    for (int slot = 0; slot < kSetupSlotCount; ++slot)
    {
        key.Create(SetupSlotKey(slot));
        files.m_i64SetupTime[slot] = key.QueryQWORDValue("Time", 0);
    }
}

} // namespace

void SettingsStore::LoadEnvironment()
{
    CWoFileKey key(m_instrument.files.documentsFolder);
    const KeyState state = key.Create(kEnvironmentKey);
    m_environmentUnread = state == KeyState::Unusable;
    if (state == KeyState::Opened)
        ReadEnvironment(key, m_instrument);
    else
        ApplyFirstUseEnvironment(m_instrument);
    LoadSetupTimes(m_instrument.files);
}

bool SettingsStore::SaveEnvironment()
{
    if (m_environmentUnread)
        return false;
    CWoFileKey key(m_instrument.files.documentsFolder);
    key.Create(kEnvironmentKey);
    key.SetDWORDValue("iVer", PackVersion(m_instrument.devices.m_iVerExe));
    ListEnvironment(SettingSaver(key), m_instrument);
    woSys::StoreLanguage(key); // in the same write: a cut between two writes would pair the old with the new
    return key.Close();
}

std::string SetupSlotKey(int slot)
{
    return std::string(kEnvironmentKey) + "\\Setup" + std::to_string(slot);
}

} // namespace kiv
