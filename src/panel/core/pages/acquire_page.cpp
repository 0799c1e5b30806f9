// The ACQUIRE page: how frames are sampled and combined, the resolution, roll mode, the generators and the clock.

#include "base/format.h"
#include "hwapi/hardware_calls.h"
#include "instrument/sample_rate.h"
#include "panel/core/acquisition_settings.h"
#include "panel/core/pages/lists.h"

#include <algorithm>
#include <bit>

namespace kiv
{
namespace
{

// ---- Capture mode ----

constexpr std::array kModeNames{TextId::Sample,   TextId::Equivalent, TextId::Average,
                                TextId::Envelope, TextId::PeakDetect, TextId::HiRes};

std::vector<AcquireMode> OfferedModes(const Devices& devices)
{
    using enum AcquireMode;
    if (devices.IsOnBoardCal())
        return {Sample, Average, Envelope, PeakDetect, HighResolution};
    if (devices.IsVariant())
        return {Sample, Equivalent, Average, Envelope, PeakDetect};
    return {Sample, Equivalent, Average};
}

PanelItem ShowCapture(const PanelContext& panel)
{
    const AcquireMode mode = panel.instrument.acquire.iTrCapture;
    // Greyed or not, the item stays open, so that another mode can be chosen.
    if (mode == AcquireMode::Equivalent && !IsEquivalentTimePossible(panel.instrument))
        return {Plain(TextId::Capture), BoxIf(false, TextId::Equivalent)};
    return {Plain(TextId::Capture), BoxUnlessRolling(EntryAt(kModeNames, mode))};
}

void PressCapture(const PanelContext& panel, const Press&)
{
    Instrument& instrument = panel.instrument;
    const std::vector<AcquireMode> modes = OfferedModes(instrument.devices);
    Wordings names;
    for (const AcquireMode mode : modes)
        names.push_back(EntryAt(kModeNames, mode));
    const Choice choice = ChooseText(panel, 0, names);
    if (!choice)
        return;
    instrument.acquire.iTrCapture = modes[*choice];
    if (!instrument.devices.IsOnBoardCal() && modes[*choice] != AcquireMode::Equivalent)
        SendValue(panel.hardware, SettingCode::CaptureMode, 0);
}

// ---- Averaging and envelope ----

// The two modes that combine frames have the same two items.
struct Combining
{
    TextId channelsLabel;
    TextId countLabel;
    std::int32_t& channelMask;
    std::int32_t& frameCount;
    bool canBeEndless;
};

std::optional<Combining> CombiningOf(AcquireSettings& acquire)
{
    if (acquire.iTrCapture == AcquireMode::Average)
        return Combining{TextId::AverageChannel, TextId::Average, acquire.iAverageSrc, acquire.iAverage, false};
    if (acquire.iTrCapture == AcquireMode::Envelope)
        return Combining{TextId::PersistentChannel, TextId::Envelope, acquire.iEnvelopeSrc, acquire.iEnvelope, true};
    return std::nullopt;
}

PanelItem Blank()
{
    return {{}, BoxUnlessRolling("")};
}

std::string MaskText(std::int32_t mask)
{
    const int lowest = std::countr_zero(static_cast<std::uint32_t>(mask));
    if (mask == kAllChannels)
        return "ALL";
    return lowest < kMaxChannels ? ChannelName(lowest) : "";
}

PanelItem ShowChannels(const PanelContext& panel)
{
    const auto combining = CombiningOf(panel.instrument.acquire);
    if (!combining)
        return Blank();
    return {Plain(combining->channelsLabel), BoxUnlessRolling(MaskText(combining->channelMask))};
}

void PressChannels(const PanelContext& panel, const Press&)
{
    const auto combining = CombiningOf(panel.instrument.acquire);
    if (!combining)
        return;
    Wordings names = ChannelNames(panel.instrument);
    names.insert(names.begin(), "ALL");
    if (const Choice choice = ChooseText(panel, 1, names))
        combining->channelMask = *choice == 0 ? kAllChannels : 1 << (*choice - 1);
}

PanelItem ShowFrameCount(const PanelContext& panel)
{
    const auto combining = CombiningOf(panel.instrument.acquire);
    if (!combining)
        return Blank();
    const std::int32_t count = combining->frameCount;
    return {Plain(combining->countLabel), BoxUnlessRolling(count == kEndless ? kInfinity : std::to_string(count))};
}

void PressFrameCount(const PanelContext& panel, const Press&)
{
    const auto combining = CombiningOf(panel.instrument.acquire);
    if (!combining)
        return;
    Wordings counts = PowersOfTwo(AcquireSettings::kMaxAverage);
    const auto endless = static_cast<int>(counts.size());
    if (combining->canBeEndless)
        counts.emplace_back(kInfinity);
    if (const Choice choice = ChooseText(panel, 2, counts))
        combining->frameCount = *choice == endless ? kEndless : 2 << *choice;
}

// ---- Resolution ----

constexpr std::array kResolutions{8, 12, 14, 15, 16};

bool OffersResolutions(const Devices& devices)
{
    const std::string_view model = devices.m_DevRec[0].ModelName();
    return devices.m_fHiResCapable && (model == "Model-A2" || model == "Model-B2" || model == "Model-C2");
}

// The hold-off is counted in clock ticks, whose length depends on the resolution.
void KeepHoldOffTime(TriggerRecord& trigger, int oldBits, int newBits)
{
    const std::int64_t ticks = trigger.holdOffTicks * ClockTickPs(oldBits) / ClockTickPs(newBits);
    trigger.holdOffTicks =
        static_cast<std::int32_t>(std::clamp<std::int64_t>(ticks, 1, TriggerRecord::kMaxHoldOffTicks));
}

// At 16 bits only the first channel of each unit is sampled.
void LeaveSecondChannel(const PanelContext& panel)
{
    Instrument& instrument = panel.instrument;
    int unit = 0;
    while (unit < instrument.devices.m_iDevCount && !instrument.KvTrig.IsChannelOn(ChannelOf(unit, 0)))
        ++unit;
    instrument.channels.iCurCh = unit < instrument.devices.m_iDevCount ? ChannelOf(unit, 0) : 0;
    panel.SelectCurrentChannel();
}

void ChangeResolution(const PanelContext& panel, int bits)
{
    Instrument& instrument = panel.instrument;
    TriggerRecord& trigger = instrument.KvTrig;
    KeepHoldOffTime(trigger, instrument.acquire.iHwBits, bits);
    instrument.acquire.iHwBits = bits;
    trigger.qualifierPs -= trigger.qualifierPs % QualifierStepPs(instrument);
    if (bits == kResolutions.back() && InputOf(instrument.channels.iCurCh) != 0)
        LeaveSecondChannel(panel);
}

// The memory holds half as many samples of more than 8 bits.
void FitRecordToResolution(Instrument& instrument)
{
    constexpr std::int32_t kLongestWideRecord = 32'000'000;

    std::int32_t& length = instrument.KvTrig.recordLength;
    if (instrument.acquire.iHwBits > kResolutions.front())
        length = std::min(length, kLongestWideRecord);
    else if (length == kLongestWideRecord)
        length = 2 * kLongestWideRecord;
}

PanelItem ShowAdcBits(const PanelContext& panel)
{
    const Instrument& instrument = panel.instrument;
    if (!instrument.devices.IsOnBoardCal())
        return {};
    const bool offered = instrument.devices.m_fHiResCapable && !instrument.roll.m_fRollMode;
    return {Plain("ADC Bits"), BoxIf(offered, Format("%d Bits", instrument.acquire.iHwBits))};
}

void PressAdcBits(const PanelContext& panel, const Press& press)
{
    Instrument& instrument = panel.instrument;
    if (OffersResolutions(instrument.devices))
    {
        const Choice choice =
            ChooseText(panel, 4, {" 8 Bits", "12 Bits", "14 Bits", "15 Bits", "16 Bits"}, press.choice);
        if (!choice)
            return;
        ChangeResolution(panel, kResolutions[*choice]);
    }
    else
        instrument.acquire.iHwBits = kResolutions.front();
    FitRecordToResolution(instrument);
}

// ---- Roll mode, generators, clock ----

PanelItem ShowRollMode(const PanelContext& panel)
{
    const RollState& roll = panel.instrument.roll;
    if (panel.instrument.review.m_bReviewSaved)
        return {};
    return {Plain(TextId::RollMode), roll.fAutoRoll ? BoxIf(false, TextId::Auto) : Box(OnOrOff(roll.m_fRollMode))};
}

// The capture loop notices the change.
void PressRollMode(const PanelContext& panel, const Press&)
{
    RollState& roll = panel.instrument.roll;
    if (!roll.fAutoRoll && !panel.instrument.review.m_bReviewSaved)
        roll.m_fRollMode = !roll.m_fRollMode;
}

PanelItem ShowGenerator(const PanelContext& panel)
{
    const Instrument& instrument = panel.instrument;
    if (instrument.review.m_bReviewSaved || !instrument.devices.IsOnBoardCal())
        return {};
    const int first = ChannelOf(instrument.acquire.m_iAcqUnit, 0) + 1;
    return {Plain(TextId::FgConfig) | (instrument.devices.m_iDevCount > 1 ? PANEL_WHEEL : 0),
            Box(Format("Gen%d/Gen%d", first, first + 1))};
}

void PressGenerator(const PanelContext& panel, const Press&)
{
    const Instrument& instrument = panel.instrument;
    const int unit = instrument.acquire.m_iAcqUnit;
    if (instrument.review.m_bReviewSaved || unit < 0 || unit >= instrument.devices.m_iDevCount ||
        !instrument.devices.m_fOnBoardCal[unit])
        return;
    const auto owner = static_cast<std::intptr_t>(panel.shell.WindowHandle());
    panel.hardware.KivSetting(SettingCode::ShowGenerator, unit, InPlaceOfData(owner));
}

bool HasClockInput(const DeviceRecord& unit)
{
    return unit.hardwareVersion != 0;
}

PanelItem ShowClockSource(const PanelContext& panel)
{
    const Devices& devices = panel.instrument.devices;
    if (!devices.IsOnBoardCal() || !HasClockInput(devices.m_DevRec[0]))
        return {};
    return {Plain("Clock Src."), Box(panel.instrument.acquire.m_iClockSource != 0 ? "External" : "Internal")};
}

void PressClockSource(const PanelContext& panel, const Press&)
{
    const Devices& devices = panel.instrument.devices;
    const auto units = std::span(devices.m_DevRec).first(static_cast<std::size_t>(devices.m_iDevCount));
    if (!std::ranges::all_of(units, HasClockInput))
        return;
    int& source = panel.instrument.acquire.m_iClockSource;
    if (Store(source, ChooseText(panel, 9, {"Internal Clock", "External Clock"})))
        SendValue(panel.hardware, SettingCode::ClockSource, source);
}

constexpr ItemRow kItems[] = {
    {AcquireItem::Capture, ShowCapture, PressCapture},
    {AcquireItem::Channels, ShowChannels, PressChannels},
    {AcquireItem::FrameCount, ShowFrameCount, PressFrameCount},
    {AcquireItem::AdcBits, ShowAdcBits, UnlessRolling<PressAdcBits>},
    {AcquireItem::RollMode, ShowRollMode, PressRollMode},
    {AcquireItem::Generator, ShowGenerator, PressGenerator},
    {AcquireItem::ClockSource, ShowClockSource, PressClockSource},
};

} // namespace

const PageDescription kAcquirePage{.items = kItems, .sendsTriggerRecord = true};

} // namespace kiv
