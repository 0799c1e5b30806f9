// What the user sees of a calibration: the lines over the screen, the progress bar and the instructions.
#pragma once

#include "instrument/text_ids.h"

#include <chrono>
#include <string_view>

namespace kiv
{

class Shell;
class Worker;
struct Instrument;

/// The progress bar is open for as long as this lives.
class ProgressDisplay
{
public:
    static constexpr int kFullScale = 1000;

    ProgressDisplay(Instrument& instrument, Shell& shell, const Worker& thread);
    ~ProgressDisplay();
    ProgressDisplay(const ProgressDisplay&) = delete;
    ProgressDisplay& operator=(const ProgressDisplay&) = delete;

    /// Waits until the user has followed the instruction. An aborted run gives none.
    void Prompt(TextId instruction);
    void BeginStep(std::string_view caption);
    void EndStep();
    /// Moves the bar on by so many parts of kFullScale.
    void Advance(int parts);
    void Complete() { Advance(kFullScale - m_position); }

    /// Since construction, without the time spent waiting for the user.
    [[nodiscard]] std::chrono::duration<double> MeasuringTime() const { return Clock::now() - m_start - m_waited; }

private:
    using Clock = std::chrono::steady_clock;

    Instrument& m_instrument;
    Shell& m_shell;
    const Worker& m_thread;
    int m_position = 0;
    Clock::time_point m_start = Clock::now();
    Clock::duration m_waited{};
};

} // namespace kiv
