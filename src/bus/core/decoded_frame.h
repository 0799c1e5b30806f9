// What the last decode found: the program's own copy of a library's output, never changed once it is published.
#pragma once

#include "hwapi/decoder_library.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kiv
{

struct DecodedFrame
{
    Bus bus = Bus::None;
    std::string busName;
    std::int64_t sampleRate = 0;
    std::int32_t recordLengthPlus1 = 0;

    /// One entry of each per item: the sample at which it begins, and its word for the library's KivDataConv.
    std::vector<std::int32_t> m_pDecodeIndex;
    std::vector<std::int32_t> m_pDecodeWords;

    std::string reportText;                                ///< empty when the library gave none
    std::optional<std::vector<std::int32_t>> columnWidths; ///< one for each column that the report's header names
};

/// Copies everything that the result points to. A negative count or a missing array gives no items.
DecodedFrame CopyOf(const DecodeResult& result, Bus bus);

/// The same into `frame`, whose memory it keeps for what it copies.
void CopyInto(const DecodeResult& result, Bus bus, DecodedFrame& frame);

} // namespace kiv
