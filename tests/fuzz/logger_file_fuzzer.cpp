// However a logger file is damaged, the reader either refuses it or gives a recording that the instrument can show:
// settings within their ranges and two channels of equal length.
#include "files/core/logger/logger_formats.h"
#include "instrument/scales.h"

#include <cstdlib>
#include <sstream>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::istringstream log(std::string(reinterpret_cast<const char*>(data), size));
    std::ostringstream raw;
    const kiv::TextReadContext context{.probe = {100, 1}, .inverted = {true, false}, .adcBits = 12};
    const std::optional<kiv::LoggerRecording> recording = kiv::ReadLoggerFile(log, raw, context);
    if (!recording)
        return 0;
    const std::size_t rawSize = raw.str().size();
    if (rawSize == 0 || rawSize % 4 != 0 || recording->periodPs < 1 || recording->timeDiv < 1)
        std::abort();
    for (int channel = 0; channel < kiv::kChannelsPerUnit; ++channel)
    {
        if (!kiv::IsVoltDivValid(recording->voltDivMv[channel]) || recording->ground[channel] < 0 ||
            recording->ground[channel] > 16000 || recording->probe[channel] < 1)
            std::abort();
    }
    return 0;
}
