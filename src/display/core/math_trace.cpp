#include "display/core/math_trace.h"

#include "base/format.h"
#include "display/core/row_scale.h"
#include "display/core/screen_texts.h"
#include "instrument/instrument.h"
#include "instrument/scales.h"
#include "instrument/view_geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>

namespace kiv
{
namespace
{

using Points = std::span<const TracePoint>;

/// Sources and results are in thousandths of their unit.
constexpr double kUnit = 1000;
constexpr double kUndefined = std::numeric_limits<double>::quiet_NaN();

struct Operation
{
    MathFunction function;
    bool usesB;
    bool hasReadout;
    double (*apply)(double a, double b);
};

constexpr Operation kOperations[] = {
    {MathFunction::Xy, true, false, nullptr},
    {MathFunction::Add, true, true, [](double a, double b) { return a + b; }},
    {MathFunction::Subtract, true, true, [](double a, double b) { return a - b; }},
    {MathFunction::Multiply, true, true, [](double a, double b) { return a * b / kUnit; }},
    {MathFunction::Divide, true, true, [](double a, double b) { return b != 0 ? a * kUnit / b : kUndefined; }},
    {MathFunction::Abs, false, true, [](double a, double) { return std::abs(a); }},
    {MathFunction::Sqrt, false, false,
     [](double a, double) { return a >= 0 ? kUnit * std::sqrt(a / kUnit) : kUndefined; }},
    {MathFunction::Log, false, false,
     [](double a, double) { return a > 0 ? kUnit * std::log10(a / kUnit) : kUndefined; }},
    {MathFunction::Ln, false, false, [](double a, double) { return a > 0 ? kUnit * std::log(a / kUnit) : kUndefined; }},
    {MathFunction::Exp, false, false, [](double a, double) { return kUnit * std::exp(a / kUnit); }},
    {MathFunction::Integral, false, false, [](double a, double) { return a; }}, // summed up afterwards
};

/// From millivolts at the input to millivolts or milliamperes at the tip.
double ProbeFactor(const ChannelSettings& channels, int channel)
{
    const double perVolt = channels.HasCurrentProbe(channel) ? 1e6 / channels.iProbeCurrent[channel] : 1;
    return channels.iProbe[channel] * perVolt;
}

/// Cuts both traces to the columns that they share; those of different units may begin and end apart.
void Align(Points& a, Points& b)
{
    const int start = std::max(a.front().x, b.front().x);
    for (Points* points : {&a, &b})
        *points = {std::ranges::lower_bound(*points, start, {}, &TracePoint::x), points->end()};
    const std::size_t count = std::min(a.size(), b.size());
    a = a.first(count);
    b = b.first(count);
}

/// One division of either channel is equally long in both directions.
Polyline XyFigure(const Instrument& instrument, Points a, Points b)
{
    const Rect& grid = instrument.layout.m_rcWave;
    const ChannelSettings& channels = instrument.channels;
    const int sourceA = instrument.math.iMathSrcA;
    const int sourceB = instrument.math.iMathSrcB;
    const RowScale across = MakeRowScale(grid, 0, channels.imvVoltDiv[sourceA]);
    const RowScale up = MakeRowScale(grid, 0, channels.imvVoltDiv[sourceB]);
    const Point origin{CentreColumnOf(grid) + UnitsToRows(grid, channels.iGnd[sourceA] - kScreenCentre),
                       grid.top + RowsOf(grid) / 2 - UnitsToRows(grid, channels.iGnd[sourceB] - kScreenCentre)};

    // Only the first values of a column were taken at the same moment.
    Polyline figure;
    for (std::size_t i = 0; i + kPointsPerColumn <= a.size(); i += kPointsPerColumn)
        figure.push_back({origin.x + across.Distance(a[i].millivolts), origin.y - up.Distance(b[i].millivolts)});
    return figure;
}

/// From millivolts to their running integral in nanovolt-seconds. The sum starts with the first and the last value.
void Integrate(std::vector<double>& values, std::int64_t spanPs)
{
    const double secondsPerPoint =
        static_cast<double>(spanPs) / kPicosecondsPerSecond / static_cast<double>(values.size());
    double sum = values.back();
    for (double& value : values)
    {
        sum += value;
        value = sum * 1e6 * secondsPerPoint;
    }
}

std::vector<double> Evaluate(const Instrument& instrument, const Operation& operation, Points a, Points b)
{
    const double factorA = ProbeFactor(instrument.channels, instrument.math.iMathSrcA);
    const double factorB = operation.usesB ? ProbeFactor(instrument.channels, instrument.math.iMathSrcB) : 0;
    std::vector<double> values(a.size());
    for (std::size_t i = 0; i < values.size(); ++i)
        values[i] = operation.apply(a[i].millivolts * factorA, b[i].millivolts * factorB);
    if (operation.function == MathFunction::Integral)
        Integrate(values, GetScreenSpan(instrument, Of::View));
    return values;
}

std::vector<Polyline> DefinedPieces(Points columns, std::span<const double> values, const RowScale& scale)
{
    std::vector<Polyline> pieces;
    for (std::size_t i = 0; i < values.size(); ++i)
    {
        if (std::isnan(values[i]))
            continue;
        if (i == 0 || std::isnan(values[i - 1]))
            pieces.emplace_back();
        pieces.back().push_back({columns[i].x, scale.Row(values[i])});
    }
    return pieces;
}

/// The pointer reads the last point at or left of it; right of the trace both sources count as 0.
double ValueAt(int x, const Operation& operation, Points columns, std::span<const double> values)
{
    const auto next = std::ranges::upper_bound(columns, x, {}, &TracePoint::x);
    if (next == columns.end())
        return operation.apply(0, 0);
    return values[static_cast<std::size_t>(std::max<std::ptrdiff_t>(next - columns.begin() - 1, 0))];
}

std::string ReadoutText(const Instrument& instrument, double underPointer, std::span<const double> values)
{
    // fmax and fmin pass over undefined values.
    double max = kUndefined;
    double min = kUndefined;
    for (const double value : values)
    {
        max = std::fmax(max, value);
        min = std::fmin(min, value);
    }
    const auto text = [&](double value) {
        return FormatValueUnit(instrument, SaturateCast<std::int64_t>(value * kUnit));
    };
    return Format(" (%s) Max: %s, Min: %s", text(underPointer), text(max), text(min));
}

} // namespace

MathTrace ComputeMath(const Instrument& instrument, const Trace& traceA, const Trace& traceB,
                      std::optional<Point> pointer)
{
    const MathState& math = instrument.math;
    const auto operation = std::ranges::find(kOperations, math.iMath, &Operation::function);
    if (operation == std::end(kOperations))
        return {};

    Points a = traceA;
    Points b = operation->usesB ? traceB : traceA;
    if (!a.empty() && !b.empty())
        Align(a, b);
    if (a.empty() || b.empty())
        return {};
    if (math.iMath == MathFunction::Xy)
        return {{XyFigure(instrument, a, b)}};

    const std::vector<double> values = Evaluate(instrument, *operation, a, b);
    const double perDivision = static_cast<double>(math.m_iMathVoltDiv) / kDivisionsDown;
    const RowScale scale = MakeRowScale(instrument.layout.m_rcWave, math.m_iMathPos, perDivision);
    MathTrace trace{DefinedPieces(a, values, scale)};

    const double underPointer =
        pointer && operation->hasReadout ? ValueAt(pointer->x, *operation, a, values) : kUndefined;
    if (!std::isnan(underPointer))
        trace.readout = {ReadoutText(instrument, underPointer, values), {pointer->x, scale.Row(underPointer)}};
    return trace;
}

} // namespace kiv
