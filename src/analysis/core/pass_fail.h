// Pass/fail testing: judges each frame of one channel against the mask around a reference waveform, and acts on it.
#pragma once

#include "analysis/core/pass_fail_limits.h"
#include "instrument/references.h"
#include "instrument/sync.h"

#include <memory>

namespace kiv
{

class Shell;
struct Instrument;

/// Where the "Save Waveform" action puts a failing frame.
class FailedFrameStore
{
public:
    virtual ~FailedFrameStore() = default;

    /// Capture thread, no lock held: saves the channel as a waveform text file under the next QuickSave name.
    virtual void SaveFailedFrame(int channel) = 0;
};

enum class Verdict
{
    NotTested,
    Pass,
    Fail,
};

class PassFailTest
{
public:
    PassFailTest(Instrument& instrument, Shell& shell, FailedFrameStore& store);

    /// Any thread. A frame that is being judged keeps the limits it began with.
    void SetLimits(const PassFailColumnLimits& limits);

    /// Capture thread, after each frame, without the drawing lock. Tests only while testing is on and the reference has
    /// the present time base. The "Message Box" action returns when the user has answered; "Just Stop" raises the
    /// Run/Stop request unless the instrument has stopped by itself.
    Verdict EvaluatePassFail();

private:
    [[nodiscard]] Verdict Judge() const;
    void Act(PassFailAction action, Verdict verdict);

    Instrument& m_instrument;
    Shell& m_shell;
    FailedFrameStore& m_store;
    Guarded<std::shared_ptr<const PassFailColumnLimits>> m_limits; ///< Null until a mask has been built.
};

/// Whether frames can be tested against this reference slot: it is loaded, and was taken at the present time base.
bool IsConformable(const Instrument& instrument, int slot);

} // namespace kiv
