// Finds the units at start-up and stacks them into one instrument.
#pragma once

#include <functional>
#include <span>
#include <string>

#include "acquisition/core/stack_order.h"

namespace kiv
{

class HardwareLibrary;
struct Instrument;

/// Lets the user edit the order of several units; false leaves all of them in the order of their detection.
using AskStackOrder = std::function<bool(StackOrder& order)>;

/// Fills `instrument.devices` and the limits that depend on the model; demo mode when there is no unit.
///
/// Several units that fit together are ordered by `ask`, which starts from the order remembered below
/// `files.documentsFolder`. A start by the bridge program (`remote.m_fVisa`) asks nothing: the units are then those of
/// `namedUnits`, if any are named, and a name that matches no unit means demo mode.
void DetectDevices(Instrument& instrument, HardwareLibrary& hardware, std::span<const std::string> namedUnits,
                   const AskStackOrder& ask);

} // namespace kiv
