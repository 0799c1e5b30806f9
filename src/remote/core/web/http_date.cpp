#include "remote/core/web/http_date.h"

#include "base/text.h"

#include <array>

namespace kiv::web
{
namespace
{

constexpr std::array<std::string_view, 7> kDays = {"Thu", "Fri", "Sat", "Sun", "Mon", "Tue", "Wed"}; // 1970-01-01
constexpr std::array<std::string_view, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr std::int64_t kSecondsPerDay = 86400;

// Days since 1970-01-01 of a date in the proleptic Gregorian calendar.
constexpr std::int64_t DaysFromCivil(std::int64_t year, int month, int day)
{
    year -= month <= 2;
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const std::int64_t yearOfEra = year - era * 400;
    const std::int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

struct Civil
{
    std::int64_t year;
    int month, day;
};

constexpr Civil CivilFromDays(std::int64_t days)
{
    days += 719468;
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const std::int64_t dayOfEra = days - era * 146097;
    const std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const std::int64_t monthIndex = (5 * dayOfYear + 2) / 153;
    const int day = static_cast<int>(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
    const int month = static_cast<int>(monthIndex < 10 ? monthIndex + 3 : monthIndex - 9);
    return {yearOfEra + era * 400 + (month <= 2), month, day};
}

constexpr int DaysInMonth(std::int64_t year, int month)
{
    constexpr std::array<int, 12> kLengths = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kLengths[month - 1];
}

void AppendDigits(std::string& text, std::int64_t value, int width)
{
    std::string digits = std::to_string(value);
    if (static_cast<int>(digits.size()) < width)
        text.append(width - digits.size(), '0');
    text += digits;
}

// A field of the date: leading blanks, then only digits, as many as the field is long.
std::optional<int> Number(std::string_view text, std::size_t start, std::size_t length)
{
    if (start > text.size() || length > text.size() - start)
        return std::nullopt;
    std::string_view field = text.substr(start, length);
    while (!field.empty() && field.front() == ' ')
        field.remove_prefix(1);
    if (field.empty())
        return std::nullopt;
    int value = 0;
    for (const char c : field)
    {
        if (!IsAsciiDigit(c))
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

struct Layout
{
    std::size_t day, month, year, yearLength, hour, minute, second;
};

constexpr Layout kAsctime = {8, 4, 20, 4, 11, 14, 17};
constexpr Layout kRfc1123 = {5, 8, 12, 4, 17, 20, 23};

std::optional<HttpTime> Read(std::string_view text, const Layout& at, bool twoDigitYear)
{
    const auto day = Number(text, at.day, 2);
    const auto year = Number(text, at.year, at.yearLength);
    const auto hour = Number(text, at.hour, 2);
    const auto minute = Number(text, at.minute, 2);
    const auto second = Number(text, at.second, 2);
    if (!day || !year || !hour || !minute || !second || at.month + 3 > text.size())
        return std::nullopt;
    const int month = MonthFromName(text.substr(at.month, 3));
    const int fullYear = twoDigitYear ? (*year <= 50 ? 2000 : 1900) + *year : *year;
    if (month > 12 || fullYear == 0 || *day < 1 || *day > DaysInMonth(fullYear, month) || *hour > 23 || *minute > 59 ||
        *second > 59)
        return std::nullopt;
    return DaysFromCivil(fullYear, month, *day) * kSecondsPerDay + *hour * 3600 + *minute * 60 + *second;
}

} // namespace

std::string FormatHttpDate(HttpTime time)
{
    const std::int64_t days = time >= 0 ? time / kSecondsPerDay : (time - kSecondsPerDay + 1) / kSecondsPerDay;
    const std::int64_t secondOfDay = time - days * kSecondsPerDay;
    const Civil date = CivilFromDays(days);
    std::string text(kDays[static_cast<std::size_t>(((days % 7) + 7) % 7)]);
    text += ", ";
    AppendDigits(text, date.day, 2);
    text += ' ';
    text += kMonths[date.month - 1];
    text += ' ';
    AppendDigits(text, date.year, 4);
    text += ' ';
    AppendDigits(text, secondOfDay / 3600, 2);
    text += ':';
    AppendDigits(text, secondOfDay / 60 % 60, 2);
    text += ':';
    AppendDigits(text, secondOfDay % 60, 2);
    text += " GMT";
    return text;
}

std::optional<HttpTime> ParseHttpDate(std::string_view text)
{
    if (text.size() < 4)
        return std::nullopt;
    if (text[3] == ' ')
        return Read(text, kAsctime, false);
    if (text[3] == ',')
        return Read(text, kRfc1123, false);
    const std::size_t p = text.find(", ");
    if (p == std::string_view::npos)
        return std::nullopt;
    return Read(text, {p + 2, p + 5, p + 9, 2, p + 12, p + 15, p + 18}, true);
}

int MonthFromName(std::string_view name)
{
    for (std::size_t i = 0; i < kMonths.size(); ++i)
        if (name.size() == 3 && EqualsNoCase(name, kMonths[i]))
            return static_cast<int>(i) + 1;
    return 13;
}

} // namespace kiv::web
