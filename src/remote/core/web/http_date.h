// Dates in HTTP headers: written for "Date" and "Last-Modified", read from "If-Modified-Since".
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kiv::web
{

/// Seconds since 1970-01-01 00:00:00 UTC.
using HttpTime = std::int64_t;

/// "Sun, 06 Nov 1994 08:49:37 GMT", with English names whatever the interface language.
std::string FormatHttpDate(HttpTime time);

/// Reads the three forms that HTTP allows: RFC 1123, RFC 850 and asctime. Empty for anything that is not a real date
/// in one of them: a short text, a non-digit in a number, an unknown month, a field the calendar cannot hold.
std::optional<HttpTime> ParseHttpDate(std::string_view text);

/// 1 to 12 for "jan" to "dec" in any case; 13 for anything else.
int MonthFromName(std::string_view name);

/// False when the file, last written at `lastWrite`, is not later than `since`: the client's copy is current.
constexpr bool IsModifiedSince(HttpTime lastWrite, HttpTime since)
{
    return lastWrite > since;
}

} // namespace kiv::web
