// A bare oscilloscope on a simulator: it sends the settings, takes a frame and converts it as the program does.
#pragma once

#include "hwapi/hardware_calls.h"
#include "instrument/conversion.h"
#include "instrument/factory_calibration.h"
#include "instrument/sample_rate.h"
#include "kivrun/core/simulator.h"
#include "unit/support/instruments.h"

#include <gtest/gtest.h>

namespace kiv::test
{

/// One channel of a frame, in volts at the probe tip.
struct Trace
{
    std::vector<double> volts;
    double startSeconds = 0;
    double periodSeconds = 0;

    double TimeOf(std::size_t index) const { return startSeconds + static_cast<double>(index) * periodSeconds; }
    double At(double seconds) const { return volts.at(std::llround((seconds - startSeconds) / periodSeconds)); }
    double Minimum() const { return std::ranges::min(volts); }
    double Maximum() const { return std::ranges::max(volts); }

    double LargestErrorFrom(const std::function<double(double seconds)>& expected) const
    {
        double largest = 0;
        for (std::size_t i = 0; i < volts.size(); ++i)
            largest = std::max(largest, std::abs(volts[i] - expected(TimeOf(i))));
        return largest;
    }
};

class Scope
{
public:
    explicit Scope(std::string_view rig, sim::Host host = {})
        : hardware(rig, sim::Clock::kInstant, std::move(host)),
          state(hardware.KivGetID(0), std::max(1, QueryUnitCount(hardware)))
    {
        for (int unit = 0; unit < QueryUnitCount(hardware); ++unit)
        {
            state.devices.m_DevRec[unit] = QueryDevice(hardware, unit);
            state.devices.m_fUnitVariant[unit] = state.devices.m_DevRec[unit].IsVariant();
            LoadFactoryCalibration(state, hardware, unit);
        }
        state.channels.iGnd.fill(8000);
        trigger.recordLength = state.devices.IsOnBoardCal() ? 10'000 : 2000;
        trigger.bufferLength = state.devices.IsOnBoardCal() ? 10'000 + kOnBoardExtraSamples : 2048;
    }

    void Arm()
    {
        SendSampleRate(hardware, sampleRate);
        SendVoltDivs(hardware, state.devices.ChannelCount(), state.channels.imvVoltDiv);
        SendGrounds(hardware, state.devices.ChannelCount(), state.channels.iGnd);
        SendProbes(hardware, state.channels.iProbe);
        SendLevel();
        hardware.KivCapture(false);
    }

    /// Polls for two simulated seconds at most.
    bool Finishes()
    {
        for (int poll = 0; poll < 100; ++poll)
        {
            if (!hardware.KivGetHwPara(0).IsBusy())
                return true;
        }
        return false;
    }

    bool Read(int flags = 0)
    {
        if (!hardware.KivRead(block, flags, 0))
            return false;
        state.timeBase.m_i64SamplePeriod = 1'000'000'000'000 / block.sampleRate;
        return true;
    }

    Trace Capture(int channel = 0, int flags = 0)
    {
        Arm();
        EXPECT_TRUE(Finishes());
        EXPECT_TRUE(Read(flags));
        return Convert(channel);
    }

    Trace Convert(int channel) const
    {
        const RecordReader reader = RecordReader::Open(state, channel).value();
        Trace trace{{}, reader.Timing().m_i64RecStart * 1e-12, reader.Timing().m_i64RecPeriod * 1e-12};
        for (std::int64_t i = 0; i < reader.Count(); ++i)
            trace.volts.push_back(reader[i] * 1e-6);
        return trace;
    }

    /// Sends `levelMv` and the trigger record in the way of the unit's family.
    void SendLevel()
    {
        const int input = InputOf(trigger.SourceChannel());
        trigger.levelUv = levelMv * 1000;
        SendTrigger(hardware, trigger);
        if (state.devices.IsOnBoardCal())
        {
            hardware.KivThreshold(trigger.SourceUnit(), 0, input, levelMv);
        }
        else
        {
            const double steps = 1000.0 * levelMv / 3250 * 500 / state.channels.imvVoltDiv[input];
            SendDac(hardware, 0, Dac::Comparator,
                    state.devices.m_DevRec[0].thresholds[input] + static_cast<int>(steps));
        }
    }

    sim::Simulator hardware;
    TestInstrument state;
    TriggerRecord& trigger = state.KvTrig;
    AcqParamBlock& block = state.frame.m_AcqBlock;
    std::int64_t sampleRate = 10'000'000;
    int levelMv = 0; ///< at the input
};

} // namespace kiv::test
