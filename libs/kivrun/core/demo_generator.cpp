#include "kivrun/core/demo_generator.h"

#include "kivrun/core/video.h"

#include <cmath>

namespace kiv::sim
{
namespace
{

constexpr Picoseconds kSweepTime = 10 * kSecond;
constexpr double kJitterPeriods = 0.003;
constexpr double kVideoJitterPs = 20'000;

/// The shape with its first half squeezed or stretched to `duty` of the period.
Signal WithDuty(const Signal& signal, double duty)
{
    constexpr int kCorners = 1024;
    std::vector<Corner> corners;
    for (int i = 0; i < kCorners; ++i)
    {
        const double from = static_cast<double>(i) / kCorners;
        const double to = from < 0.5 ? 2 * from * duty : std::lerp(duty, 1.0, 2 * from - 1);
        corners.push_back({to, signal.waveform->At(ToPhase(from))});
    }
    return {corners, signal.periodPs / kSecond};
}

Signal MakeSignal(const DemoGenBlock& block)
{
    const Levels levels = Levels::Around(block.levelMv, block.amplitudeMv);
    if (block.waveform == DemoWaveform::Tv)
        return VideoSignal(VideoStandard::Ntsc, levels);
    if (block.frequencyHz <= 0 && block.waveform != DemoWaveform::Ground)
        return DcSignal(block.levelMv);

    // The stored duty is 0 until the user first turns it.
    const bool hasDuty = block.special == DemoSpecial::Duty && block.dutyPercent > 0 && block.dutyPercent < 100;
    const double duty = hasDuty ? block.dutyPercent / 100.0 : 0.5;
    switch (block.waveform)
    {
    case DemoWaveform::Sine:
        return WithDuty(SineSignal(block.frequencyHz, levels), duty);
    case DemoWaveform::Square:
        return SquareSignal(block.frequencyHz, levels, duty);
    case DemoWaveform::Triangle:
        return WithDuty(TriangleSignal(block.frequencyHz, levels), duty);
    default:
        return {};
    }
}

} // namespace

DemoGenerator::DemoGenerator(const DemoGenBlock& block) : m_block(block), m_signal(MakeSignal(block)) {}

Signal DemoGenerator::SignalAt(Picoseconds time) const
{
    Signal signal = m_signal;
    if (m_block.waveform == DemoWaveform::Tv)
        return signal;

    const double octaves = static_cast<double>(time % kSweepTime) / kSweepTime;
    if (m_block.special == DemoSpecial::AddFrequency)
        signal.periodPs /= std::exp2(octaves);
    else if (m_block.special == DemoSpecial::SubtractFrequency)
        signal.periodPs *= std::exp2(octaves);
    return signal;
}

double DemoGenerator::JitterPs() const
{
    if (m_block.special != DemoSpecial::Jitter)
        return 0;
    return m_block.waveform == DemoWaveform::Tv ? kVideoJitterPs : kJitterPeriods * m_signal.periodPs;
}

} // namespace kiv::sim
