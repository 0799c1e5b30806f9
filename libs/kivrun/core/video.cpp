#include "kivrun/core/video.h"

#include <cmath>

namespace kiv::sim
{
namespace
{

struct Timing
{
    int lines;
    double lineSeconds;
    int groupPulses;    ///< the field sync is three groups of so many pulses: equalising, broad, equalising
    int firstBroadLine; ///< where the broad pulses of the odd field begin
};

constexpr Timing kNtsc{525, 63.555579e-6, 6, 4};
constexpr Timing kPal{625, 64e-6, 5, 1};

constexpr double kLineSyncSeconds = 4.7e-6;
constexpr double kBlankingHeight = 0.3; ///< of the swing, above the sync tip

/// Builds a frame by half lines, counted from the first broad pulse of the odd field.
class FrameBuilder
{
public:
    FrameBuilder(const Timing& timing, Levels levels) : m_timing(timing), m_levels(levels) {}

    Signal Build()
    {
        for (int half = 0; half < 2 * m_timing.lines; ++half)
            AddHalfLine(half);
        return StepListSignal(m_steps, m_timing.lines * m_timing.lineSeconds, 140e-9);
    }

private:
    void AddHalfLine(int half)
    {
        constexpr int kBlankedHalfLines = 36;
        const double start = half * m_timing.lineSeconds / 2;
        const int inField = half % m_timing.lines;
        const int untilFieldSync = m_timing.lines - m_timing.groupPulses - inField;

        if (inField < m_timing.groupPulses)
        {
            AddPulse(start, m_timing.lineSeconds / 2 - kLineSyncSeconds);
        }
        else if (inField < 2 * m_timing.groupPulses || untilFieldSync <= 0)
        {
            AddPulse(start, kLineSyncSeconds / 2);
        }
        else if (half % 2 == 0)
        {
            AddPulse(start, kLineSyncSeconds);
            if (inField >= kBlankedHalfLines && untilFieldSync >= 2)
                AddBars(start);
        }
    }

    void AddPulse(double start, double seconds)
    {
        AddLevel(start, 0);
        AddLevel(start + seconds, kBlankingHeight);
    }

    void AddBars(double lineStart)
    {
        constexpr int kBars = 7;
        constexpr double kFirstBarSeconds = 10.5e-6;
        constexpr double kBarSeconds = 6.4e-6;
        for (int bar = 0; bar <= kBars; ++bar)
        {
            const double brightness = 1 - static_cast<double>(bar) / kBars;
            AddLevel(lineStart + kFirstBarSeconds + bar * kBarSeconds, std::lerp(kBlankingHeight, 1.0, brightness));
        }
    }

    void AddLevel(double seconds, double height)
    {
        m_steps.push_back({seconds, std::lerp(m_levels.lowMv, m_levels.highMv, height)});
    }

    Timing m_timing;
    Levels m_levels;
    std::vector<Step> m_steps;
};

enum class PulseKind
{
    Equalising,
    Line,
    Broad
};

struct SyncPulse
{
    Phase start;
    PulseKind kind;
};

struct FieldStart
{
    Phase start;
    bool odd;
};

double SecondsBetween(const Signal& signal, Phase from, Phase to)
{
    return ToPeriods(to - from) * signal.periodPs / kSecond;
}

std::vector<SyncPulse> SeparateSync(const Signal& signal)
{
    const Range range = signal.waveform->Extremes();
    const std::vector<Crossing> edges = signal.waveform->Crossings(range.minimum + range.Swing() * kBlankingHeight / 2);
    std::vector<SyncPulse> pulses;
    for (std::size_t i = 0; i < edges.size(); ++i)
    {
        if (edges[i].rising)
            continue;
        const double syncs =
            SecondsBetween(signal, edges[i].phase, edges[(i + 1) % edges.size()].phase) / kLineSyncSeconds;
        if (syncs > 0.25 && syncs < 7)
            pulses.push_back({edges[i].phase, syncs < 0.75 ? PulseKind::Equalising
                                              : syncs < 3  ? PulseKind::Line
                                                           : PulseKind::Broad});
    }
    return pulses;
}

/// A field is odd when its broad pulses begin a whole number of lines after the last line sync.
std::vector<FieldStart> FindFields(const Signal& signal, std::span<const SyncPulse> pulses)
{
    std::vector<FieldStart> fields;
    const auto lastLine = std::ranges::find(pulses.rbegin(), pulses.rend(), PulseKind::Line, &SyncPulse::kind);
    if (lastLine == pulses.rend())
        return fields;

    Phase lineStart = lastLine->start;
    PulseKind previous = pulses.back().kind;
    for (const SyncPulse& pulse : pulses)
    {
        if (pulse.kind == PulseKind::Line)
            lineStart = pulse.start;
        if (pulse.kind == PulseKind::Broad && previous != PulseKind::Broad)
        {
            const double halfLines = 2 * SecondsBetween(signal, lineStart, pulse.start) / kPal.lineSeconds;
            fields.push_back({pulse.start, std::llround(halfLines) % 2 == 0});
        }
        previous = pulse.kind;
    }
    return fields;
}

std::vector<Phase> AnyLine(std::span<const SyncPulse> pulses)
{
    std::vector<Phase> starts;
    for (const SyncPulse& pulse : pulses)
    {
        if (pulse.kind == PulseKind::Line)
            starts.push_back(pulse.start);
    }
    return starts;
}

std::vector<Phase> NumberedLine(const Signal& signal, std::span<const FieldStart> fields, int line)
{
    std::vector<Phase> starts;
    for (const FieldStart& field : fields)
    {
        const double framePs = 2 * signal.periodPs / static_cast<double>(fields.size());
        const Timing& timing = framePs < 36 * kMillisecond ? kNtsc : kPal;
        const double afterBroadPs = (line - timing.firstBroadLine) * framePs / timing.lines;
        if (field.odd && line <= timing.lines)
            starts.push_back(field.start + signal.PhaseAt(afterBroadPs));
    }
    return starts;
}

} // namespace

Signal VideoSignal(VideoStandard standard, Levels levels)
{
    return FrameBuilder(standard == VideoStandard::Ntsc ? kNtsc : kPal, levels).Build();
}

std::vector<Phase> FindVideoTriggers(const Signal& signal, VideoMode mode, int line)
{
    const std::vector<SyncPulse> pulses = SeparateSync(signal);
    const std::vector<FieldStart> fields = FindFields(signal, pulses);
    if (fields.empty())
        return {};
    if (mode == VideoMode::ScanLine)
        return line == 0 ? AnyLine(pulses) : NumberedLine(signal, fields, line);

    std::vector<Phase> starts;
    for (const FieldStart& field : fields)
    {
        if (mode == VideoMode::EveryField || field.odd == (mode == VideoMode::OddField))
            starts.push_back(field.start);
    }
    return starts;
}

} // namespace kiv::sim
