// Calendar time, held as seconds since 1970 and shown in the local time zone.
#pragma once

#include <cstdint>
#include <string>

namespace kiv
{

std::int64_t SecondsNow();

/// `pattern` as for strftime, such as "%Y-%m-%d %H:%M:%S". Empty for a time that the calendar cannot express.
std::string FormatLocalTime(std::int64_t seconds, const char* pattern);

} // namespace kiv
