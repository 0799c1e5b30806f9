#include "acquisition/core/autoset/trials.h"

#include "acquisition/core/arming.h"
#include "acquisition/core/inputs.h"
#include "hwapi/hardware_calls.h"
#include "instrument/instrument.h"

namespace kiv
{

Trials::Trials(const AcquisitionLinks& links, Arming& arming, const Worker& thread)
    : m_instrument(links.instrument), m_hardware(links.hardware), m_arming(arming), m_thread(thread)
{
}

void Trials::SetVoltDiv(int channel, std::int32_t millivolts)
{
    m_instrument.channels.imvVoltDiv[channel] = millivolts;
    SendScales();
}

void Trials::SetTimeDiv(std::int64_t timeDiv)
{
    m_instrument.timeBase.i64TimeDiv = timeDiv;
    SendScales();
}

void Trials::SetSource(int channel)
{
    m_instrument.KvTrig.SetSourceChannel(channel);
    SendLevels();
}

void Trials::SendScales()
{
    SendTimeDiv(m_hardware, m_instrument.timeBase.i64TimeDiv);
    SendGrounds(m_hardware, m_instrument.devices.ChannelCount(), m_instrument.channels.iGnd);
    ApplyVoltDivs(m_instrument, m_hardware);
    SendLevels();
}

void Trials::SendLevels()
{
    ApplyTriggerLevel(m_instrument, m_hardware);
}

const AcqParamBlock& Trials::TakeFrame(bool hurry)
{
    if (!m_arming.ArmCapture(hurry, true))
        throw Aborted();
    WaitDeviceReady(m_hardware, m_thread);
    if (!m_arming.ReadFrame())
        throw Aborted();
    m_instrument.frame.m_fFrameValid = true;
    return m_instrument.frame.m_AcqBlock;
}

} // namespace kiv
