// The units' files: each holds its two channels and its calibration, and the first unit's also what the stack shares.
#include "instrument/settings.h"

#include "hwapi/hardware_library.h"
#include "instrument/factory_calibration.h"
#include "instrument/instrument.h"
#include "instrument/sample_rate.h"
#include "instrument/setting_transfer.h"

#include <limits>

namespace kiv
{
namespace
{

using namespace settings;

constexpr std::int32_t kOldestVersion = 100; // it stored the time bases divided by ten
constexpr std::int32_t kCurrentVersion = 101;

constexpr auto kIsTimeDiv = Between(kSlowestTimeDiv, kFastestTimeDiv);

// Far beyond what the panel can set, yet harmless in any sum or product with a screen size.
constexpr std::int64_t kFarthestCursorPs = 1000 * SpanFromTimeBase(kSlowestTimeDiv);
constexpr std::int64_t kHighestLevelUv = 100'000'000'000;
constexpr std::int32_t kLargestCode = 0xFFFF;

template <typename T>
std::span<T, kChannelsPerUnit> OfUnit(PerChannel<T>& values, int unit)
{
    return std::span<T, kChannelsPerUnit>(&values[ChannelOf(unit, 0)], kChannelsPerUnit);
}

std::string UnitKey(const Instrument& instrument, int unit)
{
    return DeviceKey(instrument.devices.m_DevRec[unit].DeviceId());
}

// Also refuses what is not a number.
bool IsPlausible(const RangeCalibration& range)
{
    constexpr auto isCode = Within<double>(kLargestCode);
    const auto isPlausibleGroup = [&](const CalibrationGroup& group) {
        return std::ranges::all_of(group.offset, isCode) && std::ranges::all_of(group.gainCode, isCode);
    };
    return std::ranges::all_of(
        range, [&](const CalibrationEntry& entry) { return std::ranges::all_of(entry.groups, isPlausibleGroup); });
}

// False when the comparator's calibration is missing.
template <typename File>
bool ListStackValues(File& file, Instrument& instrument)
{
    file.Number("iWinSize", instrument.layout.iWinSize); // ComputeLayout checks it, knowing the monitor
    file.Number("i64TimeDiv", instrument.timeBase.i64TimeDiv, kIsTimeDiv);
    file.Number("iCurCh", instrument.channels.iCurCh, UpTo(instrument.devices.ChannelCount() - 1));
    file.Each("i64CsrTime", std::span(instrument.cursors.i64CsrTime), Within(kFarthestCursorPs));
    file.Each("m_iCsrVolt", std::span(instrument.cursors.m_iCsrVolt), Within(kScreenUnits));
    file.Number("iSecBlock", instrument.timeBase.iSecBlock, OneOf(1, 2, 4, 8, 16, 32, 64, 128));
    const bool thresholds = file.Each("iCalThres", std::span(instrument.calibration.iCalThres), Within(kLargestCode));
    file.Record("KvTrig", instrument.KvTrig);
    return thresholds;
}

// False from the first range that is missing.
template <typename File>
bool ListCalibrationTables(File& file, UnitCalibration& tables)
{
    for (int range = 0; range < VoltDivCount(); ++range)
    {
        if (!file.Record("CalibrateSw" + std::to_string(range), tables[range], IsPlausible))
            return false;
    }
    return true;
}

template <typename File>
bool ListOffsetConverters(File& file, CalibrationState& calibration, int unit)
{
    return file.Each("iDacOfs", OfUnit(calibration.iDacOfs, unit), Within(kLargestCode));
}

template <typename File>
void ListChannelValues(File& file, ChannelSettings& channels, int unit)
{
    file.Each("iuvVofs", OfUnit(channels.iuvVofs, unit), Within(std::numeric_limits<std::int32_t>::max()));
    file.Each("iBwLimit", OfUnit(channels.iBwLimit, unit), UpTo(kBandwidth100MHz));
    file.Each("imvVoltDiv", OfUnit(channels.imvVoltDiv, unit), Between(kVoltDivs.back(), kVoltDivs.front()));
    file.Each("iGnd", OfUnit(channels.iGnd, unit), UpTo(kScreenUnits));
    file.Each("i64VoltThres", OfUnit(channels.i64VoltThres, unit), Within(kHighestLevelUv));
    file.Each("i64VoltThresB", OfUnit(channels.i64VoltThresB, unit), Within(kHighestLevelUv));
    file.Each("iProbe", OfUnit(channels.iProbe, unit), Between(1, kMaxProbeFactor));
    file.Each("iProbeType", OfUnit(channels.iProbeType, unit), UpTo(ProbeType::Current));
    file.Each("iProbeCurrent", OfUnit(channels.iProbeCurrent, unit), [](std::int32_t value) { return value > 0; });
}

void ResetChannelValues(Instrument& instrument)
{
    const ChannelSettings defaults;
    ChannelSettings& channels = instrument.channels;
    channels.iuvVofs = defaults.iuvVofs;
    channels.iBwLimit = defaults.iBwLimit;
    channels.imvVoltDiv = defaults.imvVoltDiv;
    channels.iGnd = defaults.iGnd;
    channels.i64VoltThres = defaults.i64VoltThres;
    channels.i64VoltThresB = defaults.i64VoltThresB;
    channels.iProbe = instrument.devices.m_fDemo ? ForEveryChannel(1) : defaults.iProbe;
    channels.iProbeType = defaults.iProbeType;
    channels.iProbeCurrent = defaults.iProbeCurrent;
}

void UpgradeTimeDiv(std::int64_t& timeDiv)
{
    timeDiv = kIsTimeDiv(10 * timeDiv) ? 10 * timeDiv : TimeBase{}.i64TimeDiv;
}

void LoadStackValues(const CWoFileKey& key, std::int32_t version, Instrument& instrument, HardwareLibrary& hardware)
{
    SettingLoader file(key);
    instrument.KvTrig = DefaultTriggerRecord(instrument.devices.IsOnBoardCal());
    if (!ListStackValues(file, instrument))
        LoadFactoryCalibration(instrument, hardware, 0);
    file.Number("i64BakTimeDiv", instrument.timeBase.i64BakTimeDiv, kIsTimeDiv); // never written

    if (version == kOldestVersion)
    {
        UpgradeTimeDiv(instrument.timeBase.i64TimeDiv);
        UpgradeTimeDiv(instrument.timeBase.i64BakTimeDiv);
    }
    CheckLoadedTrigger(instrument.KvTrig, instrument.devices.Limits());
    if (instrument.devices.m_fDemo)
        instrument.KvTrig.equivalentTime = 0;
}

void LoadUnitValues(const CWoFileKey& key, int unit, Instrument& instrument, HardwareLibrary& hardware)
{
    SettingLoader file(key);
    if (!instrument.devices.m_fOnBoardCal[unit])
    {
        CalibrationState& calibration = instrument.calibration;
        calibration.m_fCalibrated = ListCalibrationTables(file, calibration.tables[unit]);
        if (!ListOffsetConverters(file, calibration, unit) || !calibration.m_fCalibrated)
            LoadFactoryCalibration(instrument, hardware, unit);
    }

    ChannelSettings& channels = instrument.channels;
    ListChannelValues(file, channels, unit);
    for (const int channel : {ChannelOf(unit, 0), ChannelOf(unit, 1)})
    {
        if (channels.HasCurrentProbe(channel))
            channels.iProbe[channel] = 1;
    }
}

void CentreAbsentChannels(Instrument& instrument)
{
    for (int channel = instrument.devices.ChannelCount(); channel < kMaxChannels; ++channel)
    {
        instrument.channels.iGnd[channel] = kScreenCentre;
        instrument.channels.iProbe[channel] = ChannelSettings{}.iProbe[channel];
    }
}

bool SaveUnit(Instrument& instrument, int unit)
{
    CWoFileKey key(instrument.files.documentsFolder);
    key.Create(UnitKey(instrument, unit));
    SettingSaver file(key);
    if (unit == 0)
    {
        file.Number("Version", kCurrentVersion);
        ListStackValues(file, instrument);
    }
    if (!instrument.devices.m_fOnBoardCal[unit])
    {
        if (instrument.calibration.m_fCalibrated)
            ListCalibrationTables(file, instrument.calibration.tables[unit]);
        ListOffsetConverters(file, instrument.calibration, unit);
    }
    ListChannelValues(file, instrument.channels, unit);
    return key.Close();
}

} // namespace

void SettingsStore::LoadDeviceSettings()
{
    CWoFileKey key(m_instrument.files.documentsFolder);
    const bool unread = key.Create(UnitKey(m_instrument, 0)) == KeyState::Unusable;

    // Without the first unit's file the others are not read either, and so must not be saved over.
    m_unitUnread.fill(unread);
    const std::int32_t version = key.QueryDWORDValue("Version", 0);
    if (version < kOldestVersion)
    {
        ResetDeviceSettings(m_instrument, m_hardware);
        return;
    }

    LoadStackValues(key, version, m_instrument, m_hardware);
    ResetChannelValues(m_instrument);
    for (int unit = 0; unit < m_instrument.devices.m_iDevCount; ++unit)
    {
        if (unit != 0)
            m_unitUnread[unit] = key.Create(UnitKey(m_instrument, unit)) == KeyState::Unusable;
        LoadUnitValues(key, unit, m_instrument, m_hardware);
    }
    CentreAbsentChannels(m_instrument);
    UpdateDecimation(m_instrument, m_shell);
}

bool SettingsStore::SaveDeviceSettings()
{
    bool allSaved = true;
    for (int unit = 0; unit < m_instrument.devices.m_iDevCount; ++unit)
    {
        if (m_unitUnread[unit] || !SaveUnit(m_instrument, unit))
            allSaved = false;
    }
    return allSaved;
}

void ResetDeviceSettings(Instrument& instrument, HardwareLibrary& hardware)
{
    const bool onBoardCal = instrument.devices.IsOnBoardCal();
    instrument.layout.iWinSize = kDefaultWinSize;
    instrument.timeBase.i64TimeDiv = onBoardCal ? 50'000'000 : 20'000'000;
    instrument.timeBase.i64BakTimeDiv = instrument.timeBase.i64TimeDiv;
    instrument.timeBase.iSecBlock = TimeBase{}.iSecBlock;
    instrument.channels.iCurCh = 0;
    instrument.cursors.i64CsrTime = {};
    instrument.cursors.m_iCsrVolt = {};
    instrument.KvTrig = DefaultTriggerRecord(onBoardCal);
    ResetChannelValues(instrument);

    for (int unit = 0; unit < instrument.devices.m_iDevCount; ++unit)
    {
        if (!instrument.devices.m_fOnBoardCal[unit])
            LoadFactoryCalibration(instrument, hardware, unit);
    }
}

std::string DeviceKey(std::string_view deviceId)
{
    // The ID comes from the unit, and must not be able to name a file anywhere else.
    const auto isUnsafe = [](char c) {
        return c < ' ' || c > '~' || std::string_view(R"(\/:*?"<>|)").find(c) != std::string_view::npos;
    };
    std::string name(deviceId.empty() ? "_" : deviceId);
    std::ranges::replace_if(name, isUnsafe, '_');
    return std::string(kEnvironmentKey) + '\\' + name;
}

} // namespace kiv
