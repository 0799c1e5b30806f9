// Instruments as they are after a first start, each with a fake window and a fake hardware library.
// The grid is (50,67)-(549,466): 500 columns and 400 rows. The scroll bar runs from x = 50 to 550.
#pragma once

#include "instrument/instrument.h"
#include "instrument/layout.h"
#include "instrument/model_setup.h"
#include "instrument/settings.h"
#include "unit/support/fake_hardware.h"
#include "unit/support/fake_shell.h"

#include <functional>
#include <new>
#include <string>
#include <vector>

namespace kiv::test
{

// The units are detected, but no settings are loaded. Their IDs are "R0", "R1" and so on, and their factory blocks
// hold the nominal values. ModelCode::Demo gives demo mode.
struct DetectedInstrument : Instrument
{
    explicit DetectedInstrument(ModelCode model, int unitCount = 1)
    {
        devices.m_iVerExe = {1, 4, 1, 48};
        if (model == ModelCode::Demo)
        {
            EnterDemoMode(*this);
            return;
        }
        for (int unit = 0; unit < unitCount; ++unit)
        {
            DeviceRecord& record = devices.m_DevRec[unit];
            record = {DeviceRecord::kNoFactoryValues, DeviceRecord::kFactoryMarker1, DeviceRecord::kFactoryMarker2};
            record.SetDeviceId("R" + std::to_string(unit));
            record.SetModelName(HasOnBoardCal(model) ? "Model-A2" : "Model-S1");
        }
        ClassifyUnits(*this, std::vector(unitCount, model));
    }

    FakeShell shell;
    FakeHardware hardware;
};

struct TestInstrument : DetectedInstrument
{
    explicit TestInstrument(ModelCode model, int unitCount = 1) : DetectedInstrument(model, unitCount)
    {
        ResetDeviceSettings(*this, hardware);
        InitLayout(layout, 1920, 96);
        layout.m_rcHorzBar = {50, 510, 550, 520};
        layout.m_rcHorzBarPaint = layout.m_rcHorzBar.Inflated(20, 0);
        view.m_rcThumb = view.m_rcThumbRange = layout.m_rcHorzBar;
        OfferRecordLengths(*this);
        if (!PrepareFirstFrame(*this))
            throw std::bad_alloc();
        hardware = {};
    }

    // Puts a frame into the buffers as if it had been captured with the settings in force. Its description makes one
    // code one millivolt at the input.
    void SetFrame(int sampleCount, std::int64_t sampleRate, const std::function<int(int channel, int index)>& code = {})
    {
        if (sampleCount > frame.buffers.SamplesPerHalf() && !frame.buffers.Allocate(devices.m_iDevCount, sampleCount))
            throw std::bad_alloc();
        AttachSampleBuffers(*this);
        DescribeFrame(sampleCount, sampleRate);
        for (int channel = 0; code && channel < devices.ChannelCount(); ++channel)
        {
            for (int index = 0; index < sampleCount; ++index)
                frame.m_AcqBlock.samples[channel][index] = static_cast<std::int16_t>(code(channel, index));
        }
        timeBase.m_i64SampleRate = sampleRate;
        timeBase.m_i64SamplePeriod = PeriodOfRate(sampleRate);
        frame.m_fFrameValid = true;
        frame.MarkChanged();
    }

private:
    void DescribeFrame(int sampleCount, std::int64_t sampleRate)
    {
        AcqParamBlock& block = frame.m_AcqBlock;
        block.sampleCount = sampleCount;
        block.sampleRate = sampleRate;
        block.timeDiv = timeBase.i64TimeDiv;
        block.voltDivMv = channels.imvVoltDiv;
        block.ground = channels.iGnd;
        block.trigger = KvTrig;
        block.trigger.bufferLength = sampleCount;
        block.frameFlags = KvTrig.flags & TriggerRecord::kHiddenChannels;
        block.viewFlags = AcqParamBlock::kFramePresent;
        block.triggerIndex = sampleCount / 2;
        block.gainMv.fill(1.0);
        block.adcBits = block.resolutionBits = acquire.iHwBits;
        block.probe = channels.iProbe;
        block.probeCurrent = channels.iProbeCurrent;
        for (int channel = 0; channel < kMaxChannels; ++channel)
            block.probeType[channel] = channels.HasCurrentProbe(channel) ? 1 : 0;
    }
};

// 5 us per division, 2000 samples, 1x probes.
struct DemoInstrument : TestInstrument
{
    DemoInstrument() : TestInstrument(ModelCode::Demo) {}
};

// 5 us per division, 2000 samples, 10x probes; records of up to 512,000 samples.
struct SoftwareCalInstrument : TestInstrument
{
    explicit SoftwareCalInstrument(int unitCount = 1) : TestInstrument(ModelCode::Software512K, unitCount) {}
};

// 2 us per division, 10,000 samples, 10x probes; all trigger types and resolutions.
struct OnBoardInstrument : TestInstrument
{
    explicit OnBoardInstrument(int unitCount = 1) : TestInstrument(ModelCode::OnBoard64M, unitCount) {}
};

} // namespace kiv::test
