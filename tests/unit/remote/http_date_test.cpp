#include "remote/core/web/http_date.h"

#include <gtest/gtest.h>

namespace kiv::web
{
namespace
{

constexpr HttpTime kExample = 784111777; // Sun, 06 Nov 1994 08:49:37 UTC

TEST(HttpDate, WritesRfc1123InEnglish)
{
    EXPECT_EQ(FormatHttpDate(kExample), "Sun, 06 Nov 1994 08:49:37 GMT");
    EXPECT_EQ(FormatHttpDate(0), "Thu, 01 Jan 1970 00:00:00 GMT");
    EXPECT_EQ(FormatHttpDate(951782400), "Tue, 29 Feb 2000 00:00:00 GMT");
}

TEST(HttpDate, ReadsAllThreeForms)
{
    for (const char* text : {"Sun, 06 Nov 1994 08:49:37 GMT", "Sunday, 06-Nov-94 08:49:37 GMT",
                             "Sun Nov  6 08:49:37 1994", "sun, 06 NOV 1994 08:49:37 GMT"})
        EXPECT_EQ(ParseHttpDate(text), kExample) << text;
    EXPECT_EQ(ParseHttpDate("Monday, 01-Jan-50 00:00:00 GMT"), 2524608000); // 2050
    EXPECT_EQ(ParseHttpDate("Sunday, 01-Jan-51 00:00:00 GMT"), -599616000); // 1951
}

TEST(HttpDate, RefusesWhatIsNoDate)
{
    for (const char* text :
         {"", "Sun", "Sun,", "Sun, 06 Nov 1994", "Sun, 06 Xyz 1994 08:49:37 GMT", "Sun, 06 Nov 1994 08:61:37 GMT",
          "Sun, 31 Feb 1994 08:49:37 GMT", "Sun, 06 Nov 0000 08:49:37 GMT", "Sun, 0x Nov 1994 08:49:37 GMT",
          "Sun, 06 Nov 1994 24:00:00 GMT", "Sunday 06-Nov-94 08:49:37 GMT", "Sunday, 06-Nov-9"})
        EXPECT_FALSE(ParseHttpDate(text)) << text;
}

TEST(HttpDate, FileIsModifiedOnlyWhenLater)
{
    EXPECT_FALSE(IsModifiedSince(kExample, kExample));
    EXPECT_TRUE(IsModifiedSince(kExample + 1, kExample));
    EXPECT_EQ(MonthFromName("Dec"), 12);
    EXPECT_EQ(MonthFromName("De"), 13);
}

} // namespace
} // namespace kiv::web
