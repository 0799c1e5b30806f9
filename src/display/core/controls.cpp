#include "display/core/controls.h"

#include "display/core/shown_channels.h"

#include <charconv>
#include <string_view>

namespace kiv
{
namespace
{

// At the default window size.
constexpr Rect kSizeGrip{842, 533, 872, 563};
constexpr Rect kTimeBar{25, 549, 550, 565};

/// How far a thumb of minimum width can stand out of the time bar, in pixels.
constexpr int kThumbOverhang = 20;

/// In smaller windows dark letters would drown in their box, so the letters take its colour instead.
constexpr int kSmallestSizeWithBoxes = 4;

constexpr Rect Scaled(const Rect& area, int winSize)
{
    const auto scale = [&](int value) { return winSize * value / kDefaultWinSize; };
    return {scale(area.left), scale(area.top), scale(area.right), scale(area.bottom)};
}

void LayoutSidePanel(Layout& layout)
{
    const int margin = layout.iWinSize * 3 / 2;
    const Rect panel{layout.m_rcWave.right + margin + 1, layout.m_rcWaveFull.top, layout.m_rcScope.right - margin + 1,
                     layout.m_rcWaveFull.bottom};
    const auto edge = [&](int cell) { return panel.top + panel.Height() * cell / kPanelCellCount; };
    layout.m_rcPanel = panel;
    for (int cell = 0; cell < kPanelCellCount; ++cell)
        layout.m_rcPanelCell[cell] = {panel.left, edge(cell) + 1, panel.right, edge(cell + 1) - 2};
}

KeyLook FunctionKeyLook(bool available, bool selected, bool held)
{
    if (!available)
        return KeyLook::Unavailable;
    if (held)
        return selected ? KeyLook::PressedSelected : KeyLook::Pressed;
    return selected ? KeyLook::Selected : KeyLook::Normal;
}

/// The lowest channel that a text names as "CH1" to "CH12".
std::optional<int> NamedChannel(std::string_view text)
{
    constexpr std::string_view kPrefix = "CH";
    std::optional<int> lowest;
    for (auto at = text.find(kPrefix); at != std::string_view::npos; at = text.find(kPrefix, at + 1))
    {
        int number = 0;
        std::from_chars(text.data() + at + kPrefix.size(), text.data() + text.size(), number);
        if (number >= 1 && number <= kMaxChannels)
            lowest = std::min(number - 1, lowest.value_or(kMaxChannels));
    }
    return lowest;
}

CellColours StateColours(const Instrument& instrument, int cell)
{
    constexpr CellColours kUnavailable{palette::kBlack, palette::kGrey};
    const std::uint32_t state = instrument.panel.Cell(cell).state;
    if (state & PANEL_BOX)
    {
        const bool enabled = IsPanelItemEnabled(instrument, instrument.panel.iFlowFunc, cell / 2);
        return enabled ? CellColours{palette::kNavy, palette::kAqua} : kUnavailable;
    }
    if (state & PANEL_INACTIVE)
        return kUnavailable;
    return {(state & PANEL_ROLL_OFF) && instrument.roll.m_fRollMode ? palette::kGrey : palette::kWhite};
}

} // namespace

void LayoutControls(Instrument& instrument)
{
    Layout& layout = instrument.layout;
    layout.sizeGrip = Scaled(kSizeGrip, layout.iWinSize);
    layout.m_rcHorzBar = Scaled(kTimeBar, layout.iWinSize);
    layout.m_rcHorzBarPaint = layout.m_rcHorzBar.Inflated(kThumbOverhang, 0);
    instrument.view.m_rcThumb = layout.m_rcHorzBar;
    instrument.view.m_rcThumbRange = layout.m_rcHorzBar;
    LayoutSidePanel(layout);

    const SkinLayout& skin = SkinLayoutFor(layout.iWinSize);
    layout.channelButtons = skin.channelButtons;
    layout.mathButton = skin.mathButton;
    layout.fftButton = skin.fftButton;
    layout.knob = skin.AreaOf(Command::TimeDivKnob);
}

KeyLook ChannelKeyLook(const Instrument& instrument, int channel)
{
    if (!IsChannelAvailable(instrument, channel))
        return KeyLook::Unavailable;
    const int held = instrument.pointer.m_iDragMode.load() - DragMode::ChannelButton;
    if (instrument.devices.HasChannel(held))
        return held == channel ? KeyLook::PressedSelected : KeyLook::Normal;
    const bool selected = channel == instrument.channels.iCurCh && instrument.view.m_iSelect.IsChannel();
    return selected ? KeyLook::Selected : KeyLook::Normal;
}

KeyLook MathKeyLook(const Instrument& instrument)
{
    return FunctionKeyLook(instrument.math.iMath != MathFunction::Off, instrument.view.m_iSelect.IsMath(),
                           instrument.pointer.m_iDragMode == DragMode::MathButton);
}

KeyLook FftKeyLook(const Instrument& instrument)
{
    return FunctionKeyLook(instrument.spectrum.IsOn(), instrument.view.m_iSelect.IsSpectrum(),
                           instrument.pointer.m_iDragMode == DragMode::FftButton);
}

CellColours PanelCellColours(const Instrument& instrument, const TraceColours& colours, int cell)
{
    CellColours result = StateColours(instrument, cell);
    const bool isLabel = cell % 2 == 0;
    if (const auto channel = NamedChannel(instrument.panel.Cell(cell).text); channel && isLabel)
        result.text = colours.channel[*channel];
    if (result.box && instrument.layout.iWinSize < kSmallestSizeWithBoxes)
        return {*result.box};
    return result;
}

} // namespace kiv
