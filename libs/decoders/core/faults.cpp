#include "decoders/core/faults.h"

#include <string_view>
#include <utility>

namespace kiv::decoders
{

std::string Faults::Text() const
{
    static constexpr std::pair<Fault, std::string_view> kTexts[] = {
        {Fault::Parity, "Parity error"},
        {Fault::Framing, "Framing error"},
        {Fault::Checksum, "Checksum error"},
        {Fault::Crc, "CRC error"},
        {Fault::Stuffing, "Stuffing error"},
        {Fault::Sync, "Sync error"},
        {Fault::Coding, "Manchester error"},
        {Fault::Pid, "PID error"},
        {Fault::Length, "Length error"},
        {Fault::BitRate, "Bit rate error"},
        {Fault::NoAck, "No ACK"},
        {Fault::NoResponse, "No response"},
        {Fault::ResponseTime, "Response time error"},
        {Fault::Gap, "Gap error"},
        {Fault::ReservedId, "Reserved ID"},
        {Fault::CutOff, "Cut off"},
    };
    std::string text;
    for (const auto& [fault, name] : kTexts)
    {
        if (Has(fault))
        {
            text += text.empty() ? "" : "; ";
            text += name;
        }
    }
    return text;
}

} // namespace kiv::decoders
