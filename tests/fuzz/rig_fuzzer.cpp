// Any text is either refused with a RigError or gives units that can take a frame.
#include "hwapi/hardware_calls.h"
#include "kivrun/core/simulator.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace kiv;
    constexpr int kSamples = 512;
    try
    {
        sim::Simulator hardware(std::string_view(reinterpret_cast<const char*>(data), size));
        std::vector<std::int16_t> samples(kSamples);
        AcqParamBlock block{.samples = {samples.data()}};
        for (const TriggerType type : {TriggerType::Edge, TriggerType::Video, TriggerType::Uart})
        {
            const std::uint32_t flags = type == TriggerType::Edge ? TriggerRecord::kPeakCapture : 0;
            SendTrigger(hardware, {.flags = flags, .bufferLength = kSamples, .type = type});
            hardware.KivCapture(true);
            hardware.GetClock().Skip(sim::kSecond);
            hardware.KivRead(block, type == TriggerType::Uart ? kReadHighResolution : 0, 0);
        }
        QueryMonitor(hardware, 0);
    }
    catch (const sim::RigError&)
    {
    }
    return 0;
}
