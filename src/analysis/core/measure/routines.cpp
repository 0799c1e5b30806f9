#include "analysis/core/measure/routines.h"

#include <array>

namespace kiv
{
namespace
{

constexpr std::array<MeasRoutine, kMeasSlots> kRoutines{{
    {MeasType::Frequency, RawUnit::Hertz, MeasPeriod},
    {MeasType::Period, RawUnit::Samples, MeasPeriod},
    {MeasType::Max, RawUnit::Level, nullptr},
    {MeasType::Min, RawUnit::Level, nullptr},
    {MeasType::High, RawUnit::Level, nullptr},
    {MeasType::Low, RawUnit::Level, nullptr},
    {MeasType::Vpp, RawUnit::Difference, nullptr},
    {MeasType::Amplitude, RawUnit::Difference, nullptr},
    {MeasType::Vrms, RawUnit::Microvolts, MeasRms},
    {MeasType::Mean, RawUnit::Level, nullptr},
    {MeasType::PositiveDuty, RawUnit::Percent, MeasPulse},
    {MeasType::NegativeDuty, RawUnit::Percent, MeasPulse},
    {MeasType::PositiveWidth, RawUnit::Samples, MeasPulse},
    {MeasType::NegativeWidth, RawUnit::Samples, MeasPulse},
    {MeasType::RiseTime, RawUnit::Samples, MeasRiseTime},
    {MeasType::FallTime, RawUnit::Samples, MeasFallTime},
    {MeasType::PositiveOvershoot, RawUnit::Percent, MeasOvershootPos},
    {MeasType::NegativeOvershoot, RawUnit::Percent, MeasOvershootNeg},
    {MeasType::Mid, RawUnit::Level, nullptr},
    {MeasType::CycleVrms, RawUnit::Microvolts, MeasCycleRms},
    {MeasType::CycleMean, RawUnit::Level, nullptr},
    {MeasType::RiseDelay, RawUnit::Samples, MeasRiseDelay},
    {MeasType::FallDelay, RawUnit::Samples, MeasFallDelay},
    {MeasType::RisePreshoot, RawUnit::Percent, MeasPreshootRise},
    {MeasType::FallPreshoot, RawUnit::Percent, MeasPreshootFall},
    {MeasType::Phase, RawUnit::Degrees, MeasPhase},
    {MeasType::PeriodJitter, RawUnit::Samples, nullptr},
}};

constexpr bool IsIndexedByType()
{
    for (std::size_t index = 0; index < kRoutines.size(); ++index)
    {
        if (kRoutines[index].type != static_cast<MeasType>(index))
        {
            return false;
        }
    }
    return true;
}
static_assert(IsIndexedByType());

} // namespace

std::span<const MeasRoutine> Routines()
{
    return kRoutines;
}

const MeasRoutine& RoutineOf(MeasType type)
{
    return kRoutines[static_cast<std::size_t>(type)];
}

} // namespace kiv
