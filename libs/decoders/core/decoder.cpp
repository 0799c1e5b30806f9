#include "decoders/core/decoder.h"

namespace kiv::decoders
{

Output Decoder::Run(const BitStream& stream, const ProtocolWords& protocol) const
{
    Output out(columns);
    if (!stream.words.empty() && stream.sampleRate > 0)
        decode(stream, protocol, out);
    out.Finish();
    return out;
}

} // namespace kiv::decoders
