// The list of all ten is in a file of its own, so that a library links only the decoder it names.

#include "decoders/core/library.h"

#include <array>

namespace kiv::decoders
{

DecoderDll LinkedEntryPoints(Bus bus)
{
    static constexpr std::array<DecoderDll, kBusCount> kLibraries = {
        Library<kArinc429Decoder>::kEntryPoints, Library<kCanDecoder>::kEntryPoints,
        Library<kDpAuxDecoder>::kEntryPoints,    Library<kI2cDecoder>::kEntryPoints,
        Library<kLinDecoder>::kEntryPoints,      Library<kMilStd1553Decoder>::kEntryPoints,
        Library<kProfibusDecoder>::kEntryPoints, Library<kSpiDecoder>::kEntryPoints,
        Library<kUartDecoder>::kEntryPoints,     Library<kUsbDecoder>::kEntryPoints,
    };
    return kLibraries.at(static_cast<std::size_t>(bus) - 1);
}

} // namespace kiv::decoders
