#include "base/calendar.h"

#include "base/arithmetic.h"

#include <ctime>

namespace kiv
{
namespace
{

CalendarTime Convert(std::int64_t secondsSince1970, bool local)
{
    std::tm fields{};
#ifdef _WIN32
    const __time64_t time = secondsSince1970;
    const bool converted = (local ? _localtime64_s(&fields, &time) : _gmtime64_s(&fields, &time)) == 0;
#else
    const auto time = SaturateCast<std::time_t>(secondsSince1970);
    const bool converted = (local ? localtime_r(&time, &fields) : gmtime_r(&time, &fields)) != nullptr;
#endif
    if (!converted)
        return {};
    return {fields.tm_year + 1900, fields.tm_mon + 1, fields.tm_mday, fields.tm_hour, fields.tm_min, fields.tm_sec};
}

} // namespace

CalendarTime ToLocalTime(std::int64_t secondsSince1970)
{
    return Convert(secondsSince1970, true);
}

CalendarTime ToUniversalTime(std::int64_t secondsSince1970)
{
    return Convert(secondsSince1970, false);
}

} // namespace kiv
