// The DISPLAY page with its three sub-pages: the current channel, drawing and decoding, math and spectrum.

#include "base/format.h"
#include "hwapi/hardware_calls.h"
#include "instrument/view_geometry.h"
#include "instrument/wo_sys.h"
#include "panel/core/channel_switch.h"
#include "panel/core/pages/lists.h"

namespace kiv
{
namespace
{

PanelItem ShowSubPage(const PanelContext& panel)
{
    static constexpr std::array kNames{"Display(1/3)", "Display(2/3)", "Math(3/3)"};
    return {Plain("Display/Math"), Box(EntryAt(kNames, panel.instrument.panel.iFuncDspStart / kPanelItemCount))};
}

void PressSubPage(const PanelContext& panel, const Press& press)
{
    if (const Choice subPage = ChooseText(panel, 0, {"Display1", "Display2", "Math/FFT"}, press.choice))
        panel.instrument.panel.iFuncDspStart = *subPage * kPanelItemCount;
}

// ---- The current channel ----

int CurrentChannel(const PanelContext& panel)
{
    return panel.instrument.channels.iCurCh;
}

PanelCell ChannelLabel(const PanelContext& panel, TextId label)
{
    return Plain(woSys::LoadTextFormat1(label, CurrentChannel(panel)));
}

PanelItem ShowChannelOn(const PanelContext& panel)
{
    return {ChannelLabel(panel, TextId::ChannelDisplay),
            Box(OnOrOff(panel.instrument.KvTrig.IsChannelOn(CurrentChannel(panel))))};
}

void PressChannelOn(const PanelContext& panel, const Press&)
{
    ToggleChannel(panel, CurrentChannel(panel));
}

PanelItem ShowCoupling(const PanelContext& panel)
{
    const Coupling coupling = panel.instrument.channels.CouplingOf(CurrentChannel(panel));
    const TextId name = coupling == Coupling::Dc ? TextId::Dc : coupling == Coupling::Ac ? TextId::Ac : TextId::Ground;
    return {ChannelLabel(panel, TextId::ChannelCoupling), Box(name)};
}

void PressCoupling(const PanelContext& panel, const Press& press)
{
    static constexpr std::array kCouplings{Coupling::Dc, Coupling::Ac, Coupling::Ground};

    const int channel = press.choice ? CouplingChannelOf(*press.choice) : CurrentChannel(panel);
    const Choice given = press.choice ? Choice(CouplingIndexOf(*press.choice)) : kAskUser;
    if (!panel.instrument.devices.HasChannel(channel))
        return;
    const Choice choice = ChooseText(panel, 2, {TextId::Dc, TextId::Ac, TextId::Ground}, given);
    if (!choice)
        return;
    panel.instrument.channels.SetCoupling(channel, kCouplings[*choice]);
    panel.host.capture.SetRelay(UnitOf(channel), CouplingRelay(channel), kCouplings[*choice] != Coupling::Ac);
}

PanelItem ShowInvert(const PanelContext& panel)
{
    return {ChannelLabel(panel, TextId::ChannelInvert),
            Box(OnOrOff(panel.instrument.KvTrig.IsInverted(CurrentChannel(panel))))};
}

void PressInvert(const PanelContext& panel, const Press&)
{
    TriggerRecord& trigger = panel.instrument.KvTrig;
    trigger.SetInverted(CurrentChannel(panel), !trigger.IsInverted(CurrentChannel(panel)));
}

PanelItem ShowOffset(const PanelContext& panel)
{
    if (!panel.instrument.devices.IsOnBoardCal())
        return {};
    const ChannelSettings& channels = panel.instrument.channels;
    const std::int64_t atProbeTip = -std::int64_t{channels.iuvVofs[channels.iCurCh]} * channels.iProbe[channels.iCurCh];
    return {ChannelLabel(panel, TextId::ChannelOffset) | PANEL_WHEEL, Box(VoltageText(atProbeTip))};
}

// The trigger level moves with the offset, so that it stays where it was on the signal.
void PressOffset(const PanelContext& panel, const Press&)
{
    if (!panel.instrument.devices.IsOnBoardCal())
        return;
    ChannelSettings& channels = panel.instrument.channels;
    const PerChannel<std::int32_t> before = channels.iuvVofs;
    panel.host.dialogs.Run(PanelDialog::Offset);
    SendOffsets(panel.hardware, channels.iuvVofs);

    for (int channel = 0; channel < kMaxChannels; ++channel)
    {
        if (channels.iuvVofs[channel] == before[channel])
            continue;
        std::int64_t& level = channels.i64VoltThres[channel];
        level += std::int64_t{channels.iuvVofs[channel]} - before[channel];
        panel.hardware.KivThreshold(UnitOf(channel), 0, InputOf(channel), static_cast<int>(level / 1000));
    }
}

std::string ProbeText(const ChannelSettings& channels, int channel)
{
    if (!channels.HasCurrentProbe(channel))
        return Format("%d x", channels.iProbe[channel]);
    const std::int32_t microvolts = channels.iProbeCurrent[channel];
    if (microvolts >= 1'000'000)
        return Format("%d V/A", microvolts / 1'000'000);
    return microvolts >= 1000 ? Format("%d mV/A", microvolts / 1000) : Format("%d uV/A", microvolts);
}

PanelItem ShowProbe(const PanelContext& panel)
{
    return {ChannelLabel(panel, TextId::ChannelProbe),
            Box(ProbeText(panel.instrument.channels, CurrentChannel(panel)))};
}

void PressProbe(const PanelContext& panel, const Press&)
{
    static constexpr std::array kFactors{1, 10, 100};
    constexpr int kOtherVoltageProbe = 3;

    if (panel.instrument.devices.m_fDemo)
        return;
    const Choice choice = ChooseText(panel, 5, {"1 x", "10 x", "100 x", TextId::VoltageProbe, TextId::CurrentProbe});
    if (!choice)
        return;

    ProbeType& type = panel.instrument.channels.iProbeType[CurrentChannel(panel)];
    std::int32_t& factor = panel.instrument.channels.iProbe[CurrentChannel(panel)];
    if (*choice < kOtherVoltageProbe)
    {
        type = ProbeType::Voltage;
        factor = kFactors[*choice];
    }
    else if (*choice == kOtherVoltageProbe)
    {
        if (panel.host.dialogs.Run(PanelDialog::VoltageProbe))
            type = ProbeType::Voltage;
    }
    else if (panel.host.dialogs.Run(PanelDialog::CurrentProbe))
    {
        type = ProbeType::Current;
        factor = 1;
    }
}

Wordings Bandwidths()
{
    return {TextId::FullBandwidth, TextId::Bandwidth20MHz, "100MHz"};
}

PanelItem ShowBandwidth(const PanelContext& panel)
{
    const std::int32_t limit = panel.instrument.channels.iBwLimit[CurrentChannel(panel)];
    return {ChannelLabel(panel, TextId::ChannelBandwidth), Box(EntryAt(Bandwidths(), limit))};
}

void PressBandwidth(const PanelContext& panel, const Press&)
{
    const int channel = CurrentChannel(panel);
    std::int32_t& limit = panel.instrument.channels.iBwLimit[channel];
    if (!panel.instrument.devices.m_fOnBoardCal[UnitOf(channel)])
        limit = limit == kFullBandwidth ? kBandwidth20MHz : kFullBandwidth;
    else if (!Store(limit, ChooseText(panel, 8, Bandwidths())))
        return;
    panel.host.capture.SetRelay(UnitOf(channel), BandwidthRelay(channel), limit);
}

// ---- Drawing and decoding ----

bool CanDrawDots(const Instrument& instrument)
{
    constexpr std::int32_t kMostDots = 1'000'000;
    return instrument.display.fQuickDraw || instrument.KvTrig.recordLength <= kMostDots;
}

PanelItem ShowDrawType(const PanelContext& panel)
{
    const bool dots = panel.instrument.display.iDrawType == DrawType::Dots;
    const bool honoured = !dots || CanDrawDots(panel.instrument);
    return {Plain("Draw Type"), BoxIf(honoured, dots && honoured ? "Dot" : "Line") | PANEL_ROLL_OFF};
}

void PressDrawType(const PanelContext& panel, const Press&)
{
    if (CanDrawDots(panel.instrument))
        Cycle(panel.instrument.display.iDrawType, 2);
}

template <bool DisplayState::* option>
void Toggle(const PanelContext& panel, const Press&)
{
    bool& on = panel.instrument.display.*option;
    on = !on;
}

PanelItem ShowQuickDraw(const PanelContext& panel)
{
    return {Plain("Quick Draw"), BoxUnlessRolling(panel.instrument.display.fQuickDraw ? "ON" : "OFF")};
}

PanelItem ShowInterpolation(const PanelContext& panel)
{
    return {Plain("Interpolation"), BoxUnlessRolling(panel.instrument.display.fSinX ? "Sin(x)/x" : "Linear")};
}

Wording PersistenceText(std::int32_t drawings)
{
    if (drawings == 0)
        return TextId::Off;
    return drawings == kEndless ? kInfinity : std::to_string(drawings);
}

PanelItem ShowPersistent(const PanelContext& panel)
{
    return {Plain(TextId::Persistent), BoxUnlessRolling(PersistenceText(panel.instrument.display.iPersistence))};
}

void PressPersistent(const PanelContext& panel, const Press&)
{
    static constexpr std::array kDrawings{0, 2, 4, 8, 16, 32, 64, 128, 256, 512, 1024, kEndless};

    Wordings texts;
    std::ranges::transform(kDrawings, std::back_inserter(texts), PersistenceText);
    if (const Choice choice = ChooseText(panel, 2, texts))
    {
        panel.instrument.display.iPersistence = kDrawings[*choice];
        panel.instrument.display.m_iEnvCount2 = 0;
    }
}

PanelItem ShowClearPersistence(const PanelContext&)
{
    return {Plain(TextId::Persistence), BoxUnlessRolling(TextId::Clear)};
}

void PressClearPersistence(const PanelContext& panel, const Press&)
{
    panel.instrument.display.m_iEnvCount2 = 0;
}

PanelItem ShowDecode(const PanelContext&)
{
    return {Plain("Decode") | PANEL_ROLL_OFF, Plain("Setting") | PANEL_ROLL_OFF};
}

void PressDecode(const PanelContext& panel, const Press&)
{
    panel.instrument.decode.m_iDecodeSlot = 0;
    panel.host.dialogs.Run(PanelDialog::Decode);
    panel.host.analysis.UpdateReportWindow();
}

PanelItem ShowReport(const PanelContext& panel)
{
    return {Plain("Report") | PANEL_ROLL_OFF, Box(panel.instrument.decode.m_fDecodeOn ? "Show" : "Hide")};
}

void PressReport(const PanelContext& panel, const Press&)
{
    panel.instrument.decode.m_fDecodeOn = !panel.instrument.decode.m_fDecodeOn;
    panel.host.analysis.UpdateReportWindow();
}

// ---- Math and spectrum ----

PanelItem ShowMathFunction(const PanelContext& panel)
{
    return {Plain(TextId::Math), Picture(EntryAt(pictures::kMath, panel.instrument.math.iMath))};
}

void PressMathFunction(const PanelContext& panel, const Press&)
{
    constexpr std::size_t kOfferedCount = static_cast<std::size_t>(MathFunction::Integral) + 1;

    Instrument& instrument = panel.instrument;
    const TrigSelParams list = ShortPictureList(instrument, 1, std::span(pictures::kMath).first(kOfferedCount));
    if (!Store(instrument.math.iMath, Choose(panel, list)))
        return;
    panel.SelectCurrentChannel();
    if (instrument.math.iMath > MathFunction::Xy)
        instrument.view.m_iSelect = Selection::Math();
}

PanelItem ShowMathSourceA(const PanelContext& panel)
{
    const MathState& math = panel.instrument.math;
    if (math.iMath == MathFunction::Off)
        return {};
    return {Plain(math.iMath == MathFunction::Xy ? "Source X" : "Source A"),
            BoxUnlessRolling(ChannelName(math.iMathSrcA))};
}

PanelItem ShowMathSourceB(const PanelContext& panel)
{
    const MathState& math = panel.instrument.math;
    if (math.iMath == MathFunction::Off || math.iMath > MathFunction::Divide)
        return {};
    return {Plain(math.iMath == MathFunction::Xy ? "Source Y" : "Source B"),
            BoxUnlessRolling(ChannelName(math.iMathSrcB))};
}

template <std::int32_t MathState::* source, int place>
void PressMathSource(const PanelContext& panel, const Press&)
{
    MathState& math = panel.instrument.math;
    if (math.iMath != MathFunction::Off)
        Store(math.*source, ChooseText(panel, place, ChannelNames(panel.instrument)));
}

PanelItem ShowFftSource(const PanelContext& panel)
{
    const SpectrumState& spectrum = panel.instrument.spectrum;
    return {Plain(TextId::Fft),
            BoxUnlessRolling(spectrum.IsOn() ? Wording(ChannelName(spectrum.SourceChannel())) : TextId::Off)};
}

void PressFftSource(const PanelContext& panel, const Press& press)
{
    Instrument& instrument = panel.instrument;
    Wordings names{TextId::None};
    std::vector<int> sources{0}; // as m_iFftSrc counts them
    for (int channel = 0; channel < instrument.devices.ChannelCount(); ++channel)
    {
        if (!instrument.KvTrig.IsChannelOn(channel))
            continue;
        names.emplace_back(ChannelName(channel));
        sources.push_back(channel + 1);
    }
    const Choice choice = ChooseText(panel, 7, names, press.choice);
    if (!choice)
        return;

    SpectrumState& spectrum = instrument.spectrum;
    spectrum.m_iFftSrc = sources[*choice];
    if (spectrum.IsOn())
    {
        spectrum.ResetView();
        SetViewMode(instrument, panel.shell, Selection::Spectrum(spectrum.SourceChannel()));
    }
    else
        panel.SelectCurrentChannel();
    panel.shell.InvalidateAll();
}

Wordings FftScales()
{
    return {TextId::LinearRms, TextId::DbvRms, TextId::DbmRms};
}

PanelItem ShowFftScale(const PanelContext& panel)
{
    return {Plain(TextId::FftScale), BoxUnlessRolling(EntryAt(FftScales(), panel.instrument.spectrum.iFFTType))};
}

void PressFftScale(const PanelContext& panel, const Press&)
{
    Store(panel.instrument.spectrum.iFFTType, ChooseText(panel, 7, FftScales()));
}

Wordings FftWindows()
{
    return TextsFrom(TextId::Rectangular, kFftWindowCount);
}

PanelItem ShowFftWindow(const PanelContext& panel)
{
    return {Plain(TextId::FftWindow), BoxUnlessRolling(EntryAt(FftWindows(), panel.instrument.spectrum.iFFTWindow))};
}

void PressFftWindow(const PanelContext& panel, const Press&)
{
    Store(panel.instrument.spectrum.iFFTWindow, ChooseText(panel, 5, FftWindows()));
}

// A stored sub-page that does not exist counts as the first.
int FirstItem(const PanelState& state)
{
    const auto first = static_cast<DisplayItem>(state.iFuncDspStart);
    return first == DisplayItem::SecondSubPage || first == DisplayItem::ThirdSubPage ? state.iFuncDspStart : 0;
}

constexpr ItemRow kItems[] = {
    {DisplayItem::SubPage, ShowSubPage, PressSubPage},
    {DisplayItem::ChannelOn, ShowChannelOn, PressChannelOn},
    {DisplayItem::Coupling, ShowCoupling, PressCoupling},
    {DisplayItem::Invert, ShowInvert, PressInvert},
    {DisplayItem::Offset, ShowOffset, PressOffset},
    {DisplayItem::Probe, ShowProbe, PressProbe},
    {DisplayItem::Bandwidth, ShowBandwidth, PressBandwidth},

    {DisplayItem::SecondSubPage, ShowSubPage, PressSubPage},
    {DisplayItem::DrawType, ShowDrawType, PressDrawType},
    {DisplayItem::QuickDraw, ShowQuickDraw, Toggle<&DisplayState::fQuickDraw>},
    {DisplayItem::Interpolation, ShowInterpolation, Toggle<&DisplayState::fSinX>},
    {DisplayItem::Persistent, ShowPersistent, PressPersistent},
    {DisplayItem::ClearPersistence, ShowClearPersistence, PressClearPersistence},
    {DisplayItem::Decode, ShowDecode, PressDecode},
    {DisplayItem::Report, ShowReport, PressReport},

    {DisplayItem::ThirdSubPage, ShowSubPage, PressSubPage},
    {DisplayItem::Math, ShowMathFunction, UnlessRolling<PressMathFunction>},
    {DisplayItem::MathSourceA, ShowMathSourceA, UnlessRolling<PressMathSource<&MathState::iMathSrcA, 2>>},
    {DisplayItem::MathSourceB, ShowMathSourceB, UnlessRolling<PressMathSource<&MathState::iMathSrcB, 3>>},
    {DisplayItem::FftSource, ShowFftSource, UnlessRolling<PressFftSource>},
    {DisplayItem::FftScale, ShowFftScale, UnlessRolling<PressFftScale>},
    {DisplayItem::FftWindow, ShowFftWindow, UnlessRolling<PressFftWindow>},
};

} // namespace

const PageDescription kDisplayPage{.items = kItems, .firstItem = FirstItem};

} // namespace kiv
