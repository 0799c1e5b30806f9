#include "display/key_layers.h"

#include "display/core/controls.h"

#include <algorithm>

namespace kiv
{
namespace
{

/// A strip has a column for each look and a row for each key.
void DrawKey(win::Dc dc, const CGdiPlusBitmapResource& strip, const Rect& key, KeyLook look, int row = 0)
{
    const Point cell{static_cast<int>(look) * key.Width(), row * key.Height()};
    strip.Draw(dc, key.TopLeft(), Rect::At(cell, key.Extent()));
}

} // namespace

void DrawPressedControl(win::Dc dc, const Instrument& instrument, const SkinImages& images)
{
    const DragMode mode = instrument.pointer.m_iDragMode;
    const int item = mode - DragMode::PanelItem;
    const Rect& pressed = instrument.pointer.m_rcPressed;
    if (mode == DragMode::SkinButton || (item >= 0 && item < kPanelItemCount))
        images.pressedBackground.Draw(dc, pressed.TopLeft(), pressed);
}

void DrawChannelButtons(win::Dc dc, const Instrument& instrument, const SkinImages& images)
{
    for (int channel = 0; channel < kMaxChannels; ++channel)
        DrawKey(dc, images.channelStrip, instrument.layout.channelButtons[channel], ChannelKeyLook(instrument, channel),
                channel);
}

void DrawFunctionButtons(win::Dc dc, const Instrument& instrument, const SkinImages& images)
{
    DrawKey(dc, images.mathStrip, instrument.layout.mathButton, MathKeyLook(instrument));
    DrawKey(dc, images.fftStrip, instrument.layout.fftButton, FftKeyLook(instrument));
}

void DrawAutoSetKey(win::Dc dc, const Instrument& instrument, const SkinImages& images)
{
    if (instrument.devices.OffersAutoSetKinds())
        return;
    const Rect key = SkinLayoutFor(instrument.layout.iWinSize).AreaOf(Command::AutoSet);
    const PointerState& pointer = instrument.pointer;
    const bool pressed = pointer.m_iDragMode == DragMode::SkinButton && pointer.m_rcPressed == key;
    images.plainAutoSet.Draw(dc, key.TopLeft(), Rect::At({pressed ? key.Width() : 0, 0}, key.Extent()));
}

/// The two ends of the picture meet in the middle, so that the thumb takes any width.
void DrawTimeBarThumb(win::Dc dc, const Instrument& instrument, const SkinImages& images)
{
    constexpr int kNarrowestHalf = 8;
    const Rect& bar = instrument.layout.m_rcHorzBar;
    const Rect& thumb = instrument.view.m_rcThumb;
    const int width = std::clamp(thumb.Width(), std::min(2 * kNarrowestHalf, bar.Width() / 32), bar.Width());
    const int left = std::clamp(thumb.Centre().x - width / 2, bar.left, bar.right - width);

    const CTransBmp& picture = images.thumb;
    const int leftHalf = width / 2;
    const int rightHalf = width - leftHalf;
    picture.DrawTransparent(dc, Rect::At({left, bar.top}, {leftHalf, picture.GetHeight()}), {});
    picture.DrawTransparent(dc, Rect::At({left + leftHalf, bar.top}, {rightHalf, picture.GetHeight()}),
                            {picture.GetWidth() - rightHalf, 0});
}

} // namespace kiv
