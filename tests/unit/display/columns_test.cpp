#include "display/core/columns.h"
#include "display/core/outline.h"
#include "display/core/sinc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

namespace kiv
{
namespace
{

std::vector<std::int16_t> Noise(std::size_t count, unsigned seed)
{
    std::minstd_rand random(seed);
    std::vector<std::int16_t> codes(count);
    std::ranges::generate(codes, [&] { return static_cast<std::int16_t>(random()); });
    return codes;
}

/// Converts and places every value on its own.
Trace OneByOne(const SampleRun& run, const ColumnAxis& axis)
{
    const std::size_t converters = run.partner ? 2 : 1;
    Trace trace;
    for (std::size_t at = 0; at < run.own.codes.size() * converters; at += run.step)
    {
        const Converter& converter = at % converters == 0 ? run.own : *run.partner;
        const TracePoint point{axis.ColumnOf(at / run.step), converter.Millivolts(converter.codes[at / converters])};
        if (trace.empty() || trace.back().x != point.x)
            trace.insert(trace.end(), kPointsPerColumn, point);
        const auto column = std::span(trace).last(kPointsPerColumn);
        column[1].millivolts = std::max(column[1].millivolts, point.millivolts);
        column[2].millivolts = std::min(column[2].millivolts, point.millivolts);
        column[3] = point;
    }
    return trace;
}

TEST(Columns, KeepFirstLargestSmallestAndLastValueAtAnyDensity)
{
    const auto own = Noise(5003, 1);
    const auto partner = Noise(5003, 2);
    for (const double pitch : {7.3, 1.0, 0.25, 0.0071, 1e-9})
    {
        for (const int step : {1, 3, 11})
        {
            for (const bool interleaved : {false, true})
            {
                SampleRun run{{own, 12, -0.5, 3}, std::nullopt, step};
                if (interleaved)
                    run.partner = Converter{partner, -40, 0.75, 0};
                const ColumnAxis axis{300, -9.4, pitch, step == 1};
                Trace trace;
                ReduceToColumns(run, axis, trace);
                EXPECT_TRUE(trace == OneByOne(run, axis)) << pitch << ' ' << step << ' ' << interleaved;
            }
        }
    }
}

TEST(Columns, QuickDrawStepIsOdd)
{
    EXPECT_EQ(QuickDrawStep(0.5), 1);
    EXPECT_EQ(QuickDrawStep(100), 11);
    EXPECT_EQ(QuickDrawStep(10'000), 1031);
}

TEST(Sinc, RebuildsASineFromFiveSamplesPerCycle)
{
    const auto sine = [](double sample) { return 10'000 * std::sin(2 * std::numbers::pi * sample / 5); };
    std::vector<std::int16_t> codes;
    for (int i = 0; i < 60; ++i)
        codes.push_back(static_cast<std::int16_t>(std::lround(sine(i))));

    SincInterpolator interpolator;
    for (const int factor : {4, 5, 20})
    {
        std::vector<double> out(codes.size() * factor);
        ASSERT_EQ(interpolator.SincUpsample(codes, out, factor), 60 * factor);
        for (int i = 15 * factor; i < 45 * factor; ++i)
            ASSERT_NEAR(out[i + 1], sine(static_cast<double>(i) / factor), 1.0) << factor << ' ' << i;
    }
    std::vector<double> tooShort(239);
    EXPECT_EQ(interpolator.SincUpsample(codes, tooShort, 4), 0);
}

TEST(Outline, FollowsOuterAndInnerCorners)
{
    constexpr std::uint32_t o = 0xFFFFFFFF;
    constexpr std::uint32_t X = 0xFF000000;
    const std::vector<std::uint32_t> picture{o, X, X, //
                                             X, X, X, //
                                             o, o, X};
    const std::vector<Point> corners{{1, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 2}, {0, 2}, {0, 1}, {1, 1}};
    EXPECT_EQ(TraceBitmapOutline(picture, {3, 3}), corners);
    EXPECT_TRUE(TraceBitmapOutline(std::vector{o, o}, {2, 1}).empty());
}

} // namespace
} // namespace kiv
