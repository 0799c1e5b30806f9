// Gives a remote viewer arbitrary answers from a server: command texts, state blocks and waveform blocks. Whatever
// arrives, the viewer keeps its own buffers and takes over only a frame that fits them.
#include "remote/core/web/bridge_blocks.h"
#include "remote/core/web/bridge_command.h"
#include "remote/core/web/letters.h"
#include "unit/support/instruments.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace kiv;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    (void)web::ParseBridgeCommand(bytes);
    (void)web::DecodeStateBlock(bytes);

    static test::OnBoardInstrument viewer;
    // Letters make a frame more likely: each input byte b stands for the letter 'A' + b % 16.
    std::string letters;
    letters.reserve(size);
    for (const char c : bytes)
        letters += static_cast<char>('A' + (static_cast<unsigned char>(c) & 15));
    for (const std::string_view body : {bytes, std::string_view(letters)})
    {
        if (const auto frame = web::DecodeWaveformBlock(body, viewer.devices.ChannelCount()))
        {
            if (web::TakeOverFrame(viewer, *frame))
            {
                for (int channel = 0; channel < viewer.devices.ChannelCount(); ++channel)
                    if (viewer.frame.m_AcqBlock.Samples(channel).size() > 0 &&
                        viewer.frame.buffers.SamplesPerHalf() < viewer.frame.m_AcqBlock.sampleCount)
                        std::abort();
            }
        }
    }
    return 0;
}
