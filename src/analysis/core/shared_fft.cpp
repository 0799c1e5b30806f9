#include "analysis/core/shared_fft.h"

#include "instrument/threads.h"

#include <chrono>
#include <system_error>

namespace kiv
{

bool SharedFft::WantsToGrowTo(int recordLength) const
{
    return recordLength <= kCapacity && MyFFT::FloorPow2(recordLength) > m_spectrum.fftSize;
}

bool SharedFft::OnStartFft(int size)
{
    if (m_hFftThread.valid() && m_hFftThread.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
    {
        return false;
    }
    try
    {
        m_hFftThread = StartAsync([this, size] {
            m_fft.SetSize(size);
            m_spectrum.fftSize = m_fft.Size();
        });
    }
    catch (const std::system_error&)
    {
        return false;
    }
    return true;
}

std::span<double> SharedFft::Input()
{
    WaitForWorker();
    return m_fft.Input();
}

bool SharedFft::Compute(std::span<double> out)
{
    WaitForWorker();
    const bool computed = m_fft.Compute(m_spectrum.iFFTType, m_spectrum.iFFTWindow, out);
    m_spectrum.fftSize = m_fft.Size();
    return computed;
}

void SharedFft::WaitForWorker()
{
    if (m_hFftThread.valid())
    {
        m_hFftThread.get();
    }
}

} // namespace kiv
