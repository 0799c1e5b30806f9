#include "panel/core/dialogs/display_options.h"

#include "base/format.h"
#include "instrument/instrument.h"
#include "instrument/wo_sys.h"

namespace kiv
{
namespace
{

using Kind = OptionItem::Kind;
using Field = int DisplayOptions::*;

// The strip begins with the sixteen swatches.
enum Picture : int
{
    kCheckClear = 16,
    kRadioOff = 18,
    kDocument = 24,
    kPalette = 25,
    kPrinter = 26,
    kPreview = 27,
    kGrid = 28,
    kSound = 30,
    kTag = 33,
    kFirstChannel = 34,
    kGenerator = 46,
    kMath = 47,
    kTimeScale = 48,
    kHint = 50,
};

// The first six swatches stand for the last six entries of the colour table, the others for their own number.
constexpr int kMovedSwatches = 6;
constexpr int kFirstMovedColour = kColourTableSize - kMovedSwatches;

int SwatchOf(int colour)
{
    return colour >= kFirstMovedColour ? colour - kFirstMovedColour : colour;
}

int ColourOf(int swatch)
{
    return swatch < kMovedSwatches ? swatch + kFirstMovedColour : swatch;
}

std::string Text(TextId id)
{
    return woSys::LoadText(id);
}

OptionItem Radio(std::string caption, Field field, int value)
{
    return {Kind::Radio, std::move(caption), field, value};
}

OptionItem Check(std::string caption, Field field)
{
    return {Kind::Check, std::move(caption), field};
}

OptionItem OnWhite(Field field)
{
    return Radio(Text(TextId::WhiteBackground), field, 1);
}

OptionItem OnBlack(Field field)
{
    return Radio(Text(TextId::BlackBackground), field, 0);
}

std::vector<OptionItem> WithOnePerChannel(Kind kind, std::vector<OptionItem> items = {})
{
    for (int channel = 0; channel < kMaxChannels; ++channel)
        items.push_back({.kind = kind, .value = channel});
    return items;
}

} // namespace

DisplayOptions DisplayOptions::Of(const Instrument& instrument)
{
    DisplayOptions options{
        .wordOnWhite = instrument.print.fWordInvert,
        .printOnWhite = instrument.print.fPrintInvert,
        .printSmart = instrument.print.fPrintSmart,
        .previewOnWhite = instrument.print.fPreviewInvert,
        .previewSmart = instrument.print.fPreviewSmart,
        .gridType = static_cast<int>(instrument.display.iGridType),
        .beep = instrument.triggerOptions.fTrigBeep,
        .showLabels = instrument.channels.fShowLabelName,
        .autoRoll = instrument.roll.fAutoRoll,
        .showMath = static_cast<int>(instrument.math.iShowMath),
        .generatorMethod = instrument.acquire.iAwgMethod,
        .timeScale = instrument.display.m_fTimeBarEnable,
        .hints = instrument.display.m_fHintDisplayEnable,
    };
    for (int channel = 0; channel < kMaxChannels; ++channel)
    {
        options.colours[channel] = SwatchOf(instrument.channels.iChColor[channel]);
        options.labels[channel] = instrument.channels.Label(channel);
    }
    return options;
}

void DisplayOptions::ApplyTo(Instrument& instrument) const
{
    instrument.print.fWordInvert = wordOnWhite != 0;
    instrument.print.fPrintInvert = printOnWhite != 0;
    instrument.print.fPrintSmart = printSmart != 0;
    instrument.print.fPreviewInvert = previewOnWhite != 0;
    instrument.print.fPreviewSmart = previewSmart != 0;
    instrument.display.iGridType = static_cast<GridType>(gridType);
    instrument.triggerOptions.fTrigBeep = beep != 0;
    instrument.channels.fShowLabelName = showLabels != 0;
    instrument.roll.fAutoRoll = autoRoll != 0;
    instrument.math.iShowMath = static_cast<ShowMath>(showMath);
    if (instrument.devices.IsOnBoardCal())
        instrument.acquire.iAwgMethod = generatorMethod;
    instrument.display.m_fTimeBarEnable = timeScale != 0;
    instrument.display.m_fHintDisplayEnable = hints != 0;
    for (int channel = 0; channel < kMaxChannels; ++channel)
    {
        instrument.channels.iChColor[channel] = ColourOf(colours[channel]);
        instrument.channels.SetLabel(channel, labels[channel]);
    }
    instrument.display.skinChanged = true;
}

std::string OptionItem::Text(const DisplayOptions& options) const
{
    if (kind == Kind::Colour)
        return Format("Channel %d Color", value + 1);
    return kind == Kind::Label ? Format("CH%d = \"%s\"", value + 1, options.labels[value]) : caption;
}

int OptionItem::Image(const DisplayOptions& options) const
{
    switch (kind)
    {
    case Kind::Radio:
        return kRadioOff + (options.*field == value ? 1 : 0);
    case Kind::Check:
        return kCheckClear + options.*field;
    case Kind::Colour:
        return options.colours[value];
    case Kind::Label:
        break;
    }
    return kFirstChannel + value;
}

void OptionItem::Press(DisplayOptions& options) const
{
    if (kind == Kind::Radio)
        options.*field = value;
    else if (kind == Kind::Check)
        options.*field ^= 1;
}

std::vector<OptionGroup> OptionTree(bool withGenerators)
{
    using O = DisplayOptions;
    std::vector<OptionGroup> groups{
        {Text(TextId::ExportWordFile), kDocument, {OnWhite(&O::wordOnWhite), OnBlack(&O::wordOnWhite)}},
        {Text(TextId::ChannelColour), kPalette, WithOnePerChannel(Kind::Colour)},
        {Text(TextId::HardCopySetting),
         kPrinter,
         {OnWhite(&O::printOnWhite), OnBlack(&O::printOnWhite),
          Check(Text(TextId::AutoAdjustPrintColour), &O::printSmart)}},
        {Text(TextId::PreviewSetting),
         kPreview,
         {OnWhite(&O::previewOnWhite), OnBlack(&O::previewOnWhite),
          Check(Text(TextId::AutoAdjustPreviewColour), &O::previewSmart)}},
        {Text(TextId::GridMode),
         kGrid,
         {Radio(Text(TextId::DotLine), &O::gridType, 0), Radio(Text(TextId::SolidLine), &O::gridType, 1),
          Radio(Text(TextId::HideGrid), &O::gridType, 2)}},
        {Text(TextId::SoundEffect), kSound, {Check(Text(TextId::BeepOnTrigger), &O::beep)}},
        {"Label Name", kTag, WithOnePerChannel(Kind::Label, {Check("Show Label Name", &O::showLabels)})},
        {Text(TextId::AutoRollMode), kPalette, {Check(Text(TextId::Start), &O::autoRoll)}},
        {"Math Function",
         kMath,
         {Radio("Show channel waveform when enable math. function.", &O::showMath, 0),
          Radio("Hide channel waveform when enable math. function.", &O::showMath, 1),
          Radio("Hide channel waveform when math. function is XY.", &O::showMath, 2)}},
        {Text(TextId::FgSettings),
         kGenerator,
         {Radio(Text(TextId::GeneratorsUseSquareWave), &O::generatorMethod, 0),
          Radio(Text(TextId::GeneratorsUseLastSettings), &O::generatorMethod, 1)}},
        {Text(TextId::TimeScaleSetting), kTimeScale, {Check(Text(TextId::ShowTimeScale), &O::timeScale)}},
        {Text(TextId::HintSetting), kHint, {Check(Text(TextId::EnableHints), &O::hints)}},
    };
    if (!withGenerators)
        std::erase_if(groups, [](const OptionGroup& group) { return group.image == kGenerator; });
    return groups;
}

} // namespace kiv
