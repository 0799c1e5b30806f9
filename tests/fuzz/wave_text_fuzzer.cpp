// Reads arbitrary bytes as a waveform text file; a reference that is accepted must be one that can be drawn.
#include "base/arithmetic.h"
#include "files/core/waveform/reference_file.h"

#include <cstdlib>
#include <sstream>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace kiv;
    std::istringstream file(std::string(reinterpret_cast<const char*>(data), size));
    const std::optional<RefSlot> slot = ReadWaveText(file);
    if (!slot)
        return 0;
    if (slot->Period <= 0 || slot->TimeDiv <= 0 || slot->VoltDiv <= 0)
        std::abort();
    const std::int64_t count = SaturatingSub(slot->End, slot->Start) / slot->Period + 1;
    if (count < 1 || std::ssize(slot->Data) != count + 1024)
        std::abort();
    return 0;
}
