#include "kivrun/core/channel.h"

#include <array>
#include <cmath>

namespace kiv::sim
{
namespace
{

/// Walks along a waveform sample by sample.
class Sampler
{
public:
    Sampler(const FrontEnd& frontEnd, SampleTimes times, Sampling sampling)
        : m_waveform(*frontEnd.signal.waveform), m_sampling(sampling),
          m_samplePeriods(times.periodPs / frontEnd.signal.periodPs),
          m_smoothingPeriods(frontEnd.smoothingPs / frontEnd.signal.periodPs),
          m_phase(frontEnd.signal.PhaseAt(times.firstPs)), m_step(frontEnd.signal.PhaseAt(times.periodPs))
    {
        // No real clock is an exact fraction of the signal's. Were ours, a fast signal would alias to a flat line.
        constexpr double kDriftPerSample = 0.0061803;
        if (m_samplePeriods >= 0.5)
        {
            m_step += ToPhase(kDriftPerSample);
            m_phase += ToPhase(kDriftPerSample) * times.earlierSamples;
        }
        if (sampling == Sampling::Means)
            m_smoothingPeriods = std::max(m_smoothingPeriods, m_samplePeriods);
    }

    /// The next values at the probe tip.
    void Fill(std::span<float> mv)
    {
        if (m_sampling == Sampling::Peaks && m_samplePeriods > m_smoothingPeriods)
            FillPeaks(mv);
        else if (m_smoothingPeriods > 0)
            FillMeans(mv);
        else
            FillPlain(mv);
        m_phase += m_step * mv.size();
    }

private:
    void FillPlain(std::span<float> mv) const
    {
        Phase phase = m_phase;
        for (float& value : mv)
        {
            value = static_cast<float>(m_waveform.At(phase));
            phase += m_step;
        }
    }

    void FillMeans(std::span<float> mv) const
    {
        Phase phase = m_phase - ToPhase(m_smoothingPeriods / 2);
        for (float& value : mv)
        {
            value = static_cast<float>(m_waveform.MeanOver(phase, m_smoothingPeriods));
            phase += m_step;
        }
    }

    void FillPeaks(std::span<float> mv) const
    {
        for (std::size_t i = 0; i < mv.size(); i += 2)
        {
            const Range range = m_waveform.ExtremesOver(m_phase + m_step * i - m_step / 2, 2 * m_samplePeriods);
            mv[i] = static_cast<float>(range.minimum);
            if (i + 1 < mv.size())
                mv[i + 1] = static_cast<float>(range.maximum);
        }
    }

    const Waveform& m_waveform;
    Sampling m_sampling;
    double m_samplePeriods;
    double m_smoothingPeriods;
    Phase m_phase;
    Phase m_step;
};

/// Takes values at the probe tip to codes in one multiplication.
class Quantiser
{
public:
    Quantiser(const FrontEnd& frontEnd, const Converter& converter, Sampling sampling)
        : m_step(sampling == Sampling::Means ? 1 : converter.step), m_limit(converter.limit)
    {
        const double codesPerTipMv = frontEnd.gain / converter.mvPerCode;
        const double codeAtZero = (frontEnd.shiftMv - converter.baseMv) / converter.mvPerCode + converter.zeroCode;
        const double noiseCodes = std::hypot(converter.noiseCodes, frontEnd.signal.noiseMv * codesPerTipMv);
        const double noiseLeft = sampling == Sampling::Means ? 0.25 : 1;

        m_scale = static_cast<float>(codesPerTipMv / m_step);
        m_offset = static_cast<float>((codeAtZero + m_limit) / m_step + 0.5);
        m_noise = static_cast<float>(noiseCodes * noiseLeft / m_step);
        m_top = static_cast<float>((2 * m_limit - converter.step) / m_step);
    }

    void Convert(std::span<const float> mv, std::span<const float> noise, std::span<std::int16_t> codes) const
    {
        for (std::size_t i = 0; i < codes.size(); ++i)
        {
            const float raw = std::min(std::max(mv[i] * m_scale + m_offset + noise[i] * m_noise, 0.0f), m_top);
            codes[i] = static_cast<std::int16_t>(static_cast<int>(raw) * m_step - m_limit);
        }
    }

private:
    int m_step;
    int m_limit;
    float m_scale;
    float m_offset;
    float m_noise;
    float m_top;
};

} // namespace

Range FrontEnd::Extremes() const
{
    const Range tip = signal.waveform->Extremes();
    return {ToInput(tip.minimum), ToInput(tip.maximum)};
}

std::vector<Crossing> FrontEnd::Crossings(double inputMv) const
{
    if (gain == 0)
        return {};
    return signal.waveform->Crossings((inputMv - shiftMv) / gain);
}

int Converter::RawAt(double mv) const
{
    const double code = std::clamp<double>((mv - baseMv) / mvPerCode + zeroCode, -limit, limit - step);
    return static_cast<int>(std::lround((code + limit) / step));
}

void Channel::Sample(SampleTimes times, Sampling sampling, Noise& noise, std::span<std::int16_t> codes) const
{
    Sampler sampler(frontEnd, times, sampling);
    const Quantiser quantiser(frontEnd, converter, sampling);
    std::array<float, Noise::kLongestRun> buffer;
    while (!codes.empty())
    {
        const std::size_t count = std::min(codes.size(), buffer.size());
        const std::span<float> mv(buffer.data(), count);
        sampler.Fill(mv);
        quantiser.Convert(mv, noise.Next(count), codes.first(count));
        codes = codes.subspan(count);
    }
}

} // namespace kiv::sim
