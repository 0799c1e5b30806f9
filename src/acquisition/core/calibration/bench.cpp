#include "acquisition/core/calibration/bench.h"

#include "acquisition/core/inputs.h"
#include "hwapi/hardware_calls.h"
#include "instrument/instrument.h"

#include <algorithm>

namespace kiv
{
namespace
{

constexpr int kDecimation = 32;
constexpr std::int64_t kInterleavingRate = 100'000'000;

TriggerRecord RecordOf(const CalibrationShot& shot)
{
    TriggerRecord record = DefaultTriggerRecord(false);
    record.sampleRate = shot.rate;
    record.bufferLength = CalibrationBench::kFrameSamples;
    record.SetSourceChannel(shot.source);
    record.SetChannelOn(PartnerOf(shot.source), !shot.alone);
    record.SetFlag(TriggerRecord::kCalibrationCapture, shot.rate != kInterleavingRate);
    return record;
}

} // namespace

CalibrationBench::CalibrationBench(const Instrument& instrument, HardwareLibrary& hardware, const Worker& thread)
    : m_instrument(instrument), m_hardware(hardware), m_thread(thread)
{
}

void CalibrationBench::QuietenInputs()
{
    for (int input = 0; input < kChannelsPerUnit; ++input)
    {
        m_hardware.KivRelay(0, CouplingRelay(input), true);
        m_hardware.KivRelay(0, BandwidthRelay(input), kBandwidth20MHz);
    }
}

void CalibrationBench::SetAttenuators(PerInput<std::int32_t> voltDivs)
{
    for (int input = 0; input < kChannelsPerUnit; ++input)
        m_hardware.KivRelay(0, AttenuatorRelay(input), voltDivs[input]);
}

void CalibrationBench::SetOffsets(PerInput<std::int32_t> codes)
{
    SendDac(m_hardware, 0, Dac::Offset1, codes[0]);
    SendDac(m_hardware, 0, Dac::Offset2, codes[1]);
}

bool CalibrationBench::CaptureCalibrationFrame(const CalibrationShot& shot)
{
    SendValue(m_hardware, SettingCode::Decimation, kDecimation);
    SendVoltDivs(m_hardware, kChannelsPerUnit, {shot.voltDivs[0], shot.voltDivs[1]});
    SendTrigger(m_hardware, RecordOf(shot));
    SendSampleRate(m_hardware, shot.rate);
    SendComparator(m_instrument, m_hardware, 0, shot.level);
    m_hardware.KivCapture(shot.hurry);
    WaitDeviceReady(m_hardware, m_thread);

    // The other units of a stack deliver too; their samples all go to one place.
    std::array<std::int16_t, kFrameSamples> unused{};
    AcqParamBlock block;
    block.samples.fill(unused.data());
    for (int input = 0; input < kChannelsPerUnit; ++input)
        block.samples[input] = m_codes[input].data();
    if (!m_hardware.KivRead(block, 0, 0))
        throw CalibrationFailure();
    return !block.IsAutoTriggered();
}

void CalibrationBench::CaptureAveraged(const CalibrationShot& shot, int frames)
{
    PerInput<std::array<int, kFrameSamples>> sums{};
    for (int frame = 0; frame < frames; ++frame)
    {
        CaptureCalibrationFrame(shot);
        for (int input = 0; input < kChannelsPerUnit; ++input)
            std::ranges::transform(sums[input], m_codes[input], sums[input].begin(), std::plus{});
    }
    for (int input = 0; input < kChannelsPerUnit; ++input)
    {
        std::ranges::transform(sums[input], m_codes[input].begin(),
                               [frames](int sum) { return static_cast<std::int16_t>(sum / frames); });
    }
}

void CalibrationBench::Settle(std::initializer_list<PerInput<std::int32_t>> voltDivs, bool hurry)
{
    for (const PerInput<std::int32_t>& ranges : voltDivs)
        CaptureCalibrationFrame({.voltDivs = ranges, .hurry = hurry});
}

void CalibrationBench::PauseBriefly() const
{
    PauseOrAbort(m_thread, std::chrono::milliseconds(10));
}

} // namespace kiv
