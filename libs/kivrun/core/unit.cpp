#include "kivrun/core/unit.h"

#include <cmath>
#include <random>

namespace kiv::sim
{
namespace
{

constexpr std::int64_t kFactoryDate = 1'709'283'600; // 1 March 2024

// Units that are calibrated by software.
constexpr int kNominalGainCode = 24;
constexpr int kMeasuredBlockBase = 1500; ///< a block of thresholds only holds this less the zero's code
constexpr int kZeroDacOfMeasuredUnits = 1500;
constexpr int kZeroDacOfNominalUnits = 1350; ///< what the program assumes without measured values
constexpr int kNominalComparatorZero = 2200;
constexpr int kComparatorSpan = 1000;          ///< codes for the compensation signal at 500 mV/div ...
constexpr double kCompensationDivisions = 6.5; ///< ... where it is so high
constexpr double kCodesPerDacStep = 0.25;

/// An 8-bit converter of a unit with on-board calibration spans 10.24 divisions around the middle of the screen.
constexpr double kOnBoardSpanDivisions = 10.24;

/// The moving mean of this width is 3 dB down at the frequency.
constexpr double SmoothingPs(double hertz)
{
    return 0.443 / hertz * kSecond;
}

Converter OnBoardConverter(int channel, const Settings& settings)
{
    // 8-bit codes are delivered on the scale of 12 bits.
    const bool eightBits = settings.adcBits == 8;
    const int limit = eightBits ? 2048 : 1 << (settings.adcBits - 1);
    const double voltDivMv = settings.voltDivMv[channel];
    return {.mvPerCode = voltDivMv * kOnBoardSpanDivisions / (2 * limit),
            .baseMv = voltDivMv * (kGroundAtMiddle - settings.ground[channel]) / kGroundPerDivision,
            .limit = limit,
            .step = eightBits ? 16 : 1,
            .noiseCodes = eightBits ? 5 : 1.5};
}

} // namespace

Unit::Unit(RigUnit rig, int place) : m_rig(std::move(rig)), m_place(place)
{
    m_record.SetModelName(m_rig.name);
    m_record.SetDeviceId(m_rig.id);
    m_record.calibrationTime = kFactoryDate;
    if (GetFamily() == Family::OnBoard)
    {
        m_record.hardwareVersion = 0x12;
        m_record.firmwareVersion = 0x15;
    }
    else if (GetFamily() == Family::Software)
    {
        DrawTolerances();
        WriteFactoryBlock();
    }
}

Family Unit::GetFamily() const
{
    if (m_rig.model == ModelCode::Demo)
        return Family::Demo;
    return HasOnBoardCal(m_rig.model) ? Family::OnBoard : Family::Software;
}

void Unit::DrawTolerances()
{
    std::seed_seq seed(m_rig.id.begin(), m_rig.id.end());
    std::mt19937 random(seed);
    const auto within = [&](double tolerance) { return (static_cast<double>(random()) * 0x1p-31 - 1) * tolerance; };
    const bool measured = m_rig.factoryBlock == FactoryBlock::Measured;
    for (Input& input : m_inputs)
    {
        input.gainCode = kNominalGainCode + within(3);
        input.zeroDac = (measured ? kZeroDacOfMeasuredUnits : kZeroDacOfNominalUnits) + within(60);
        input.comparatorZero = kNominalComparatorZero + within(40);
    }
}

/// The factory has measured the zero levels, and leaves the gains (within 1.2 %) to the user's calibration. Or it has
/// measured nothing, and the block holds its marks only.
void Unit::WriteFactoryBlock()
{
    for (Input& input : m_inputs)
        input.offsetDac = static_cast<int>(std::lround(input.zeroDac));
    m_record.factoryMarker1 = DeviceRecord::kFactoryMarker1;
    m_record.factoryMarker2 = DeviceRecord::kFactoryMarker2;
    m_record.firmwareVersion = m_rig.variant ? 2 : 1;
    if (m_rig.factoryBlock == FactoryBlock::Nominal)
    {
        m_record.hardwareVersion = DeviceRecord::kNoFactoryValues;
        return;
    }

    m_record.hardwareVersion = m_rig.variant ? 4 : DeviceRecord::kThresholdsOnly;
    m_record.thresholds.fill(kComparatorSpan);
    for (std::size_t i = 0; i < m_inputs.size(); ++i)
    {
        const Input& input = m_inputs[i];
        m_record.offsetDac[i] = m_rig.variant ? input.offsetDac : kMeasuredBlockBase - input.offsetDac;
        m_record.gainCode[i] = kNominalGainCode;
        for (std::size_t rangeClass = 0; rangeClass < 3; ++rangeClass)
            m_record.thresholds[2 * rangeClass + i] = static_cast<std::uint16_t>(std::lround(input.comparatorZero));
    }
}

void Unit::Rewire(const RigUnit& rig)
{
    if (rig.keyPresses > m_rig.keyPresses)
    {
        m_keyLatched = true;
        m_rig.keyPresses = rig.keyPresses;
    }
    m_rig.inputs = rig.inputs;
    m_rig.external = rig.external;
    m_rig.calibrationFails = rig.calibrationFails;
}

void Unit::SetRelay(Relay relay, int value)
{
    for (int i = 0; i < kChannelsPerUnit; ++i)
    {
        if (relay == CouplingRelay(i))
            m_inputs[i].dcCoupled = value != 0;
        else if (relay == BandwidthRelay(i))
            m_inputs[i].bandwidthLimit = value;
    }
}

bool Unit::SetThreshold(int which, int kind, int value)
{
    if (GetFamily() == Family::OnBoard)
    {
        if (which < 0 || which > 1 || kind < 0 || kind >= kChannelsPerUnit)
            return false;
        // The second comparator serves only trigger types that are not simulated.
        if (which == 0)
            m_inputs[kind].triggerLevelMv = value;
        return true;
    }

    const int code = std::clamp(value, 0, kMaxDacCode);
    switch (static_cast<Dac>(which))
    {
    case Dac::Offset1:
        m_inputs[0].offsetDac = code;
        return true;
    case Dac::Offset2:
        m_inputs[1].offsetDac = code;
        return true;
    case Dac::Comparator:
        m_comparatorDac = code;
        return true;
    case Dac::SecondComparator:
        return true;
    }
    return false;
}

FrontEnd Unit::FrontEndOf(int channel, const Settings& settings) const
{
    const Input& input = m_inputs[InputOf(channel)];
    const RigInput& wire = m_rig.inputs[InputOf(channel)];
    FrontEnd frontEnd{wire.signal, wire.probeGain};
    if (!input.dcCoupled)
        frontEnd.shiftMv = -wire.signal.waveform->Mean() * wire.probeGain;
    if (GetFamily() == Family::OnBoard)
        frontEnd.shiftMv += settings.offsetUv[channel] / 1000.0;
    if (input.bandwidthLimit != 0)
        frontEnd.smoothingPs = SmoothingPs(input.bandwidthLimit == 2 ? 100e6 : 20e6);
    return frontEnd;
}

Converter Unit::SoftwareConverter(int input, int voltDivMv) const
{
    // The 2 mV range is the 5 mV range, magnified by the program.
    const double rangeVolts = std::max(voltDivMv, 5) / 1000.0;
    const Input& state = m_inputs[input];
    return {.mvPerCode = (state.gainCode + 240) / 10 * rangeVolts,
            .zeroCode = (state.offsetDac - state.zeroDac) * kCodesPerDacStep,
            .limit = 512,
            .noiseCodes = 0.7};
}

Converter Unit::ConverterOf(int channel, const Settings& settings) const
{
    if (GetFamily() == Family::Demo)
        return {};
    if (GetFamily() == Family::OnBoard)
        return OnBoardConverter(channel, settings);

    Converter converter = SoftwareConverter(InputOf(channel), settings.voltDivMv[channel]);
    // The variant has a second clock of 80 MHz, on which its zero level lies lower.
    if (m_rig.variant && 80'000'000 % settings.sampleRate == 0)
        converter.zeroCode -= 6;
    return converter;
}

Converter Unit::InterleavedConverterOf(int channel, int source, const Settings& settings) const
{
    // By how much the zero levels of the variant move, by source and converter. Its factory calibration expects this.
    using Shifts = std::array<std::array<int, kChannelsPerUnit>, kChannelsPerUnit>;
    constexpr Shifts kFinestRanges{{{40, 120}, {-15, 40}}};
    constexpr Shifts kOtherRanges{{{17, 65}, {-15, 20}}};

    const int voltDivMv = settings.voltDivMv[source];
    Converter converter = SoftwareConverter(InputOf(channel), voltDivMv);
    if (m_rig.variant)
        converter.zeroCode += (voltDivMv <= 5 ? kFinestRanges : kOtherRanges)[InputOf(source)][InputOf(channel)];
    return converter;
}

double Unit::TriggerLevelMv(int channel, const Settings& settings) const
{
    const int input = InputOf(channel);
    if (GetFamily() == Family::Demo)
        return static_cast<double>(settings.trigger.levelUv) / 1000;
    if (GetFamily() == Family::OnBoard)
        return m_inputs[input].triggerLevelMv;

    // Below 10 mV/div the comparator keeps the scale of that range.
    const double divisions =
        (m_comparatorDac - m_inputs[input].comparatorZero) / kComparatorSpan * kCompensationDivisions;
    return divisions * std::max(settings.voltDivMv[channel], 10);
}

Channel ChannelOfStack(const Stack& stack, int channel, const Settings& settings)
{
    const Unit& unit = stack[UnitOf(channel)];
    return {unit.FrontEndOf(channel, settings), unit.ConverterOf(channel, settings)};
}

} // namespace kiv::sim
