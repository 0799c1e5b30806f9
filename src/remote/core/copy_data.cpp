#include "remote/core/copy_data.h"

#include <algorithm>
#include <cstring>

namespace kiv
{

IdentifyAnswer Identify(bool hasClient, std::string_view parentTitle)
{
    if (!hasClient)
        return IdentifyAnswer::NoClient;
    return parentTitle == kMonitorClientTitle ? IdentifyAnswer::MonitorClient : IdentifyAnswer::OtherClient;
}

std::string_view CommandText(std::span<const std::byte> data)
{
    const auto* text = reinterpret_cast<const char*>(data.data());
    const std::string_view all(text, data.size());
    return all.substr(0, all.find('\0'));
}

std::optional<std::uint32_t> RegisteredHandle(std::span<const std::byte> data)
{
    std::uint32_t handle = 0;
    if (data.size() < sizeof handle)
        return std::nullopt;
    std::memcpy(&handle, data.data(), sizeof handle);
    return handle;
}

} // namespace kiv
