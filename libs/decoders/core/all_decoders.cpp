#include "decoders/core/decoder.h"

#include <array>

namespace kiv::decoders {

// In a file of its own, so that a library links only the decoder it names.
const Decoder& DecoderOf(Bus bus)
{
    static constexpr std::array<const Decoder*, kBusCount> kDecoders = {
        &kArinc429Decoder,   &kCanDecoder,      &kDpAuxDecoder, &kI2cDecoder,  &kLinDecoder,
        &kMilStd1553Decoder, &kProfibusDecoder, &kSpiDecoder,   &kUartDecoder, &kUsbDecoder,
    };
    return *kDecoders.at(static_cast<std::size_t>(bus) - 1);
}

} // namespace kiv::decoders
