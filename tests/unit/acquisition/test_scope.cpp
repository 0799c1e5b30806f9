#include "unit/acquisition/test_scope.h"

#include "acquisition/core/device_detection.h"
#include "base/format.h"
#include "instrument/layout.h"
#include "instrument/model_setup.h"
#include "instrument/sample_rate.h"
#include "instrument/settings.h"

#include <algorithm>
#include <cmath>
#include <thread>

namespace kiv::test
{

std::string OneUnit(std::string_view model, std::string_view ch1, std::string_view ch2)
{
    return Format("[unit]\nmodel = %s\nch1 = %s\nch2 = %s\nprobe1 = 1\nprobe2 = 1\n", model, ch1, ch2);
}

TestScope::TestScope(std::string_view rig, const std::filesystem::path& documents)
    : hardware(rig),
      acquisition({*this, hardware, shell, logMap, *this, *this, *this, *this}, {.processorCount = 8, .speed = 1000})
{
    files.documentsFolder = documents.empty() ? folder / "documents" : documents;
    files.g_szDataFolder = folder / "data";
    std::filesystem::create_directories(files.g_szDataFolder);
    devices.m_iVerExe = {1, 4, 1, 48};
    shell.onPost = [this](const ShellMessage& message) {
        const std::scoped_lock lock(m_lock);
        m_posted.push_back(message);
    };

    DetectDevices(*this, hardware, {}, [](StackOrder&) { return true; });
    SettingsStore settings(*this, hardware, shell);
    settings.LoadDeviceSettings();
    settings.LoadEnvironment();
    acquire.iTrCapture = AcquireMode::Sample;
    InitLayout(layout, 1920, 96);
    OfferRecordLengths(*this);
    if (!PrepareFirstFrame(*this))
        throw std::bad_alloc();
}

TestScope::~TestScope()
{
    while (!acquisition.StopWorkers())
        std::this_thread::yield();
}

void TestScope::Start()
{
    acquisition.SetUpInputs();
    shell.Post(UM_START_ACQUISITION);
    Until([this] { return acquisition.IsCaptureThreadAlive(); });
}

void TestScope::Until(const std::function<bool()>& condition)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (!condition())
    {
        if (std::chrono::steady_clock::now() > deadline)
            throw std::runtime_error("waited in vain");
        std::unique_lock lock(m_lock);
        const std::deque<ShellMessage> messages = std::exchange(m_posted, {});
        lock.unlock();
        for (const ShellMessage& message : messages)
            Dispatch(message);
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

void TestScope::AwaitFrames(int count)
{
    Until([this, goal = m_frames + count] { return m_frames >= goal; });
}

void TestScope::AwaitStopCycles(int count)
{
    // Each look in Stop tells a remote client that the stopped frame is there to be read.
    for (int cycle = 0; cycle < count; ++cycle)
    {
        remote.m_bRemoteStatus = 0;
        Until([this] { return remote.m_bRemoteStatus != 0; });
    }
}

void TestScope::Halt()
{
    acquisition.RequestCaptureStop();
    Until([this] { return !acquisition.IsCaptureThreadAlive(); });
}

void TestScope::Capture(int frames)
{
    const int goal = m_frames + frames;
    Start();
    Until([&] { return m_frames >= goal; });
    Halt();
}

void TestScope::PressRunStop()
{
    const bool stopped = run.m_fStopped;
    run.m_fRunStopRequest = true;
    Until([&] { return run.m_fStopped != stopped && run.IsInStop() != stopped; });
}

std::vector<std::string> TestScope::TakeCalls()
{
    const std::scoped_lock lock(m_lock);
    return std::exchange(m_calls, {});
}

Trace TestScope::TraceOf(int channel) const
{
    const std::scoped_lock lock(m_hDrawSem);
    const FrameView view = LiveFrameView(*this);
    const AcqParamBlock& block = view.Block();
    const ChannelCalibration scale = view.Calibration(channel);
    const auto codes = view.Samples(channel);
    const auto record = codes.subspan((codes.size() - block.RecordLength()) / 2, block.RecordLength());
    const auto [minimum, maximum] = std::ranges::minmax(record);

    const std::int64_t triggerPs = -view.Axis().start - block.triggerOffsetPs[UnitOf(channel)];
    return {scale.Millivolts(minimum), scale.Millivolts(maximum),
            scale.Millivolts(codes[triggerPs / view.SamplePeriod()])};
}

bool TestScope::HardwareGot(std::string_view call) const
{
    return std::ranges::count(hardware.Calls(), call) != 0;
}

void TestScope::Dispatch(const ShellMessage& message)
{
    switch (message.id)
    {
    case UM_START_ACQUISITION:
        return acquisition.OnStartAcquisition();
    case UM_STOP_ACQUISITION:
        return acquisition.OnStopAcquisition();
    case UM_START_AUTOSET:
        return acquisition.OnStartAutoSet(false);
    case UM_START_CALIBRATION:
        return acquisition.OnStartCalibration();
    case UM_APPLY_TRIGGER_LEVEL:
        acquisition.OnApplyTriggerLevel(message.wParam, message.lParam);
    }
}

void TestScope::Note(std::string call)
{
    const std::scoped_lock lock(m_lock);
    m_calls.push_back(std::move(call));
}

void TestScope::SetRollMode(bool on)
{
    Note(on ? "roll on" : "roll off");
}

void TestScope::UpdateMeasurements()
{
    Note("measure");
    if (onFrame)
        onFrame();
}

void TestScope::EvaluatePassFail()
{
    Note("pass/fail");
    ++m_frames;
}

void TestScope::SaveLogFile(std::filesystem::path& rawFile)
{
    Note(Format("save log of %d bytes", rawFile.empty() ? 0 : std::filesystem::file_size(rawFile)));
}

} // namespace kiv::test
