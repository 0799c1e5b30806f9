#include "bus/core/overlay_layout.h"

#include "base/arithmetic.h"
#include "base/text.h"
#include "instrument/frame_view.h"
#include "instrument/instrument.h"

#include <algorithm>

namespace kiv
{
namespace
{

std::string FieldText(const DecodedFrame& frame, KivDataConvFunction& convert, std::size_t first)
{
    const PacketWords field = CollectPacketWords(frame, first);
    std::array<char, kFieldTextSize> text{};
    if (field[0] == 1)
        convert(field[1], text.data(), kFieldTextSize, static_cast<int>(FieldForm::SingleWord));
    else if (field[0] > 1)
        convert(reinterpret_cast<std::intptr_t>(field.data()), text.data(), kFieldTextSize,
                static_cast<int>(FieldForm::Counted));
    return std::string(FixedText(text));
}

/// CAN's fields show their kind by colour in place of their prefix.
void ColourCanField(OverlayBox& box)
{
    static constexpr std::pair<std::string_view, Colour> kKinds[] = {
        {"D=", Rgb(255, 255, 0)},
        {"C=", Rgb(0, 255, 0)},
        {"ID=", Rgb(255, 0, 255)},
    };
    for (const auto& [prefix, colour] : kKinds)
    {
        if (box.text.starts_with(prefix))
        {
            box.text.erase(0, prefix.size());
            box.colour = colour;
            return;
        }
    }
}

} // namespace

int OverlayAxis::ColumnOf(std::int64_t sample) const
{
    const std::int64_t time = SaturatingAdd(firstSamplePs, SaturatingMul(sample - firstSample, samplePeriodPs));
    return area.left + (area.Width() + 1) / 2 + scale.ToPixel(time);
}

OverlayAxis MakeOverlayAxis(const Instrument& instrument, const OverlayWindow& window)
{
    const AcqParamBlock& block = LiveFrameView(instrument).Block();
    OverlayAxis axis;
    axis.firstSample = window.firstSample;
    axis.firstSamplePs = SaturatingAdd(window.startPs, block.triggerOffsetPs[0]);
    axis.samplePeriodPs = instrument.timeBase.m_i64SamplePeriod;
    axis.area = window.zoom ? instrument.layout.m_rcZoomWave : instrument.layout.m_rcWave;
    if (window.zoom)
    {
        const std::int64_t record = SaturatingMul(axis.samplePeriodPs, std::max(block.RecordLength(), 1));
        axis.scale = {.span = record, .position = 0, .columns = axis.area.Width() + 1};
    }
    else
    {
        axis.scale = MakeColumnScale(instrument, {}, window.positionPs);
    }
    return axis;
}

PacketWords CollectPacketWords(const DecodedFrame& frame, std::size_t first)
{
    const auto& positions = frame.m_pDecodeIndex;
    PacketWords field{};
    std::size_t count = 0;
    while (count < kMostWordsPerField && first + count < positions.size() && positions[first] >= 0 &&
           positions[first + count] <= positions[first])
    {
        field[1 + count] = frame.m_pDecodeWords[first + count];
        ++count;
    }
    field[0] = static_cast<std::int32_t>(count);
    return field;
}

std::vector<OverlayBox> LayOutOverlay(const DecodedFrame& frame, KivDataConvFunction* convert, const OverlayAxis& axis)
{
    std::vector<OverlayBox> boxes;
    if (convert == nullptr)
        return boxes;
    const auto& positions = frame.m_pDecodeIndex;
    const bool isCan = frame.busName.starts_with("CAN ");

    // Each round takes the last field that begins in or before a column, and goes on at the column where it ends.
    auto from = positions.begin();
    for (int column = axis.area.left; column <= axis.area.right;)
    {
        const auto next = std::partition_point(
            from, positions.end(), [&](std::int32_t position) { return axis.ColumnOf(position) <= column; });
        const int end = next == positions.end() ? axis.area.right + 1 : std::max(axis.ColumnOf(*next), column + 1);
        if (next != from)
        {
            const auto field = std::lower_bound(from, next, next[-1]);
            if (field != from && column > axis.area.left)
                boxes.push_back({.left = column, .right = column, .text = {}});

            // The last field only closes the one before it.
            const auto first = static_cast<std::size_t>(field - positions.begin());
            OverlayBox box{column, end, next == positions.end() ? "" : FieldText(frame, *convert, first)};
            if (!box.text.empty() && !IsUnboxedFieldText(box.text))
            {
                if (isCan)
                    ColourCanField(box);
                boxes.push_back(std::move(box));
            }
        }
        from = next;
        column = end;
    }
    return boxes;
}

} // namespace kiv
