// A measured value as the readouts show it: two decimals and a unit that suits its size.
#pragma once

#include "analysis/core/measure/types.h"

#include <string>
#include <string_view>

namespace kiv
{

/// What a measurement without a value reads.
inline constexpr std::string_view kNoMeasValue = "---";

/// `value` is in the storage unit of its kind.
std::string FormatMeasValue(MeasUnitKind kind, double value, bool inAmperes = false);

/// "999 ", "1.00 K"
std::string FormatCount(int count);

} // namespace kiv
