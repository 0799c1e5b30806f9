// What the portable layers hand to the drawing code: placed texts and the colours of the traces.
#pragma once

#include "base/geometry.h"
#include "display/core/palette.h"
#include "hwapi/channels.h"
#include "instrument/instrument.h"

#include <algorithm>
#include <string>

namespace kiv
{

/// Where a text sits in its rectangle. Only the top anchors take several lines.
enum class Anchor
{
    TopLeft,
    Top,
    TopRight,
    Left,
    Centre,
    BottomLeft
};

struct ScreenText
{
    std::string text;
    Rect area;
    int colour = palette::kWhite;
    Anchor anchor = Anchor::TopLeft;
};

/// The colour-table entries that the user has chosen.
struct TraceColours
{
    static TraceColours Of(const Instrument& instrument)
    {
        return {instrument.channels.iChColor, instrument.display.m_iCursorColor};
    }

    /// Bright colours are hard to see on white paper.
    [[nodiscard]] TraceColours Simplified() const
    {
        TraceColours simple{{}, palette::Darkened(cursor)};
        std::ranges::transform(channel, simple.channel.begin(), palette::Simplified);
        return simple;
    }

    PerChannel<std::int32_t> channel{};
    int cursor = palette::kWhite;
};

/// The height of a status row, in pixels.
constexpr int LineHeight(int winSize)
{
    const int points = winSize * 25 / 10;
    return (points * 96 + 36) / 72;
}

} // namespace kiv
