#include "base/local_time.h"

#include <array>
#include <chrono>
#include <ctime>
#include <utility>

namespace kiv
{
namespace
{

bool ToLocal(std::time_t time, std::tm& local)
{
#ifdef _WIN32
    return localtime_s(&local, &time) == 0;
#else
    return localtime_r(&time, &local) != nullptr;
#endif
}

} // namespace

std::int64_t SecondsNow()
{
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::seconds>(now).count();
}

std::string FormatLocalTime(std::int64_t seconds, const char* pattern)
{
    std::tm local{};
    if (!std::in_range<std::time_t>(seconds) || !ToLocal(static_cast<std::time_t>(seconds), local))
        return {};
    std::array<char, 128> text{};
    return {text.data(), std::strftime(text.data(), text.size(), pattern, &local)};
}

} // namespace kiv
