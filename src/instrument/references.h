// The four reference waveforms and the pass/fail test that compares frames with one of them.
#pragma once

#include "instrument/sync.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <vector>

namespace kiv
{

inline constexpr int kRefSlotCount = 4;

// A stored waveform. Times are picoseconds from its trigger, voltages microvolts at the probe tip.
struct RefSlot
{
    // The time from the trigger to the farther end of the waveform.
    std::int64_t Reach() const { return std::max(std::abs(Start), std::abs(End)); }

    std::int32_t Channel = 0;     // counted from 1
    std::int64_t FileTimeDiv = 0; // time base as loaded
    std::int64_t TimeDiv = 0;     // time base at which it is drawn
    std::int32_t FileVoltDiv = 0; // millivolts per division as loaded
    std::int32_t VoltDiv = 0;     // millivolts per division at which it is drawn
    std::int64_t HorzOrigin = 0;  // horizontal position while the slot is selected
    std::array<std::int64_t, 2> TimeCursor{};
    std::array<std::int32_t, 2> VoltCursor{};
    std::int32_t Ground = 0; // screen units
    std::int64_t Time = -1;  // seconds since 1970
    std::int64_t Start = 0;  // time of the first value
    std::int64_t End = 0;    // time of the last value
    std::int64_t Period = 0;
    std::int64_t TrigOfs = 0;
    std::int64_t TrigPos = 0;
    std::int64_t Vamp = 0;
    std::int64_t Vhigh = 0;
    std::int64_t Vlow = 0;
    std::int32_t PhaseOfs = 0;      // pixels added to every column
    std::vector<std::int64_t> Data; // empty while the slot is
};

enum class RefState : std::int32_t
{
    Empty,
    Shown,
    Selected,
};

// Replace or clear a slot only under the drawing lock: pass/fail reads it on the capture thread.
struct References
{
    bool HasValues(int slot) const { return m_iRefState[slot] != RefState::Empty && !slots[slot].Data.empty(); }

    std::optional<int> FirstSelected() const
    {
        const auto found = std::ranges::find(m_iRefState, RefState::Selected);
        return found == m_iRefState.end() ? std::nullopt : std::optional(static_cast<int>(found - m_iRefState.begin()));
    }

    std::array<RefSlot, kRefSlotCount> slots;
    std::array<RefState, kRefSlotCount> m_iRefState{};
};

enum class PassFailAction : std::int32_t
{
    None,
    Stop,
    Beep,
    ShowMessage,
    SaveWaveform, // on failure only
};

struct PassFailState
{
    static constexpr std::int32_t kMaxTimeTolerance = 2000;
    static constexpr std::int32_t kMaxVoltTolerance = 500;

    std::int32_t iPassFailTime = 5; // in sample periods of the reference
    std::int32_t iPassFailVolt = 5; // in 1/500 of the screen height
    PassFailAction iPassType = PassFailAction::None;
    PassFailAction iFailType = PassFailAction::Stop;

    int m_iPassFailRef = 0; // the slot from which the mask is built
    int m_iPassFailCh = 0;  // the channel under test
    AtomicFlag m_fPassFailOn;
    AtomicFlag m_fPassFailMask; // the mask is shown
};

} // namespace kiv
