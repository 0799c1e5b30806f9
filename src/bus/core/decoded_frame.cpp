#include "bus/core/decoded_frame.h"

#include <algorithm>

namespace kiv
{

DecodedFrame CopyOf(const DecodeResult& result, Bus bus)
{
    DecodedFrame frame;
    CopyInto(result, bus, frame);
    return frame;
}

void CopyInto(const DecodeResult& result, Bus bus, DecodedFrame& frame)
{
    frame.bus = bus;
    frame.busName = result.BusName();
    frame.sampleRate = result.sampleRate;
    frame.recordLengthPlus1 = result.recordLengthPlus1;
    frame.m_pDecodeIndex.clear();
    frame.m_pDecodeWords.clear();
    if (result.itemCount > 0 && result.positions != nullptr && result.words != nullptr)
    {
        frame.m_pDecodeIndex.assign(result.positions, result.positions + result.itemCount);
        frame.m_pDecodeWords.assign(result.words, result.words + result.itemCount);
    }
    frame.reportText.clear();
    if (result.reportText != nullptr)
        frame.reportText = result.reportText;
    frame.columnWidths.reset();
    if (result.columnWidths != nullptr)
    {
        const std::string_view header = std::string_view(frame.reportText).substr(0, frame.reportText.find('\n'));
        frame.columnWidths.emplace(result.columnWidths, result.columnWidths + std::ranges::count(header, ','));
    }
}

} // namespace kiv
