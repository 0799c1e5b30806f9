#include "files/core/logger_signature.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <string_view>

namespace kiv
{

std::optional<bool> HasLoggerSignature(const std::filesystem::path& file)
{
    using namespace std::string_view_literals;
    static constexpr std::array kSignatures{
        "Zorva Technology Inc. LOG V1.00\0"sv,
        "Zorva Technology Inc. LOG V2.00\0"sv,
        "Zorva Technology Inc. LOGTXT V1.00"sv,
        "Zorva Technology Inc. LOGTXT V1.01"sv,
        "\0\1\0\0"sv,
    };

    std::ifstream stream(file, std::ios::binary);
    if (!stream)
        return std::nullopt;
    std::array<char, 35> buffer{};
    stream.read(buffer.data(), buffer.size());
    const std::string_view start(buffer.data(), static_cast<std::size_t>(stream.gcount()));
    return std::ranges::any_of(kSignatures, [&](std::string_view signature) { return start.starts_with(signature); });
}

} // namespace kiv
