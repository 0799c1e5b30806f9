// Seconds since 1970 as a date and a time of day.
#pragma once

#include <cstdint>

namespace kiv
{

struct CalendarTime
{
    int year = 1970;
    int month = 1; ///< 1..12
    int day = 1;   ///< 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;
};

/// Safe on any thread. A time that the system cannot express gives the start of 1970.
CalendarTime ToLocalTime(std::int64_t secondsSince1970);
CalendarTime ToUniversalTime(std::int64_t secondsSince1970);

} // namespace kiv
