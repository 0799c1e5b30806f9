#include "remote/core/trigger_methods.h"

#include "base/arithmetic.h"
#include "base/format.h"
#include "base/parse.h"
#include "remote/core/command_words.h"

#include <array>
#include <cmath>
#include <limits>

namespace kiv
{
namespace
{

constexpr std::array<std::string_view, 4> kSlopes{"RISING", "FALLING", "EITHER", "ALTERNATE"};
constexpr std::array<std::string_view, 3> kPolarities{"HIGH", "LOW", "EITHER"};
constexpr std::array<std::string_view, 4> kComparisons{"L", "G", "E", "NE"};
constexpr std::array<std::string_view, 4> kLogics{"AND", "OR", "NAND", "NOR"};
constexpr std::array<std::string_view, 4> kVideoModes{"VIDEO SCANLINE", "VIDEO FIELD", "VIDEO ODD FIELD",
                                                      "VIDEO EVEN FIELD"};

constexpr int kPatternFirstInverted = 4;
constexpr int kPatternSecondInverted = 8;
constexpr int kPatternTextCount = 12; // both operands inverted has no text

template <std::size_t N>
std::optional<int> IndexOf(const std::array<std::string_view, N>& words, std::string_view word)
{
    for (std::size_t i = 0; i < N; ++i)
    {
        if (words[i] == word)
            return static_cast<int>(i);
    }
    return std::nullopt;
}

template <std::size_t N>
std::string_view At(const std::array<std::string_view, N>& words, std::int64_t index)
{
    return index >= 0 && index < static_cast<std::int64_t>(N) ? words[static_cast<std::size_t>(index)] : "";
}

std::string VideoText(const TriggerRecord& trigger)
{
    if (trigger.videoMode == VideoMode::ScanLine && trigger.videoLine != 0)
        return Format("VIDEO SCANLINE %d", trigger.videoLine);
    return std::string(At(kVideoModes, static_cast<int>(trigger.videoMode)));
}

std::string WidthText(const TriggerRecord& trigger)
{
    const int condition = trigger.widthCondition;
    if (condition < 0 || condition >= 12)
        return {};
    return Format("WIDTH %s %s %dps", At(kPolarities, condition / 4), At(kComparisons, condition % 4),
                  trigger.qualifierPs);
}

std::string RuntText(const TriggerRecord& trigger)
{
    const int condition = trigger.runtCondition;
    if (condition >= 0 && condition < 3)
        return Format("RUN %s", At(kPolarities, condition)); // sic: scripts read "RUN" for the untimed runts
    if (condition < 3 || condition >= 15)
        return {};
    const int timed = condition - 3;
    return Format("RUNT %s %s %dps", At(kPolarities, timed % 3), At(kComparisons, timed / 3), trigger.qualifierPs);
}

std::string PatternText(const TriggerRecord& trigger)
{
    const int condition = trigger.patternCondition;
    if (condition < 0 || condition >= kPatternTextCount)
        return {};
    return Format("PATTERN %sCH1 %s %sCH2", (condition & kPatternFirstInverted) != 0 ? "!" : "",
                  At(kLogics, condition & 3), (condition & kPatternSecondInverted) != 0 ? "!" : "");
}

std::string_view OperandName(TriggerInput input)
{
    switch (input)
    {
    case TriggerInput::First:
        return "CH1";
    case TriggerInput::Second:
        return "CH2";
    case TriggerInput::External:
        break;
    }
    return {};
}

std::string StateText(const TriggerRecord& trigger)
{
    const std::string_view a = OperandName(trigger.SourceA());
    const std::string_view b = OperandName(trigger.SourceB());
    if (trigger.SourceUnit() != 0 || a.empty() || b.empty() || a == b)
        return "STATE";
    return Format("STATE %s%s %s%s", trigger.StateInverts(0) ? "!" : "", a, trigger.StateInverts(1) ? "!" : "", b);
}

std::string TimeoutText(const TriggerRecord& trigger)
{
    const std::string_view level = At(kPolarities, static_cast<int>(trigger.timeoutLevel));
    return level.empty() ? std::string() : Format("TIMEOUT %s %dps", level, trigger.qualifierPs);
}

} // namespace

std::string MethodText(const TriggerRecord& trigger)
{
    switch (trigger.type)
    {
    case TriggerType::Edge:
        return Format("EDGE %s", At(kSlopes, static_cast<int>(trigger.Slope())));
    case TriggerType::Video:
        return VideoText(trigger);
    case TriggerType::Width:
        return WidthText(trigger);
    case TriggerType::Runt:
        return RuntText(trigger);
    case TriggerType::Pattern:
        return PatternText(trigger);
    case TriggerType::State:
        return StateText(trigger);
    case TriggerType::Timeout:
        return TimeoutText(trigger);
    default:
        return {};
    }
}

std::optional<std::int64_t> TimeArgumentPs(std::string_view word, std::string_view command, TimeReading reading)
{
    const std::int64_t unit = TimeUnitPs(command, 1);
    if (reading == TimeReading::Whole)
    {
        std::string_view rest = word;
        const std::int64_t count = TakeInt(rest).value_or(0);
        const std::int64_t product = SaturatingMul(count, unit);
        if (product == std::numeric_limits<std::int64_t>::max() || product == std::numeric_limits<std::int64_t>::min())
            return std::nullopt;
        return product;
    }
    const double product = LeadingDouble(word) * static_cast<double>(unit);
    if (!(std::fabs(product) < 9.2e18))
        return std::nullopt;
    return static_cast<std::int64_t>(product);
}

std::optional<int> PolarityWord(std::string_view word)
{
    return IndexOf(kPolarities, word);
}

std::optional<int> ComparisonWord(std::string_view word)
{
    return IndexOf(kComparisons, word);
}

std::optional<std::int32_t> PatternCondition(std::span<const std::string_view> words)
{
    if (words.size() < 3)
        return std::nullopt;
    const std::optional<int> logic = IndexOf(kLogics, words[1]);
    const bool firstPlain = words[0] == "CH1";
    const bool secondPlain = words[2] == "CH2";
    if (!logic || (!firstPlain && words[0] != "!CH1") || (!secondPlain && words[2] != "!CH2"))
        return std::nullopt;
    return *logic + (firstPlain ? 0 : kPatternFirstInverted) + (secondPlain ? 0 : kPatternSecondInverted);
}

std::optional<StateOperands> StateForm(std::string_view arguments)
{
    constexpr std::array<std::string_view, 8> kForms{"CH1 CH2",  "CH2 CH1",  "!CH1 CH2",  "CH2 !CH1",
                                                     "CH1 !CH2", "!CH2 CH1", "!CH1 !CH2", "!CH2 !CH1"};
    if (!IndexOf(kForms, arguments))
        return std::nullopt;

    const auto operand = [](std::string_view text, TriggerInput& input, bool& inverted) {
        inverted = text.starts_with('!');
        input = text.ends_with('1') ? TriggerInput::First : TriggerInput::Second;
    };
    StateOperands operands;
    const std::size_t blank = arguments.find(' ');
    operand(arguments.substr(0, blank), operands.a, operands.aInverted);
    operand(arguments.substr(blank + 1), operands.b, operands.bInverted);
    return operands;
}

} // namespace kiv
