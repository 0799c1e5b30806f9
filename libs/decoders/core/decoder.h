// The ten decoders. Each is one file in buses/ that defines one of these records.
#pragma once

#include "decoders/core/line.h"
#include "decoders/core/output.h"
#include "hwapi/decoder_library.h"

#include <span>
#include <string_view>

namespace kiv::decoders
{

struct Decoder
{
    // Decodes a whole stream. Any protocol words are safe: a value out of range takes the bus's default.
    Output Run(const BitStream& stream, const ProtocolWords& protocol) const;
    // The same into `out`, which is emptied first and keeps its memory.
    void Run(const BitStream& stream, const ProtocolWords& protocol, Output& out) const;

    std::string_view name; // the title of the Report window's tab
    std::span<const Column> columns;
    void (*decode)(const BitStream& stream, const ProtocolWords& protocol, Output& out);
};

extern const Decoder kArinc429Decoder;
extern const Decoder kCanDecoder;
extern const Decoder kDpAuxDecoder;
extern const Decoder kI2cDecoder;
extern const Decoder kLinDecoder;
extern const Decoder kMilStd1553Decoder;
extern const Decoder kProfibusDecoder;
extern const Decoder kSpiDecoder;
extern const Decoder kUartDecoder;
extern const Decoder kUsbDecoder;

} // namespace kiv::decoders
