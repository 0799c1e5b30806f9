// Steps a decimal number at the digit left of the caret.
#pragma once

#include <string>
#include <string_view>

namespace kiv
{

/// As a minimum step: steps of any size are taken as they are.
inline constexpr double kNoStepGrid = -1;

struct SteppedNumber
{
    std::string text;
    /// As far from the decimal point as it was before.
    int caret;
};

/// Steps are multiples of `minimumStep`. They shrink on the way to zero, and the number stops there.
SteppedNumber StepAtCaret(std::string_view text, int caret, int notches, double minimumStep);

} // namespace kiv
