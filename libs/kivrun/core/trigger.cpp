#include "kivrun/core/trigger.h"

#include "kivrun/core/video.h"

namespace kiv::sim
{
namespace
{

std::vector<Phase> EdgesOfSlope(std::span<const Crossing> crossings, TriggerSlope slope, int frameNumber)
{
    const bool rising = slope == TriggerSlope::Alternate ? frameNumber % 2 == 0 : slope == TriggerSlope::Rising;
    std::vector<Phase> phases;
    for (const Crossing& crossing : crossings)
    {
        if (slope == TriggerSlope::Either || crossing.rising == rising)
            phases.push_back(crossing.phase);
    }
    return phases;
}

/// On a bus this is the start of a message, so the decoded frame stands still.
std::vector<Phase> EdgeAfterLongestPause(std::span<const Crossing> crossings)
{
    if (crossings.empty())
        return {};
    Phase best = crossings.front().phase;
    Phase longestPause = best - crossings.back().phase;
    for (std::size_t i = 1; i < crossings.size(); ++i)
    {
        const Phase pause = crossings[i].phase - crossings[i - 1].phase;
        if (pause > longestPause)
        {
            longestPause = pause;
            best = crossings[i].phase;
        }
    }
    return {best};
}

std::vector<Phase> TriggerPhases(const FrontEnd& source, double levelMv, const TriggerRecord& trigger, int frameNumber)
{
    const TriggerType type = trigger.HasFlag(TriggerRecord::kCalibrationCapture) ? TriggerType::Edge : trigger.type;
    if (type == TriggerType::Video)
        return source.gain != 0 ? FindVideoTriggers(source.signal, trigger.videoMode, trigger.videoLine)
                                : std::vector<Phase>{};

    const std::vector<Crossing> crossings = source.Crossings(levelMv);
    return IsBusTrigger(type) ? EdgeAfterLongestPause(crossings)
                              : EdgesOfSlope(crossings, trigger.Slope(), frameNumber);
}

} // namespace

double TriggerLevelMv(const Stack& stack, int channel, const Settings& settings)
{
    return stack[UnitOf(channel)].TriggerLevelMv(channel, settings);
}

std::optional<Picoseconds> NextTrigger(const Stack& stack, const Settings& settings, Picoseconds earliest,
                                       int frameNumber)
{
    const TriggerRecord& trigger = settings.trigger;
    if (trigger.SourceUnit() >= std::ssize(stack))
        return std::nullopt;

    const Unit& unit = stack[trigger.SourceUnit()];
    const int channel = trigger.SourceChannel();
    const bool external = trigger.SourceA() == TriggerInput::External;
    const FrontEnd source = external ? FrontEnd{unit.Setup().external} : unit.FrontEndOf(channel, settings);
    const std::vector<Phase> phases =
        TriggerPhases(source, TriggerLevelMv(stack, channel, settings), trigger, frameNumber);
    if (phases.empty())
        return std::nullopt;

    const Phase now = source.signal.PhaseAt(earliest);
    const Phase nearest = std::ranges::min(phases, {}, [now](Phase phase) { return phase - now; });
    return source.signal.NextTimeAt(nearest, earliest);
}

} // namespace kiv::sim
