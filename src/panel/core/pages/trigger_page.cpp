// The TRIGGER page. What depends on the trigger type is in trigger_types.cpp and trigger_sources.cpp.

#include "base/format.h"
#include "instrument/sample_rate.h"
#include "instrument/wo_sys.h"
#include "panel/core/pages/lists.h"
#include "panel/core/pages/trigger_sources.h"

namespace kiv
{
namespace
{

PanelCell BoxGreyedWhileRolling(const PanelContext& panel, const Wording& text)
{
    return BoxIf(!panel.instrument.roll.m_fRollMode, text);
}

// ---- Type ----

std::size_t OfferedTypeCount(const Devices& devices)
{
    const auto upTo = [](TriggerType last) { return static_cast<std::size_t>(last) + 1; };
    if (devices.IsOnBoardCal())
        return upTo(devices.HasBasicTriggersOnly() ? TriggerType::Width : TriggerType::Spi);
    // The units without on-board calibration, and demo mode, offer the basic types, as a basic on-board unit does.
    return upTo(devices.m_iModelCode == ModelCode::Software50Ms ? TriggerType::Edge : TriggerType::Width);
}

PanelItem ShowType(const PanelContext& panel)
{
    const bool hasChoice = OfferedTypeCount(panel.instrument.devices) > 1;
    return {Plain(TextId::Type) | PANEL_ROLL_OFF,
            BoxIf(hasChoice, TriggerTypeOf(panel.instrument).name) | PANEL_ROLL_OFF};
}

void PressType(const PanelContext& panel, const Press& press)
{
    Instrument& instrument = panel.instrument;
    Wordings names;
    for (const TriggerTypeDescription& type : TriggerTypes().first(OfferedTypeCount(instrument.devices)))
        names.push_back(type.listName.value_or(type.name));
    if (names.size() == 1 || !Store(instrument.KvTrig.type, ChooseText(panel, 0, names, press.choice)))
        return;
    if (instrument.devices.IsOnBoardCal())
        FitSources(instrument.KvTrig, TriggerTypeOf(instrument).sources.fitting);
    panel.shell.Invalidate(instrument.layout.m_rcPanel);
}

// ---- Mode ----

Wordings Modes()
{
    return {TextId::Auto, TextId::Normal, TextId::Single};
}

// Both end a capture that may wait for its trigger for ever.
void StopAndRearm(const PanelContext& panel)
{
    panel.hardware.KivStop();
    panel.instrument.run.RequestRearm();
}

void ForceAndArm(const PanelContext& panel)
{
    panel.hardware.KivForceTrig();
    panel.host.capture.ArmCapture();
}

void EnterAutoMode(const PanelContext& panel)
{
    RunControl& run = panel.instrument.run;
    if (run.IsInStop())
        run.m_fRunStopRequest = true;
    else if (panel.instrument.devices.IsOnBoardCal())
        StopAndRearm(panel);
    else
        ForceAndArm(panel);
    run.m_iSinglePhase = SinglePhase::None;
}

void EnterSingleMode(const PanelContext& panel)
{
    RunControl& run = panel.instrument.run;
    if (run.m_iSinglePhase != SinglePhase::None)
        return;
    if (!run.IsInStop() && panel.instrument.devices.IsOnBoardCal())
        StopAndRearm(panel);
    run.m_iSinglePhase = SinglePhase::LastFrame;
}

PanelItem ShowMode(const PanelContext& panel)
{
    TriggerMode& mode = panel.instrument.KvTrig.mode;
    if (mode < TriggerMode::Auto || mode > TriggerMode::Single)
        mode = TriggerMode::Auto;
    return {Plain(TextId::Mode), BoxGreyedWhileRolling(panel, EntryAt(Modes(), mode))};
}

void PressMode(const PanelContext& panel, const Press& press)
{
    const Choice choice = ChooseText(panel, 1, Modes(), press.choice);
    TriggerMode& mode = panel.instrument.KvTrig.mode;
    if (choice == static_cast<int>(mode) || !Store(mode, choice))
        return;
    if (mode == TriggerMode::Auto)
        EnterAutoMode(panel);
    else if (mode == TriggerMode::Single)
        EnterSingleMode(panel);
}

// ---- Record length ----

// A number with the largest prefix that divides it.
struct Length
{
    explicit Length(std::int32_t samples)
    {
        const bool millions = samples % 1'000'000 == 0;
        const bool thousands = samples % 1000 == 0;
        number = samples / (millions ? 1'000'000 : thousands ? 1000 : 1);
        prefix = millions ? "M" : thousands ? "K" : "";
    }

    std::int32_t number;
    std::string_view prefix;
};

std::string RecordTimeText(const PanelContext& panel, std::int64_t timeDiv, std::int32_t length)
{
    return woSys::FormatTime(GetRecordTime(panel.instrument, panel.hardware, DivisionTime(timeDiv), length), 2);
}

std::string RateText(std::int64_t rate)
{
    for (const auto& [unit, prefix] : {std::pair{1'000'000'000, 'G'}, {1'000'000, 'M'}, {1000, 'K'}})
    {
        if (rate >= unit)
            return Format("%3d%cS/s", rate / unit, prefix);
    }
    return Format("%3d S/s", rate);
}

// " 10K (400 us@ 25MS/s)".
std::string RecordLengthEntry(const PanelContext& panel, std::int32_t samples)
{
    const std::int64_t timeDiv = panel.instrument.timeBase.i64TimeDiv;
    const std::int64_t rate = SelectSampleRate(panel.instrument, panel.hardware, DivisionTime(timeDiv), samples);
    const Length length(samples);
    return Format("%3d%1s (%s@%s)", length.number, length.prefix, RecordTimeText(panel, timeDiv, samples),
                  RateText(rate));
}

// The memory holds twice as many 8-bit samples, and twice as many again of a single channel.
void UpdateLongestRecords(Instrument& instrument)
{
    TimeBase& timeBase = instrument.timeBase;
    const bool eightBits = instrument.acquire.iHwBits == 8;
    timeBase.m_iRecLenChoice[8] = eightBits ? 64'000'000 : 32'000'000;
    timeBase.m_iRecLenChoice[9] = 2 * timeBase.m_iRecLenChoice[8];
    if (eightBits && instrument.devices.m_iDevCount == 1)
        timeBase.m_iRecLenCount = IsHighRateSingleChannel(instrument, 0) ? 10 : 9;
}

Choice ChooseRecordLength(const PanelContext& panel, Choice given)
{
    constexpr int kPlace = static_cast<int>(TriggerItem::RecordLength);

    Instrument& instrument = panel.instrument;
    if (!given && instrument.devices.IsOnBoardCal())
        UpdateLongestRecords(instrument);
    Wordings entries;
    for (const std::int32_t length : instrument.timeBase.RecordLengths())
        entries.emplace_back(RecordLengthEntry(panel, length));

    TrigSelParams list = TextList(instrument, kPlace, entries);
    list.width = *list.width + instrument.layout.m_rcPanelCell[2 * kPlace].Width();
    return Choose(panel, list, given);
}

void DiscardFrame(Instrument& instrument)
{
    const std::scoped_lock drawing(instrument.m_hDrawSem);
    instrument.frame.Discard();
}

bool OffersRecordLengths(const Instrument& instrument)
{
    return !instrument.roll.m_fRollMode && instrument.timeBase.m_iRecLenCount >= 2;
}

PanelItem ShowRecordLength(const PanelContext& panel)
{
    const Instrument& instrument = panel.instrument;
    if (!OffersRecordLengths(instrument))
        return {};
    const std::int64_t timeDiv =
        instrument.view.m_fZoom ? instrument.view.m_i64ZoomTimeDiv : instrument.timeBase.i64TimeDiv;
    const std::string time = RecordTimeText(panel, timeDiv, instrument.KvTrig.recordLength);
    const Length length(instrument.KvTrig.recordLength);
    return {Plain(TextId::RecordLength), Box(Format("%d%s (%s)", length.number, length.prefix, time))};
}

void PressRecordLength(const PanelContext& panel, const Press& press)
{
    Instrument& instrument = panel.instrument;
    const Choice choice = OffersRecordLengths(instrument) ? ChooseRecordLength(panel, press.choice) : std::nullopt;
    if (!choice || instrument.timeBase.m_iRecLenChoice[*choice] == instrument.KvTrig.recordLength)
        return;
    {
        // An arming sizes the buffers by the length and then sends it.
        const std::scoped_lock arming(instrument.armingLock);
        instrument.KvTrig.recordLength = instrument.timeBase.m_iRecLenChoice[*choice];
    }
    if (instrument.devices.IsOnBoardCal())
        instrument.run.RequestRearm();
    else
        ForceAndArm(panel);
    instrument.timeBase.iNewTrPos = 0;
    DiscardFrame(instrument);
    panel.shell.InvalidateAll();
}

// ---- The type's own items ----

template <TypeItem TriggerTypeDescription::* item>
PanelItem ShowOfType(const PanelContext& panel)
{
    const ShowItem show = (TriggerTypeOf(panel.instrument).*item).show;
    return show != nullptr ? show(panel) : PanelItem{};
}

template <TypeItem TriggerTypeDescription::* item>
void PressOfType(const PanelContext& panel, const Press& press)
{
    if (const ItemAction action = (TriggerTypeOf(panel.instrument).*item).press)
        action(panel, press);
}

constexpr auto kCondition = &TriggerTypeDescription::condition;
constexpr auto kParameter = &TriggerTypeDescription::parameter;

// A bus trigger's dialog can switch decoding on or off.
void PressCondition(const PanelContext& panel, const Press& press)
{
    PressOfType<kCondition>(panel, press);
    panel.host.analysis.UpdateReportWindow();
}

// ---- Delay, hold-off and coupling ----

// Their lists open one item higher, to stay within the window.
int PlaceAbove(TriggerItem item)
{
    return static_cast<int>(item) - 1;
}

// Gives "On" or "Off"; nothing after "Setting...", whose dialog does the switching itself.
std::optional<bool> AskOnOrOff(const PanelContext& panel, TriggerItem item, PanelDialog dialog)
{
    constexpr int kOn = 0;
    constexpr int kSetting = 2;

    const Choice choice = ChooseText(panel, PlaceAbove(item), {TextId::On, TextId::Off, "Setting..."});
    if (choice == kSetting)
        panel.host.dialogs.Run(dialog);
    return choice && choice != kSetting ? std::optional(choice == kOn) : std::nullopt;
}

PanelItem ShowDelay(const PanelContext& panel)
{
    const TriggerRecord& trigger = panel.instrument.KvTrig;
    const PanelCell label = Plain(TextId::DelayTrigger);
    if (!trigger.IsDelayed())
        return {label, BoxGreyedWhileRolling(panel, TextId::Off)};
    if (!IsDelayInEffect(panel.instrument))
        return {label, BoxIf(false, TimeText(trigger.delayPs))};
    return {label, BoxGreyedWhileRolling(panel, TimeText(trigger.delayPs)) | PANEL_WHEEL};
}

void PressDelay(const PanelContext& panel, const Press&)
{
    if (const std::optional<bool> on = AskOnOrOff(panel, TriggerItem::Delay, PanelDialog::DelayTrig))
        panel.instrument.KvTrig.SetDelayed(*on);
}

PanelItem ShowHoldOff(const PanelContext& panel)
{
    const Instrument& instrument = panel.instrument;
    if (!instrument.devices.IsOnBoardCal())
        return {};
    if (instrument.KvTrig.holdOffOn == 0)
        return {Plain(TextId::Holdoff), BoxGreyedWhileRolling(panel, TextId::Off)};
    const std::string time = TimeText(ScaleByBits(instrument, instrument.KvTrig.holdOffTicks));
    return {Plain(TextId::Holdoff), BoxGreyedWhileRolling(panel, time) | PANEL_WHEEL};
}

void PressHoldOff(const PanelContext& panel, const Press&)
{
    if (!panel.instrument.devices.IsOnBoardCal())
        return;
    if (const std::optional<bool> on = AskOnOrOff(panel, TriggerItem::HoldOff, PanelDialog::HoldOff))
        panel.instrument.KvTrig.holdOffOn = *on;
}

Wordings Filters()
{
    return {TextId::Dc, TextId::HfReject, TextId::LfReject, TextId::NoiseReject};
}

PanelItem ShowCoupling(const PanelContext& panel)
{
    if (!panel.instrument.devices.IsOnBoardCal())
        return {};
    return {Plain(TextId::Coupling), BoxGreyedWhileRolling(panel, EntryAt(Filters(), panel.instrument.KvTrig.filter))};
}

void PressCoupling(const PanelContext& panel, const Press&)
{
    if (panel.instrument.devices.IsOnBoardCal())
        Store(panel.instrument.KvTrig.filter, ChooseText(panel, PlaceAbove(TriggerItem::Coupling), Filters()));
}

constexpr ItemRow kItems[] = {
    {TriggerItem::Type, ShowType, PressType},
    {TriggerItem::Mode, ShowMode, UnlessRolling<PressMode>},
    {TriggerItem::RecordLength, ShowRecordLength, PressRecordLength},
    {TriggerItem::SourceA, ShowSourceA, PressSourceA},
    {TriggerItem::SourceB, ShowSourceB, PressSourceB},
    {TriggerItem::Condition, ShowOfType<kCondition>, PressCondition},
    {TriggerItem::Parameter, ShowOfType<kParameter>, PressOfType<kParameter>},
    {TriggerItem::Delay, ShowDelay, UnlessRolling<PressDelay>},
    {TriggerItem::HoldOff, ShowHoldOff, UnlessRolling<PressHoldOff>},
    {TriggerItem::Coupling, ShowCoupling, UnlessRolling<PressCoupling>},
};

} // namespace

const PageDescription kTriggerPage{.items = kItems, .sendsTriggerRecord = true};

} // namespace kiv
