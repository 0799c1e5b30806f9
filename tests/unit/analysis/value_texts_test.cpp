#include "analysis/core/measure/value_texts.h"

#include <gtest/gtest.h>
#include <tuple>

namespace kiv
{
namespace
{

TEST(MeasValueTexts, ChangeUnitAtTheRightLimits)
{
    using enum MeasUnitKind;
    for (const auto& [kind, value, text] : std::initializer_list<std::tuple<MeasUnitKind, double, const char*>>{
             {Volt, -1500, "-1.50 mV"},
             {Volt, 999'999.7, "1000.00 mV"},
             {Time, 999.9, "999.90 ns"},
             {Time, 1500, "1.50 us"},
             {Time, 2.5e9, "2.50 s"},
             {Frequency, 50, "50.00 Hz"},
             {Frequency, 999'994, "999.99 KHz"},
             {Frequency, 999'995, "1.00 MHz"},
             {Frequency, 0, "---"},
         })
    {
        EXPECT_EQ(FormatMeasValue(kind, value), text);
    }
    EXPECT_EQ(FormatCount(999), "999 ");
    EXPECT_EQ(FormatCount(999'999), "1000.00 K");
}

} // namespace
} // namespace kiv
