// A rig: the units that the library poses as, and what is connected to them. docs/rigs.md describes the text.
#pragma once

#include "hwapi/channels.h"
#include "hwapi/device_record.h"
#include "kivrun/core/signal_text.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace kiv::sim
{

struct RigInput
{
    Signal signal;               ///< at the probe tip
    double probeGain = 1.0 / 10; ///< what reaches the input; 0 with the probe switched to REF
};

/// What the factory wrote about a unit that is calibrated by software.
enum class FactoryBlock
{
    Measured, ///< the zero levels that it measured
    Nominal,  ///< its marks only, so that the program takes the nominal values, which the unit meets within tolerance
};

struct RigUnit
{
    ModelCode model = ModelCode::OnBoard64M;
    std::string name;
    std::string id;
    bool variant = false; ///< the extended hardware of a unit that is calibrated by software
    FactoryBlock factoryBlock = FactoryBlock::Measured;
    std::array<RigInput, kChannelsPerUnit> inputs;
    Signal external;
    std::int64_t keyPresses = 0; ///< raising it presses the Run/Stop key
    bool plugged = true;
    bool calibrationFails = false;
};

struct Rig
{
    std::vector<RigUnit> units; ///< none: demo mode
    bool stackCable = true;
    double speed = 1;
    std::string logFile; ///< empty: no call log
};

/// Throws a RigError whose message begins with the number of the line.
Rig ParseRig(std::string_view text);

} // namespace kiv::sim
