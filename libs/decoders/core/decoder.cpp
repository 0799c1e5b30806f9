#include "decoders/core/decoder.h"

namespace kiv::decoders
{

Output Decoder::Run(const BitStream& stream, const ProtocolWords& protocol) const
{
    Output out(columns);
    Run(stream, protocol, out);
    return out;
}

void Decoder::Run(const BitStream& stream, const ProtocolWords& protocol, Output& out) const
{
    out.Restart(columns);
    if (!stream.words.empty() && stream.sampleRate > 0)
        decode(stream, protocol, out);
    out.Finish();
}

} // namespace kiv::decoders
