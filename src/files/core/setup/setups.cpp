#include "files/core/setup/setups.h"

#include "base/encoding.h"
#include "base/file.h"
#include "base/format.h"
#include "base/local_time.h"
#include "files/core/setup/setup_file.h"
#include "instrument/file_key.h"
#include "instrument/sample_rate.h"
#include "instrument/settings.h"
#include "instrument/shell.h"
#include "instrument/view_geometry.h"

#include <algorithm>

namespace kiv
{

namespace
{

constexpr std::uint64_t kLargestSetupFile = 4 << 20;
constexpr std::string_view kCaption = "KIV";

bool IsSlot(int slot)
{
    return slot >= 0 && slot < kSetupSlotCount;
}

enum class SaveFrom
{
    State,
    Record,
};

void WriteSlot(CWoFileKey& key, int slot, const SetupRecord& setup, SaveFrom from)
{
    key.SetDWORDValue("Time", setup.Time);
    key.SetQWORDValue("i64TimeDiv", setup.i64TimeDiv);
    key.SetDWORDValue("iCurCh", setup.iCurCh);
    key.SetDWORDValue("iTrCapture", static_cast<std::int32_t>(setup.iTrCapture));
    key.SetDWORDValue("iAverageSrc", setup.iAverageSrc);
    key.SetDWORDValue("iAverage", setup.iAverage);
    key.SetDWORDValue("iEnvelopeSrc", setup.iEnvelopeSrc);
    key.SetDWORDValue("iEnvelope", setup.iEnvelope);
    if (from == SaveFrom::State)
    {
        key.SetDWORDValue("iPersistenceSrc", setup.iPersistenceSrc);
        key.SetDWORDValue("iPersistence", setup.iPersistence);
    }
    key.SetDWORDValue("iMath", static_cast<std::int32_t>(setup.iMath));
    key.SetDWORDValue("iMathGnd", setup.iMathGnd);
    key.SetRecord("Kvtr", setup.Kvtr);
    key.SetRecord("iVoltDiv", setup.iVoltDiv);
    key.SetRecord("i64VoltThres", setup.i64VoltThres);
    key.SetRecord("i64VoltThresB", setup.i64VoltThresB);
    key.SetRecord("iGnd", setup.iGnd);
    key.SetRecord("iChFlag", setup.iChFlag);
    key.SetRecord("iBwLimit", setup.iBwLimit);
    key.SetRecord("iProbe", setup.iProbe);
    key.SetRecord("iProbeType", setup.iProbeType);
    key.SetRecord("iProbeCurrent", setup.iProbeCurrent);
    key.SetRecord("iuvVofs", setup.iuvVofs);
    if (slot >= kFirstKeySetupSlot)
        key.SetDWORDValue("iFlowFunc", setup.iFlowFunc);
    if (from == SaveFrom::Record && !setup.Fluke.empty())
        key.SetStringValue("Fluke", KeptFormOfLine(setup.Fluke));
}

template <typename E>
void QueryEnum(const CWoFileKey& key, std::string_view name, E& value)
{
    value = static_cast<E>(key.QueryDWORDValue(name, static_cast<std::int32_t>(value)));
}

SetupRecord ReadSlot(const CWoFileKey& key, const Instrument& instrument)
{
    SetupRecord setup = CurrentSetup(instrument);
    setup.Time = key.QueryDWORDValue("Time", 0);
    setup.iFlowFunc = key.QueryDWORDValue("iFlowFunc", kKeepShownPage);
    setup.i64TimeDiv = key.QueryQWORDValue("i64TimeDiv", setup.i64TimeDiv);
    setup.iCurCh = key.QueryDWORDValue("iCurCh", setup.iCurCh);
    QueryEnum(key, "iTrCapture", setup.iTrCapture);
    setup.iAverageSrc = key.QueryDWORDValue("iAverageSrc", setup.iAverageSrc);
    setup.iAverage = key.QueryDWORDValue("iAverage", setup.iAverage);
    setup.iEnvelopeSrc = key.QueryDWORDValue("iEnvelopeSrc", setup.iEnvelopeSrc);
    setup.iEnvelope = key.QueryDWORDValue("iEnvelope", setup.iEnvelope);
    setup.iPersistenceSrc = key.QueryDWORDValue("iPersistenceSrc", setup.iPersistenceSrc);
    setup.iPersistence = key.QueryDWORDValue("iPersistence", setup.iPersistence);
    QueryEnum(key, "iMath", setup.iMath);
    setup.iMathGnd = key.QueryDWORDValue("iMathGnd", setup.iMathGnd);
    key.QueryRecord("Kvtr", setup.Kvtr);
    const bool hasVoltDiv = key.QueryRecord("iVoltDiv", setup.iVoltDiv);
    key.QueryRecord("i64VoltThres", setup.i64VoltThres);
    key.QueryRecord("i64VoltThresB", setup.i64VoltThresB);
    key.QueryRecord("iGnd", setup.iGnd);
    key.QueryRecord("iChFlag", setup.iChFlag);
    key.QueryRecord("iBwLimit", setup.iBwLimit);
    key.QueryRecord("iProbe", setup.iProbe);
    key.QueryRecord("iProbeType", setup.iProbeType);
    key.QueryRecord("iProbeCurrent", setup.iProbeCurrent);
    key.QueryRecord("iuvVofs", setup.iuvVofs);
    setup.Fluke = SentFormOfLine(key.QueryStringValue("Fluke"));
    if (hasVoltDiv)
        FixLegacyVoltDiv(setup);
    FitToInstrument(setup, instrument);
    return setup;
}

// The unit's comparators follow the recalled levels; they take whole millivolts.
void SetComparators(const Instrument& instrument, HardwareLibrary& hardware)
{
    const TriggerRecord& trigger = instrument.KvTrig;
    const ChannelSettings& channels = instrument.channels;
    const int unit = trigger.SourceUnit();
    const int first = ChannelOf(unit, 0);
    const auto millivolts = [](std::int64_t microvolts) { return static_cast<int>(microvolts / 1000); };

    if (trigger.type == TriggerType::Pattern || trigger.type == TriggerType::State)
    {
        hardware.KivThreshold(unit, 0, 0, millivolts(channels.i64VoltThres[first]));
        hardware.KivThreshold(unit, 1, 1, millivolts(channels.i64VoltThresB[first]));
    }
    else if (trigger.SourceA() == TriggerInput::Second)
    {
        hardware.KivThreshold(unit, 0, 1, millivolts(channels.i64VoltThres[first + 1]));
        hardware.KivThreshold(unit, 1, 1, millivolts(channels.i64VoltThresB[first + 1]));
    }
    else
    {
        hardware.KivThreshold(unit, 0, 0, millivolts(channels.i64VoltThres[first]));
        hardware.KivThreshold(unit, 1, 0, millivolts(channels.i64VoltThresB[first]));
    }
}

} // namespace

void Setups::SaveSetupSlot(int slot)
{
    if (!IsSlot(slot))
        return;
    SetupRecord setup = CurrentSetup(m_links.instrument);
    setup.Time = static_cast<std::int32_t>(m_links.instrument.files.m_i64SetupTime[slot]);
    setup.iFlowFunc = static_cast<std::int32_t>(m_links.instrument.panel.iFlowFunc);
    CWoFileKey key(m_links.instrument.files.documentsFolder);
    if (key.Create(SetupSlotKey(slot)) == KeyState::Unusable)
        return;
    WriteSlot(key, slot, setup, SaveFrom::State);
    key.Close();
}

void Setups::SaveSetupSlot(int slot, const SetupRecord& setup)
{
    if (!IsSlot(slot))
        return;
    m_links.instrument.files.m_i64SetupTime[slot] = setup.Time;
    CWoFileKey key(m_links.instrument.files.documentsFolder);
    if (key.Create(SetupSlotKey(slot)) == KeyState::Unusable)
        return;
    WriteSlot(key, slot, setup, SaveFrom::Record);
    key.Close();
}

std::optional<SetupRecord> Setups::LoadSetupSlot(int slot) const
{
    if (!IsSlot(slot))
        return std::nullopt;
    CWoFileKey key(m_links.instrument.files.documentsFolder);
    if (key.Create(SetupSlotKey(slot)) == KeyState::Unusable)
        return std::nullopt;
    return ReadSlot(key, m_links.instrument);
}

void Setups::DeleteSetupSlot(int slot)
{
    if (slot < 0 || slot >= kUndoSetupSlot)
        return;
    m_links.instrument.files.m_i64SetupTime[slot] = 0;
    CWoFileKey key(m_links.instrument.files.documentsFolder);
    if (key.Create(SetupSlotKey(slot)) == KeyState::Unusable)
        return;
    key.SetDWORDValue("Time", 0);
    key.Close();
}

std::string Setups::InstrumentCommand(int slot) const
{
    CWoFileKey key(m_links.instrument.files.documentsFolder);
    if (!IsSlot(slot) || key.Create(SetupSlotKey(slot)) == KeyState::Unusable)
        return {};
    std::string line = SentFormOfLine(key.QueryStringValue("Fluke"));
    if (!line.empty())
        line += '\n';
    return line;
}

void Setups::RecallSetup(int slot)
{
    const std::optional<SetupRecord> setup = LoadSetupSlot(slot);
    if (!setup || setup->Time == 0)
        return;
    m_links.instrument.files.m_i64SetupTime[slot] = setup->Time;
    RecallSetup(*setup);
}

void Setups::RecallSetup(SetupRecord setup)
{
    Instrument& instrument = m_links.instrument;
    FileControls& controls = m_links.controls;
    FitToInstrument(setup, instrument);
    const TriggerMode previousMode = instrument.KvTrig.mode;

    StorePlainSettings(instrument, setup);
    SetViewMode(instrument, m_links.shell, Selection::Channel(setup.iCurCh));

    for (int unit = 0; unit < instrument.devices.m_iDevCount; ++unit)
    {
        const int first = ChannelOf(unit, 0);
        const ChannelSettings& channels = instrument.channels;
        controls.SetRelay(unit, Relay::DcCoupling1, channels.CouplingOf(first) == Coupling::Ac ? 0 : 1);
        controls.SetRelay(unit, Relay::DcCoupling2, channels.CouplingOf(first + 1) == Coupling::Ac ? 0 : 1);
        controls.SetRelay(unit, Relay::Bandwidth1, channels.iBwLimit[first]);
        controls.SetRelay(unit, Relay::Bandwidth2, channels.iBwLimit[first + 1]);
    }
    if (instrument.devices.IsOnBoardCal())
        m_links.hardware.KivSetting(SettingCode::Offsets, 0, instrument.channels.iuvVofs.data());

    for (int channel = 0; channel < kMaxChannels; ++channel)
        controls.SetGround(channel, setup.iGnd[channel]);
    // Always, even when the frame in the buffers could not fill the screen at the new time base.
    controls.SetTimeDiv(setup.i64TimeDiv);
    for (int channel = 0; channel < kMaxChannels; ++channel)
        controls.SetVoltDiv(channel, setup.iVoltDiv[channel]);
    // Selected before the channel scales were set, math would have kept them from taking effect.
    if (setup.iMath != MathFunction::Off && setup.iMath != MathFunction::Xy)
        instrument.view.m_iSelect = Selection::Math();

    TriggerRecord& trigger = instrument.KvTrig;
    if (trigger.mode == TriggerMode::Single && instrument.run.m_iSinglePhase == SinglePhase::None)
        instrument.run.m_iSinglePhase =
            previousMode == TriggerMode::Normal ? SinglePhase::LastFrame : SinglePhase::ArmOnce;
    if (trigger.recordLength == 0)
        trigger.recordLength = std::max(trigger.bufferLength - kOnBoardExtraSamples, TriggerRecord::kMinRecordLength);
    UpdateTriggerPosition(instrument, m_links.hardware, m_links.shell, Of::View);
    instrument.run.RequestRearm();
    controls.ApplyTriggerType();
    controls.BuildPanelPage(setup.iFlowFunc == kKeepShownPage ? std::nullopt
                                                              : std::optional(static_cast<PanelPage>(setup.iFlowFunc)));
    if (instrument.devices.IsOnBoardCal())
        SetComparators(instrument, m_links.hardware);
    m_links.shell.Repaint();
}

bool Setups::ExportSetupFile(const std::filesystem::path& path, SetupScope scope)
{
    const Instrument& instrument = m_links.instrument;
    std::vector<SetupBlock> blocks;
    SetupBlock& current = blocks.emplace_back();
    current.setup = CurrentSetup(instrument);
    current.setup.Time = static_cast<std::int32_t>(SecondsNow());

    bool complete = true;
    if (scope == SetupScope::WithSlots)
    {
        for (int slot = 0; slot < kUndoSetupSlot && complete; ++slot)
        {
            std::optional<SetupRecord> setup = LoadSetupSlot(slot);
            complete = setup.has_value();
            if (setup && setup->Time != 0)
                blocks.push_back({slot, std::move(*setup)});
        }
    }
    if (complete && WriteWholeFile(path, WriteSetupText(blocks, instrument.devices.ChannelCount())))
        return true;
    m_links.shell.ShowMessage(Format("\"%s\" Can't Overwrite!", PathToUtf8(path)), BoxStyle::Topmost | BoxStyle::Error);
    return false;
}

bool Setups::ImportSetupFile(const std::filesystem::path& path, SetupScope scope, bool quiet)
{
    const std::optional<std::string> text = ReadWholeText(path, kLargestSetupFile);
    // The current setup is applied as soon as its block ends, so that the blocks after it begin from it.
    const auto take = [&](const SetupBlock& block) {
        if (block.number == kCurrentSetupNumber)
            RecallSetup(block.setup);
        else if (block.number >= 0 && block.number < kUndoSetupSlot && scope == SetupScope::WithSlots)
            SaveSetupSlot(block.number, block.setup);
    };
    if (!text || !ReadSetupText(*text, m_links.instrument, take))
    {
        if (!quiet)
            m_links.shell.ShowMessage("Data Error.", BoxStyle::Ok, kCaption);
        return false;
    }
    m_links.shell.Repaint();
    return true;
}

} // namespace kiv
