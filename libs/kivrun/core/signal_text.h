// Signals as a rig describes them: a shape followed by options, such as "sine frequency=1kHz amplitude=2V".
#pragma once

#include "kivrun/core/signal.h"

#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace kiv::sim
{

/// Says what is wrong with a rig.
class RigError : public std::runtime_error
{
public:
    using runtime_error::runtime_error;
};

/// What a number measures: the unit that may follow it, and the values that make sense.
struct Quantity
{
    std::string_view unit;
    double minimum;
    double maximum;
};

inline constexpr Quantity kVolts{"V", -1e4, 1e4};
inline constexpr Quantity kHertz{"Hz", 1e-3, 1e10};
inline constexpr Quantity kTime{"s", 0, 1e3};
inline constexpr Quantity kDuration{"s", 1e-10, 1e3};
inline constexpr Quantity kPercent{"%", 0, 100};

/// A number with an optional SI prefix and unit: "2.5k", "500mV". Throws RigError.
double ParseQuantity(std::string_view text, const Quantity& quantity);

/// The name=value words after a shape. Each is taken once. An option without a fallback is required; errors throw
/// RigError. It refers to the text that it was made from.
class SignalOptions
{
public:
    explicit SignalOptions(std::string_view words);

    std::string_view Text(std::string_view name, std::optional<std::string_view> fallback = {});
    double Number(std::string_view name, const Quantity& quantity, std::optional<double> fallback = {});
    double Millivolts(std::string_view name, std::optional<double> fallbackMv = {});
    /// A list with commas.
    std::vector<double> Numbers(std::string_view name, const Quantity& quantity);

    /// Refuses the options that nobody took.
    void Finish() const;

private:
    std::map<std::string_view, std::string_view> m_options;
};

/// Throws RigError.
Signal ParseSignal(std::string_view text);

} // namespace kiv::sim
