// The DEMO page: the same five items for each of the two signal generators of demo mode.

#include "base/format.h"
#include "hwapi/hardware_calls.h"
#include "instrument/wo_sys.h"
#include "panel/core/pages/cells.h"
#include "panel/core/pages/page.h"

namespace kiv
{
namespace
{

constexpr int kWaveformCount = 5;
constexpr int kSpecialCount = 5;

template <int generator>
DemoGenBlock& Generator(const PanelContext& panel)
{
    return panel.instrument.acquire.KvDemo[generator];
}

Wording NameOf(DemoWaveform waveform)
{
    switch (waveform)
    {
    case DemoWaveform::Square:
        return TextId::Square;
    case DemoWaveform::Triangle:
        return TextId::Triangle;
    case DemoWaveform::Tv:
        return "TV";
    case DemoWaveform::Ground:
        return TextId::GroundWave;
    default:
        return TextId::Sine;
    }
}

Wording SpecialOf(const DemoGenBlock& block)
{
    switch (block.special)
    {
    case DemoSpecial::Jitter:
        return TextId::Jitter;
    case DemoSpecial::AddFrequency:
        return TextId::AddFreq;
    case DemoSpecial::SubtractFrequency:
        return TextId::SubFreq;
    case DemoSpecial::Duty:
        return FormatRuntime(woSys::LoadText(TextId::DutyPercent), block.dutyPercent);
    default:
        return TextId::None;
    }
}

template <int generator, TextId label>
PanelItem ShowWaveform(const PanelContext& panel)
{
    return {Plain(label), Box(NameOf(Generator<generator>(panel).waveform))};
}

template <int generator>
void PressWaveform(const PanelContext& panel, const Press& press)
{
    Cycle(Generator<generator>(panel).waveform, kWaveformCount, press.button);
}

template <int generator, TextId label>
PanelItem ShowFrequency(const PanelContext& panel)
{
    return {Plain(label), Box(woSys::FormatFrequency(Generator<generator>(panel).frequencyHz * std::int64_t{1000}))};
}

template <int generator>
void PressFrequency(const PanelContext& panel, const Press&)
{
    std::int32_t& hertz = Generator<generator>(panel).frequencyHz;
    hertz = panel.host.dialogs.AskFrequency(hertz).value_or(hertz);
}

using VoltageField = std::int32_t DemoGenBlock::*;
constexpr VoltageField kAmplitude = &DemoGenBlock::amplitudeMv;
constexpr VoltageField kLevel = &DemoGenBlock::levelMv;

template <int generator, VoltageField field, TextId label>
PanelItem ShowVoltage(const PanelContext& panel)
{
    return {Plain(label), Box(VoltageText(Generator<generator>(panel).*field * std::int64_t{1000}))};
}

template <int generator, VoltageField field>
void PressVoltage(const PanelContext& panel, const Press&)
{
    std::int32_t& millivolts = Generator<generator>(panel).*field;
    millivolts = panel.host.dialogs.AskVoltage(millivolts).value_or(millivolts);
}

template <int generator, TextId label>
PanelItem ShowSpecial(const PanelContext& panel)
{
    const DemoGenBlock& block = Generator<generator>(panel);
    return {Plain(label) | (block.special == DemoSpecial::Duty ? PANEL_WHEEL : 0), Box(SpecialOf(block))};
}

template <int generator>
void PressSpecial(const PanelContext& panel, const Press& press)
{
    Cycle(Generator<generator>(panel).special, kSpecialCount, press.button);
}

void SendGenerators(const PanelContext& panel, int /*item*/)
{
    SendDemoGenerators(panel.hardware, panel.instrument.acquire.KvDemo);
}

constexpr ItemRow kItems[] = {
    {DemoItem::Waveform1, ShowWaveform<0, TextId::Ch1Type>, PressWaveform<0>},
    {DemoItem::Frequency1, ShowFrequency<0, TextId::Ch1Freq>, PressFrequency<0>},
    {DemoItem::Amplitude1, ShowVoltage<0, kAmplitude, TextId::Ch1Amp>, PressVoltage<0, kAmplitude>},
    {DemoItem::Level1, ShowVoltage<0, kLevel, TextId::Ch1Level>, PressVoltage<0, kLevel>},
    {DemoItem::Special1, ShowSpecial<0, TextId::Ch1Special>, PressSpecial<0>},
    {DemoItem::Waveform2, ShowWaveform<1, TextId::Ch2Type>, PressWaveform<1>},
    {DemoItem::Frequency2, ShowFrequency<1, TextId::Ch2Freq>, PressFrequency<1>},
    {DemoItem::Amplitude2, ShowVoltage<1, kAmplitude, TextId::Ch2Amp>, PressVoltage<1, kAmplitude>},
    {DemoItem::Level2, ShowVoltage<1, kLevel, TextId::Ch2Level>, PressVoltage<1, kLevel>},
    {DemoItem::Special2, ShowSpecial<1, TextId::Ch2Special>, PressSpecial<1>},
};

} // namespace

const PageDescription kDemoPage{.items = kItems, .afterPress = SendGenerators};

} // namespace kiv
