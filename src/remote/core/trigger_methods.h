// The trigger methods as the remote commands name them: the reply of METHOD? and the readings of the setters'
// arguments. The setters themselves apply these through the side panel.
#pragma once

#include "hwapi/trigger_record.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace kiv
{

/// "EDGE RISING", "WIDTH HIGH L 100000ps", "STATE CH2 !CH1"; empty for a condition outside its list and for the
/// methods that have no text.
std::string MethodText(const TriggerRecord& trigger);

/// Limits of the condition time of WIDTH, RUNT and TIMEOUT, in picoseconds.
inline constexpr std::int64_t kMinConditionPs = 1000;
inline constexpr std::int64_t kMaxConditionPs = 50'000'000'000'000;

/// How a time argument is read: WIDTH and RUNT drop a fraction, TIMEOUT keeps it.
enum class TimeReading
{
    Whole,
    Fraction,
};

/// The leading number of `word` in picoseconds. The unit is taken from the end of the whole `command`: NS, US, MS,
/// PS, another final S for seconds, none for picoseconds. Nothing for a product beyond 64 bits.
std::optional<std::int64_t> TimeArgumentPs(std::string_view word, std::string_view command, TimeReading reading);

/// A pulse polarity or timeout level: "HIGH" 0, "LOW" 1, "EITHER" 2.
std::optional<int> PolarityWord(std::string_view word);
/// A time comparison: "L" 0, "G" 1, "E" 2, "NE" 3.
std::optional<int> ComparisonWord(std::string_view word);

/// The pattern field of "CH1 AND CH2" and the like: the operation, then bit 2 for !CH1 and bit 3 for !CH2.
std::optional<std::int32_t> PatternCondition(std::span<const std::string_view> words);

/// A state form: which input source A and source B take and whether each is inverted.
struct StateOperands
{
    TriggerInput a = TriggerInput::First;
    bool aInverted = false;
    TriggerInput b = TriggerInput::Second;
    bool bInverted = false;
};

/// "CH2 !CH1": the first operand becomes source A, the second source B.
std::optional<StateOperands> StateForm(std::string_view arguments);

/// The index into the side panel's list of logic sources (CH1 !CH1 CH2 !CH2 Ext !Ext).
constexpr int LogicSourceIndex(TriggerInput input, bool inverted)
{
    return 2 * (static_cast<int>(input) - 1) + (inverted ? 1 : 0);
}

} // namespace kiv
