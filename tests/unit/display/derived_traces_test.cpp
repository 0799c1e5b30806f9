// The traces that are made from others: math, spectrum, roll mode, references and the mask.

#include "analysis/core/shared_fft.h"
#include "display/core/math_trace.h"
#include "display/core/reference_trace.h"
#include "display/core/roll_trace.h"
#include "display/core/spectrum_trace.h"
#include "files/core/log_map_file.h"
#include "unit/display/fixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace kiv::test
{
namespace
{

/// One point for each column from x = 100 on.
Trace TraceOf(const std::vector<double>& millivolts)
{
    Trace trace;
    for (const double value : millivolts)
        trace.push_back({100 + static_cast<int>(trace.size()), value});
    return trace;
}

// The math scale is 2 units per division: 25 rows to a unit above row 266.
TEST(MathTrace, AppliesEachFunctionAtTheProbeTips)
{
    const std::pair<MathFunction, double> results[] = {
        {MathFunction::Add, 6},       {MathFunction::Subtract, 2}, {MathFunction::Multiply, 8},
        {MathFunction::Divide, 2},    {MathFunction::Abs, 4},      {MathFunction::Sqrt, 2},
        {MathFunction::Log, 0.60206}, {MathFunction::Ln, 1.38629}, {MathFunction::Exp, 54.598}};
    ShownFrame scope;
    scope.channels.iProbe = {10, 1};
    for (const auto& [function, result] : results)
    {
        scope.math.iMath = function;
        const std::vector<Polyline> expected{{{100, 266 - static_cast<int>(std::lround(25 * result))}}};
        EXPECT_EQ(ComputeMath(scope, TraceOf({400}), TraceOf({2000}), {}).pieces, expected)
            << static_cast<int>(function);
    }
}

TEST(MathTrace, IntegratesOverTheScreensTime)
{
    ShownFrame scope;
    scope.math.iMath = MathFunction::Integral;
    // 10 mV for 500 us is 5 uVs.
    const MathTrace trace = ComputeMath(scope, TraceOf(std::vector(1000, 10.0)), {}, {});
    EXPECT_EQ(trace.pieces.at(0).back().y, 266 - 125);
}

TEST(MathTrace, LeavesGapsWhereTheFunctionIsUndefined)
{
    ShownFrame scope;
    scope.math.iMath = MathFunction::Log;
    EXPECT_EQ(ComputeMath(scope, TraceOf({10, 20, 0, -5, 30}), {}, {}).pieces.size(), 2U);

    scope.math.iMath = MathFunction::Divide;
    const Trace a = TraceOf({-1000, 1000, -3000});
    const Trace b = TraceOf({1000, 0, 1000});
    const MathTrace quotient = ComputeMath(scope, a, b, Point{100, 200});
    EXPECT_EQ(quotient.pieces.size(), 2U);
    EXPECT_EQ(quotient.readout.value().text, " (-1.000 ) Max: -1.000 , Min: -3.000 ");
    EXPECT_FALSE(ComputeMath(scope, a, b, Point{101, 200}).readout);

    scope.math.iMath = MathFunction::Exp;
    EXPECT_LT(ComputeMath(scope, TraceOf({1e9}), {}, {}).pieces.at(0).at(0).y, 0);
}

TEST(MathTrace, NeedsItsSourcesAndPairsThemByColumn)
{
    ShownFrame scope;
    scope.math.iMath = MathFunction::Add;
    const MathTrace alone = ComputeMath(scope, TraceOf({1, 2}), {}, Point{100, 200});
    EXPECT_TRUE(alone.pieces.empty() && !alone.readout);

    const std::vector<Polyline> shared{{{101, 266 - 75}}};
    EXPECT_EQ(ComputeMath(scope, TraceOf({0, 1000}), {{101, 2000}, {102, 0}}, {}).pieces, shared);
}

TEST(MathTrace, DrawsXyWithSquareDivisions)
{
    ShownFrame scope;
    scope.math.iMath = MathFunction::Xy;
    scope.channels.imvVoltDiv = {200, 100};
    const std::vector<Polyline> figure{{{350, 167}}};
    EXPECT_EQ(ComputeMath(scope, Trace(kPointsPerColumn, {100, 200}), Trace(kPointsPerColumn, {100, 200}), {}).pieces,
              figure);
}

TEST(SpectrumTrace, ReadsAToneAtItsFrequencyWhereverTheThumbIs)
{
    // Bin 64 of 2048 at 4 MS/s.
    ShownFrame scope([](int, int index) {
        return static_cast<int>(std::lround(1500 * std::sin(2 * std::numbers::pi * index / 32)));
    });
    scope.spectrum.m_iFftSrc = 1;
    scope.view.m_iFftBarLeft = 0; // left of its travel
    SharedFft fft(scope.spectrum);
    SpectrumTrace spectrum;
    EXPECT_TRUE(spectrum.Update(scope, fft));
    EXPECT_FALSE(spectrum.Update(scope, fft));

    const Polyline points = spectrum.Points(scope);
    EXPECT_EQ(std::ranges::min(points, {}, &Point::y).x, 50 + 128);
    EXPECT_TRUE(spectrum.ReadoutAt(scope, 50 + 128).value().text.starts_with("\r\n\r\nF:125 KHz\r\nV:"));

    scope.view.m_iFftBarLeft = 9999;
    EXPECT_EQ(spectrum.Points(scope).size(), 1U);
    EXPECT_FALSE(spectrum.ReadoutAt(scope, 100));
}

TEST(RollTrace, GrowsFromTheRightEdgeAndWrapsRoundTheRing)
{
    ShownFrame scope;
    scope.roll.m_fRollMode = true;
    scope.run.m_iRunState = RunState::Roll;
    scope.frame.buffers.Half(0)[10] = 400;
    const LogMapFile noLog;
    RollTrace roll;

    EXPECT_TRUE(roll.Map(scope, noLog, 0, 0).empty());
    const Polyline young = roll.Map(scope, noLog, 0, 400);
    EXPECT_EQ(young.front().x, 449);
    EXPECT_EQ(young.back().x, 549);

    const Polyline wrapped = roll.Map(scope, noLog, 0, kRollRingLength + 810);
    EXPECT_EQ(wrapped.front().x, 50);
    EXPECT_EQ(std::ranges::min(wrapped, {}, &Point::y), (Point{349, 166}));
}

TEST(ReferenceTrace, UsesItsOwnScalesAndPosition)
{
    ShownFrame scope;
    LoadReference(scope, 1, [](int index) { return index == 300 ? 2'000'000 : 0; });
    EXPECT_EQ(std::ranges::min(ReferencePoints(scope, 1), {}, &Point::y), (Point{350, 166}));
    scope.references.slots[1].HorzOrigin = 1'000'000'000;
    EXPECT_EQ(std::ranges::min(ReferencePoints(scope, 1), {}, &Point::y).x, 400);
}

TEST(ReferenceTrace, DrawsAndMasksNothingWithAScaleOfZero)
{
    const std::function<void(RefSlot&)> damages[] = {
        [](RefSlot& r) { r.VoltDiv = 0; }, [](RefSlot& r) { r.TimeDiv = 0; }, [](RefSlot& r) { r.Period = 0; }};
    for (const auto& damage : damages)
    {
        ShownFrame scope;
        LoadReference(scope, 0, [](int) { return 0; });
        damage(scope.references.slots[0]);
        EXPECT_TRUE(ReferencePoints(scope, 0).empty());
        EXPECT_FALSE(ComputePassFailMask(scope, 0));
    }
}

TEST(PassFailMask, WidensAnEdgeByBothTolerances)
{
    // A step from row 266 to row 166 between the columns 299 and 300, with 5 columns and 4 rows of tolerance.
    ShownFrame scope;
    scope.timeBase.i64TimeDiv = 100'000;
    LoadReference(scope, 0, [](int index) { return index >= 250 ? 2'000'000 : 0; });
    const PassFailColumnLimits mask = ComputePassFailMask(scope, 0).value();

    const std::array<int, 3> expected[] = {{50, 162, 270},  {100, 262, 270}, {294, 262, 270}, {295, 162, 270},
                                           {304, 162, 270}, {305, 162, 170}, {549, 162, 270}};
    for (const auto& [x, top, bottom] : expected)
    {
        EXPECT_EQ(mask.columns[x].top, top) << x;
        EXPECT_EQ(mask.columns[x].bottom, bottom) << x;
    }
    EXPECT_EQ(MaskOutlines(mask).size(), 1U);
}

TEST(PassFailMask, AdmitsItsOwnReferenceHoweverJagged)
{
    ShownFrame scope;
    scope.passFail.iPassFailTime = scope.passFail.iPassFailVolt = 0;
    LoadReference(scope, 0, [](int index) { return index * 7919 % 150 * 20'000; });
    const PassFailColumnLimits mask = ComputePassFailMask(scope, 0).value();
    for (const Point point : ReferencePoints(scope, 0))
        ASSERT_FALSE(mask.Rejects(point.x, point.y)) << point.x;
}

} // namespace
} // namespace kiv::test
