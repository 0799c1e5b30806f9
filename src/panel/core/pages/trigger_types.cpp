#include "panel/core/pages/trigger_types.h"

#include "hwapi/hardware_calls.h"
#include "panel/core/pages/lists.h"

namespace kiv
{
namespace
{

constexpr int kConditionPlace = static_cast<int>(TriggerItem::Condition);
constexpr int kParameterPlace = static_cast<int>(TriggerItem::Parameter);

using Pictures = std::span<const PanelPicture>;

// ---- What several types share ----

// The picture covers the whole item.
template <typename Setting>
PanelItem PictureItem(Pictures pictures, Setting setting)
{
    return {Picture(EntryAt(pictures, setting)), {}};
}

Choice ChoosePicture(const PanelContext& panel, Pictures pictures, const Press& press)
{
    return Choose(panel, TallPictureList(panel.instrument, kConditionPlace, pictures), press.choice);
}

// A condition that is one field of the record, numbered as its pictures are.
template <const auto& pictures, auto field>
constexpr TypeItem kPictureField{
    [](const PanelContext& panel) { return PictureItem(pictures, panel.instrument.KvTrig.*field); },
    [](const PanelContext& panel, const Press& press) {
        Store(panel.instrument.KvTrig.*field, ChoosePicture(panel, pictures, press));
    },
};

// "< 8 ns".
PanelItem WidthTimeItem(const TriggerRecord& trigger, TimeComparison comparison)
{
    static constexpr std::array kSigns{"<", ">", "=", "≠"};
    const std::string sign = comparison <= TimeComparison::NotEqual ? EntryAt(kSigns, comparison).Text() : " ";
    return {Plain(TextId::WidthTime), Box(sign + " " + TimeText(trigger.qualifierPs)) | PANEL_WHEEL};
}

PanelItem WidthTimeOff()
{
    return {Plain(TextId::WidthTime), Box(TextId::Off)};
}

// A time with a comparison that the pulse-width dialog edits.
template <auto getComparison, auto setComparison>
constexpr TypeItem kComparedTime{
    [](const PanelContext& panel) {
        const TriggerRecord& trigger = panel.instrument.KvTrig;
        return WidthTimeItem(trigger, (trigger.*getComparison)());
    },
    [](const PanelContext& panel, const Press&) {
        TriggerRecord& trigger = panel.instrument.KvTrig;
        if (const auto comparison = panel.host.dialogs.RunPulseWidth((trigger.*getComparison)()))
            (trigger.*setComparison)(*comparison);
    },
};

// For a width condition that can be off. "Setting..." is the only way to switch it on, so it does that even when its
// dialog is cancelled.
template <typename SwitchOn, typename SwitchOff>
void AskOptionalWidth(const PanelContext& panel, TimeComparison comparison, SwitchOn switchOn, SwitchOff switchOff)
{
    const Choice choice = ChooseText(panel, kParameterPlace, {TextId::Off, "Setting..."});
    if (choice == 0)
        switchOff();
    else if (choice)
        switchOn(panel.host.dialogs.RunPulseWidth(comparison).value_or(comparison));
}

// ---- Edge ----

bool OffersAllSlopes(const Devices& devices)
{
    return devices.IsVariant() || devices.IsOnBoardCal();
}

// Without on-board calibration the comparator sees the signal before it is inverted for the screen.
bool SlopeLooksReversed(const Instrument& instrument)
{
    const TriggerRecord& trigger = instrument.KvTrig;
    return !instrument.devices.IsOnBoardCal() && trigger.SourceA() != TriggerInput::External &&
           trigger.IsInverted(trigger.SourceChannel());
}

Wordings Slopes(const Instrument& instrument)
{
    Wordings slopes{TextId::Rising, TextId::Falling};
    if (SlopeLooksReversed(instrument))
        std::swap(slopes[0], slopes[1]);
    if (OffersAllSlopes(instrument.devices))
        slopes.insert(slopes.end(), {TextId::Either, TextId::Alternate});
    return slopes;
}

PanelItem ShowSlope(const PanelContext& panel)
{
    const Wordings slopes = Slopes(panel.instrument);
    const auto slope = static_cast<std::size_t>(panel.instrument.KvTrig.Slope());
    return {Plain(TextId::Slope), BoxUnlessRolling(slopes[slope < slopes.size() ? slope : 0])};
}

void PressSlope(const PanelContext& panel, const Press& press)
{
    const Choice slope = ChooseText(panel, kConditionPlace, Slopes(panel.instrument), press.choice);
    if (!slope)
        return;
    panel.instrument.KvTrig.SetSlope(static_cast<TriggerSlope>(*slope));
    panel.shell.Post(UM_APPLY_TRIGGER_LEVEL, kApplyStoredLevels);
}

// ---- Video ----

Wordings VideoModes()
{
    return {TextId::ScanLine, TextId::Field, TextId::OddField, TextId::EvenField};
}

PanelItem ShowVideoMode(const PanelContext& panel)
{
    return {Plain(TextId::VideoTrigOn), Box(EntryAt(VideoModes(), panel.instrument.KvTrig.videoMode))};
}

void PressVideoMode(const PanelContext& panel, const Press& press)
{
    Instrument& instrument = panel.instrument;
    if (!Store(instrument.KvTrig.videoMode, ChooseText(panel, kConditionPlace, VideoModes(), press.choice)))
        return;
    if (!instrument.devices.IsOnBoardCal())
        panel.shell.Post(UM_APPLY_TRIGGER_LEVEL, kApplyStoredLevels);
    instrument.run.RequestRearm();
}

bool CountsVideoLines(const Instrument& instrument)
{
    const ModelCode model = instrument.devices.m_iModelCode;
    return instrument.KvTrig.videoMode == VideoMode::ScanLine &&
           (instrument.devices.IsOnBoardCal() || model == ModelCode::Software512K || model == ModelCode::Software2M);
}

PanelItem ShowVideoLine(const PanelContext& panel)
{
    if (!CountsVideoLines(panel.instrument))
        return {{}, Box("")};
    const TriggerRecord& trigger = panel.instrument.KvTrig;
    const bool anyLine = trigger.mode == TriggerMode::Single || trigger.videoLine == 0;
    return {Plain("Line #") | PANEL_WHEEL, Box(anyLine ? "ANY" : std::to_string(trigger.videoLine)) | PANEL_WHEEL};
}

void AskVideoLine(const PanelContext& panel)
{
    if (UnitOf(panel.instrument.channels.iCurCh) != 0)
        panel.shell.ShowMessage("Trigger Source MUST be CH1 or CH2 !", BoxStyle::Ok, "KIV");
    else if (const std::optional<VideoLineBlock> standard = panel.host.dialogs.RunVideo())
        SendVideoLine(panel.hardware, *standard);
}

// With on-board calibration only the wheel chooses a line; a press goes back to any.
void PressVideoLine(const PanelContext& panel, const Press&)
{
    Instrument& instrument = panel.instrument;
    if (CountsVideoLines(instrument) && instrument.devices.IsOnBoardCal())
        instrument.KvTrig.videoLine = 0;
    else if (CountsVideoLines(instrument))
        AskVideoLine(panel);
    instrument.run.RequestRearm();
}

// ---- Width ----

PanelItem ShowWidthPolarity(const PanelContext& panel)
{
    return PictureItem(pictures::kWidth, panel.instrument.KvTrig.WidthPolarity());
}

void PressWidthPolarity(const PanelContext& panel, const Press& press)
{
    constexpr int kConditionCount = 12; // three polarities with four comparisons each

    TriggerRecord& trigger = panel.instrument.KvTrig;
    if (!press.choice)
    {
        if (const Choice polarity = ChoosePicture(panel, pictures::kWidth, press))
            trigger.SetWidthPolarity(static_cast<PulsePolarity>(*polarity));
    }
    else if (*press.choice >= 0 && *press.choice < kConditionCount)
        trigger.widthCondition = *press.choice;
}

// ---- Runt ----

constexpr Pictures kPlainRunts = Pictures(pictures::kRunt).first(3);
constexpr Pictures kTimedRunts = Pictures(pictures::kRunt).subspan(3, 3);

PanelItem ShowRuntPolarity(const PanelContext& panel)
{
    const TriggerRecord& trigger = panel.instrument.KvTrig;
    return PictureItem(trigger.HasRuntWidth() ? kTimedRunts : kPlainRunts, trigger.RuntPolarity());
}

void PressRuntPolarity(const PanelContext& panel, const Press& press)
{
    if (const Choice polarity = ChoosePicture(panel, kPlainRunts, press))
        panel.instrument.KvTrig.SetRuntPolarity(static_cast<PulsePolarity>(*polarity));
}

PanelItem ShowRuntWidth(const PanelContext& panel)
{
    const TriggerRecord& trigger = panel.instrument.KvTrig;
    return trigger.HasRuntWidth() ? WidthTimeItem(trigger, trigger.RuntComparison()) : WidthTimeOff();
}

void PressRuntWidth(const PanelContext& panel, const Press&)
{
    TriggerRecord& trigger = panel.instrument.KvTrig;
    const auto switchOn = [&](TimeComparison comparison) { trigger.SetRuntComparison(comparison); };
    AskOptionalWidth(panel, trigger.RuntComparison(), switchOn, [&] { trigger.ClearRuntWidth(); });
}

// ---- Pattern and State ----

constexpr Pictures kGates = Pictures(pictures::kPattern).first(4);

PanelItem ShowLogic(const PanelContext& panel)
{
    return PictureItem(kGates, panel.instrument.KvTrig.Logic());
}

void PressLogic(const PanelContext& panel, const Press& press)
{
    if (const Choice logic = ChoosePicture(panel, kGates, press))
        panel.instrument.KvTrig.SetLogic(static_cast<PatternLogic>(*logic));
}

PanelItem ShowPatternDuration(const PanelContext& panel)
{
    const TriggerRecord& trigger = panel.instrument.KvTrig;
    const bool on = trigger.HasFlag(TriggerRecord::kPatternDuration);
    PanelItem item = on ? WidthTimeItem(trigger, trigger.WidthComparison()) : WidthTimeOff();
    item.label.state |= PANEL_BOX;
    return item;
}

void PressPatternDuration(const PanelContext& panel, const Press&)
{
    TriggerRecord& trigger = panel.instrument.KvTrig;
    const auto switchOn = [&](TimeComparison comparison) {
        trigger.SetFlag(TriggerRecord::kPatternDuration, true);
        trigger.SetWidthComparison(comparison);
    };
    const auto switchOff = [&] { trigger.SetFlag(TriggerRecord::kPatternDuration, false); };
    AskOptionalWidth(panel, trigger.WidthComparison(), switchOn, switchOff);
}

PanelItem ShowStateClock(const PanelContext& panel)
{
    return PictureItem(pictures::kState, panel.instrument.KvTrig.StateClocksOnEitherEdge());
}

void PressStateClock(const PanelContext& panel, const Press& press)
{
    if (const Choice edge = ChoosePicture(panel, pictures::kState, press))
        panel.instrument.KvTrig.SetStateClocksOnEitherEdge(*edge == 1);
}

PanelItem ShowEmptyBox(const PanelContext&)
{
    return {{}, Box("")};
}

// ---- Timeout and Transition ----

PanelItem ShowTimeout(const PanelContext& panel)
{
    return WidthTimeItem(panel.instrument.KvTrig, TimeComparison::Greater);
}

void PressTimeout(const PanelContext& panel, const Press&)
{
    panel.host.dialogs.RunPulseWidth(std::nullopt);
}

PanelItem ShowTransition(const PanelContext& panel)
{
    return PictureItem(pictures::kTransition, panel.instrument.KvTrig.TransitionFalls());
}

void PressTransition(const PanelContext& panel, const Press& press)
{
    if (const Choice direction = ChoosePicture(panel, pictures::kTransition, press))
        panel.instrument.KvTrig.SetTransitionFalls(*direction == 1);
}

// ---- Setup/Hold ----

// The clock edge above its time, which only the wheel changes.
PanelItem ClockedTimeItem(Pictures edges, ClockEdge edge, std::int64_t picoseconds)
{
    const auto singlePicture = [](PanelPicture picture) { return Picture(picture) | PANEL_PICTURE_SINGLE; };
    if (edge == ClockEdge::Off)
        return {singlePicture(edges.front()), singlePicture(PanelPicture::Off)};
    return {singlePicture(EntryAt(edges, edge)), Box(TimeText(picoseconds))};
}

template <const auto& edges, auto getEdge, auto setEdge, auto time, int place>
constexpr TypeItem kClockedTime{
    [](const PanelContext& panel) {
        const TriggerRecord& trigger = panel.instrument.KvTrig;
        return ClockedTimeItem(edges, (trigger.*getEdge)(), trigger.*time);
    },
    [](const PanelContext& panel, const Press& press) {
        if (const Choice edge = Choose(panel, ShortPictureList(panel.instrument, place, edges), press.choice))
            (panel.instrument.KvTrig.*setEdge)(static_cast<ClockEdge>(*edge));
    },
};

// ---- B-Trig and B-Event ----

PanelItem ShowTimeAfterA(const PanelContext& panel)
{
    return {Plain("B after A"), Box(TimeText(panel.instrument.KvTrig.qualifierPs))};
}

void PressTimeAfterA(const PanelContext& panel, const Press& press)
{
    if (!press.choice)
        panel.host.dialogs.RunPulseWidth(std::nullopt);
}

PanelItem ShowEventCount(const PanelContext& panel)
{
    const std::string count = std::to_string(panel.instrument.KvTrig.bEventIndex + 1);
    return {Plain(TextId::EventCount), BoxUnlessRolling(count) | PANEL_WHEEL};
}

void PressEventCount(const PanelContext& panel, const Press& press)
{
    if (!press.choice)
        panel.host.window.ShowEventCountBar();
}

// ---- The serial buses ----

PanelItem ShowBusSetting(const PanelContext& panel)
{
    return {Plain(TriggerTypeOf(panel.instrument).busLabel), Plain("Setting...")};
}

TriggerTypeDescription BusType(const char* name, const char* listName, const char* label, TriggerSources sources)
{
    return {.name = name,
            .sources = std::move(sources),
            .condition = {ShowBusSetting, OpenDialog<PanelDialog::BusTrigger>},
            .listName = listName,
            .busLabel = label};
}

TriggerSources TwoWires(const char* first, const char* second)
{
    return {.labelA = first, .labelB = second, .fitting = SourceFitting::BothChannels, .distinct = true};
}

TriggerSources LogicInputs(SourceInversion inversion)
{
    return {.labelA = TextId::SourceA,
            .labelB = TextId::SourceB,
            .fitting = SourceFitting::FirstChannel,
            .distinct = true,
            .inversion = inversion};
}

std::array<TriggerTypeDescription, kTriggerTypeCount> DescribeTypes()
{
    using Record = TriggerRecord;
    const TriggerSources aThenB{.labelA = TextId::SourceA, .labelB = TextId::SourceB};
    const TriggerSources oneWire{.fitting = SourceFitting::FirstChannel};
    return {{
        {.name = TextId::Edge, .condition = {ShowSlope, PressSlope}},
        {.name = TextId::Video,
         .sources = {.fitting = SourceFitting::FirstUnlessChannel, .showsExternal = false},
         .condition = {ShowVideoMode, PressVideoMode},
         .parameter = {ShowVideoLine, PressVideoLine}},
        {.name = TextId::Width,
         .condition = {ShowWidthPolarity, PressWidthPolarity},
         .parameter = kComparedTime<&Record::WidthComparison, &Record::SetWidthComparison>},
        {.name = TextId::Runt,
         .condition = {ShowRuntPolarity, PressRuntPolarity},
         .parameter = {ShowRuntWidth, PressRuntWidth}},
        {.name = TextId::Pattern,
         .sources = LogicInputs({&Record::PatternInverts, &Record::SetPatternInverts}),
         .condition = {ShowLogic, PressLogic},
         .parameter = {ShowPatternDuration, PressPatternDuration}},
        {.name = TextId::State,
         .sources = LogicInputs({&Record::StateInverts, &Record::SetStateInverts}),
         .condition = {ShowStateClock, PressStateClock},
         .parameter = {ShowEmptyBox}},
        {.name = TextId::Timeout,
         .condition = kPictureField<pictures::kTimeout, &Record::timeoutLevel>,
         .parameter = {ShowTimeout, PressTimeout}},
        {.name = TextId::Transition,
         .sources = {.showsExternal = false},
         .condition = {ShowTransition, PressTransition},
         .parameter = kComparedTime<&Record::TransitionComparison, &Record::SetTransitionComparison>},
        {.name = TextId::SetupHold,
         .sources = {.labelA = "Data", .labelB = "Clock"},
         .condition = kClockedTime<pictures::kSetup, &Record::SetupEdge, &Record::SetSetupEdge, &Record::setupPs,
                                   kConditionPlace>,
         .parameter =
             kClockedTime<pictures::kHold, &Record::HoldEdge, &Record::SetHoldEdge, &Record::holdPs, kParameterPlace>},
        {.name = TextId::BTrig,
         .sources = aThenB,
         .condition = kPictureField<pictures::kBTrig, &Record::bTriggerEdges>,
         .parameter = {ShowTimeAfterA, PressTimeAfterA}},
        {.name = TextId::BEvent,
         .sources = aThenB,
         .condition = kPictureField<pictures::kBEvent, &Record::bEventEdges>,
         .parameter = {ShowEventCount, PressEventCount}},
        {.name = TextId::Window, .condition = kPictureField<pictures::kWindow, &Record::windowCondition>},
        BusType("I²C", "I²C", "I2C Para.", TwoWires("SCL", "SDA")),
        BusType("CAN", "CAN", "CAN Para.", oneWire),
        BusType("UART", "UART", "UART Para.", oneWire),
        BusType("LIN", "LIN", "LIN Para.", oneWire),
        BusType("ProfiBus", "PROFI", "ProfiBus Para.", oneWire),
        BusType("ARINC", "ARINC", "ARINC Para.", oneWire),
        BusType("MIL", "MIL", "MIL Para.", oneWire),
        BusType("USB", "USB 1.1", "USB 1.1 Para.", TwoWires("D +", "D -")),
        BusType("SPI", "SPI", "SPI Para.", TwoWires("SCL", "SDA")),
    }};
}

} // namespace

std::span<const TriggerTypeDescription> TriggerTypes()
{
    static const auto kTypes = DescribeTypes();
    return kTypes;
}

const TriggerTypeDescription& TriggerTypeOf(const Instrument& instrument)
{
    static const TriggerTypeDescription kUnknown{};
    const auto index = static_cast<std::size_t>(instrument.KvTrig.type);
    return index < TriggerTypes().size() ? TriggerTypes()[index] : kUnknown;
}

} // namespace kiv
