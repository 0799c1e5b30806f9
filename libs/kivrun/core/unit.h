// One simulated unit: its identity, its relays and converters, and the small errors that calibration is there to find.
#pragma once

#include "hwapi/hardware_library.h"
#include "kivrun/core/channel.h"
#include "kivrun/core/rig.h"
#include "kivrun/core/settings.h"

#include <array>

namespace kiv::sim
{

enum class Family
{
    Demo,
    Software,
    OnBoard
};

class Unit
{
public:
    /// `place` is the index of the unit in its rig.
    Unit(RigUnit rig, int place);

    Family GetFamily() const;
    const RigUnit& Setup() const { return m_rig; }
    int Place() const { return m_place; }
    const DeviceRecord& Record() const { return m_record; }
    void SetRecord(const DeviceRecord& record) { m_record = record; }

    /// Takes over the signals, probes and events of a changed rig. The unit stays the one it was.
    void Rewire(const RigUnit& rig);
    void Connect(int input, Signal signal) { m_rig.inputs.at(input).signal = std::move(signal); }
    void Unplug() { m_rig.plugged = false; }

    bool IsKeyLatched() const { return m_keyLatched; }
    void LatchKey(bool latched) { m_keyLatched = latched; }

    /// The attenuator relays are ignored: the range follows the volts per division.
    void SetRelay(Relay relay, int value);
    /// As KivThreshold; false for arguments that the unit does not know.
    bool SetThreshold(int which, int kind, int value);

    /// The input stage and the converter of one of the unit's channels (0..11).
    FrontEnd FrontEndOf(int channel, const Settings& settings) const;
    Converter ConverterOf(int channel, const Settings& settings) const;
    /// The converter of `channel` while it helps to sample `source`, the only channel that is on.
    Converter InterleavedConverterOf(int channel, int source, const Settings& settings) const;

    /// The level of the trigger comparator at one of its channels (0..11), in millivolts.
    double TriggerLevelMv(int channel, const Settings& settings) const;

private:
    struct Input
    {
        bool dcCoupled = true;
        int bandwidthLimit = 0;
        int offsetDac = 0;
        int triggerLevelMv = 0;

        // How this input of a unit that is calibrated by software really behaves.
        double gainCode = 0;
        double zeroDac = 0;
        double comparatorZero = 0;
    };

    void DrawTolerances();
    void WriteFactoryBlock();
    Converter SoftwareConverter(int input, int voltDivMv) const;

    RigUnit m_rig;
    int m_place;
    DeviceRecord m_record;
    std::array<Input, kChannelsPerUnit> m_inputs;
    int m_comparatorDac = 0;
    bool m_keyLatched = false;
};

/// The units in stack order; never empty.
using Stack = std::vector<Unit>;

/// The way of a channel (0..11) of a stack in ordinary operation.
Channel ChannelOfStack(const Stack& stack, int channel, const Settings& settings);

} // namespace kiv::sim
