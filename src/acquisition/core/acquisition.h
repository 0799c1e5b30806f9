// The face of the acquisition subsystem: it owns the threads that drive the hardware (capture, auto-set and
// calibration) and sees to it that only one of them does so at a time.
#pragma once

#include <cstdint>
#include <memory>
#include <thread>

#include "acquisition/core/links.h"
#include "hwapi/hardware_library.h"

namespace kiv
{

struct AcquisitionOptions
{
    /// With few processors the capture loop polls less often.
    unsigned processorCount = std::thread::hardware_concurrency();
    /// Every pause is shortened by this factor, for units whose clock runs faster than real time.
    int speed = 1;
};

/// The On... handlers belong to the user-interface thread. None of them blocks: one that must wait for a thread to end
/// posts its own message again.
class Acquisition
{
public:
    explicit Acquisition(const AcquisitionLinks& links, const AcquisitionOptions& options = {});
    /// StopWorkers must have returned true while the window could still answer messages.
    ~Acquisition();
    Acquisition(const Acquisition&) = delete;
    Acquisition& operator=(const Acquisition&) = delete;

    // ---- The threads ----

    /// UM_START_ACQUISITION: sends the whole set-up and starts the capture thread. Nothing happens while that thread,
    /// auto-set or calibration runs.
    void OnStartAcquisition();
    /// UM_STOP_ACQUISITION: ends the capture thread, then stops the units.
    void OnStopAcquisition();
    /// UM_START_AUTOSET. `showHintAgain`: the Ctrl key is held down.
    void OnStartAutoSet(bool showHintAgain);
    void OnAbortAutoSet();
    /// UM_START_CALIBRATION.
    void OnStartCalibration();
    void OnAbortCalibration();
    /// A unit was unplugged: halts everything for good. True only the first time, when the user is to be told.
    bool OnUnitRemoved();
    /// For closing: asks every thread to end and refuses to start any from now on. Call it again, with messages
    /// dispatched in between, until it returns true.
    [[nodiscard]] bool StopWorkers();

    /// Any thread: the capture thread exists, even if it is in Stop or about to end.
    [[nodiscard]] bool IsCaptureThreadAlive() const;
    /// Any thread: asks the capture thread to end.
    void RequestCaptureStop();

    // ---- The hardware; any thread, with no lock held ----

    /// Sends the acquisition settings and arms the units, with sample buffers long enough for the frame.
    /// `autoFrame`: the last frame was taken without a trigger. In roll mode only the sample rate is sent, unless
    /// `full`. While a waveform file is reviewed nothing is done. False when the units could not be armed.
    bool ArmCapture(bool autoFrame = false, bool full = false);
    /// UM_APPLY_TRIGGER_LEVEL, with its two parameters. True when the level went to a server instead of the unit.
    bool OnApplyTriggerLevel(std::intptr_t which, std::intptr_t value);
    /// Switches a relay. In roll mode the stream is restarted instead, which applies the relays from the settings.
    bool SetRelay(int unit, Relay relay, int value);
    /// At start-up: sends grounds, offsets, ranges and relays of every channel.
    void SetUpInputs();

    // ---- The settings ----

    /// Ends the review of a waveform file, if there is one: back to the live units, armed.
    void ApplyHardwareChange();
    /// The same without touching the hardware, so that the live settings can be saved at exit.
    void RestoreLiveSettings();
    /// Gives the settings their defaults and sends them; `withNames` includes the channels' colours and labels.
    void ResetToDefaults(bool withNames);

private:
    struct Parts;

    /// Auto-set or calibration has the hardware.
    [[nodiscard]] bool IsInService() const;
    /// Both ask the capture thread to end.
    [[nodiscard]] bool HasCaptureEnded();
    [[nodiscard]] bool IsHardwareFree();

    AcquisitionLinks m_links;
    std::unique_ptr<Parts> m_parts;
};

} // namespace kiv
