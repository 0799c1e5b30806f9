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

// The words of the setters' arguments.
constexpr std::array<std::string_view, 3> kPolarities{"HIGH", "LOW", "EITHER"};
constexpr std::array<std::string_view, 4> kComparisons{"L", "G", "E", "NE"};
constexpr std::array<std::string_view, 4> kLogics{"AND", "OR", "NAND", "NOR"};

// The replies of METHOD?, by the condition value. Scripts compare them whole.
constexpr std::array<std::string_view, 4> kEdgeTexts{"EDGE RISING", "EDGE FALLING", "EDGE EITHER", "EDGE ALTERNATE"};
constexpr std::array<std::string_view, 4> kVideoTexts{"VIDEO SCANLINE", "VIDEO FIELD", "VIDEO ODD FIELD",
                                                      "VIDEO EVEN FIELD"};
// Polarity x 4 + comparison; the condition time follows.
constexpr std::array<std::string_view, 12> kWidthTexts{
    "WIDTH HIGH L", "WIDTH HIGH G", "WIDTH HIGH E",   "WIDTH HIGH NE",  "WIDTH LOW L",    "WIDTH LOW G",
    "WIDTH LOW E",  "WIDTH LOW NE", "WIDTH EITHER L", "WIDTH EITHER G", "WIDTH EITHER E", "WIDTH EITHER NE"};
// The polarity alone (the untimed runts read "RUN"), then 3 + comparison x 3 + polarity with the time.
constexpr int kTimedRunts = 3;
constexpr std::array<std::string_view, 15> kRuntTexts{
    "RUN HIGH",      "RUN LOW",       "RUN EITHER",   "RUNT HIGH L",   "RUNT LOW L",
    "RUNT EITHER L", "RUNT HIGH G",   "RUNT LOW G",   "RUNT EITHER G", "RUNT HIGH E",
    "RUNT LOW E",    "RUNT EITHER E", "RUNT HIGH NE", "RUNT LOW NE",   "RUNT EITHER NE"};
// The operation, then 4 for !CH1 and 8 for !CH2; both inverted has no text.
constexpr std::array<std::string_view, 12> kPatternTexts{
    "PATTERN CH1 AND CH2",  "PATTERN CH1 OR CH2",  "PATTERN CH1 NAND CH2",  "PATTERN CH1 NOR CH2",
    "PATTERN !CH1 AND CH2", "PATTERN !CH1 OR CH2", "PATTERN !CH1 NAND CH2", "PATTERN !CH1 NOR CH2",
    "PATTERN CH1 AND !CH2", "PATTERN CH1 OR !CH2", "PATTERN CH1 NAND !CH2", "PATTERN CH1 NOR !CH2"};
// Source A (the data), then source B (the clock).
constexpr std::array<std::string_view, 8> kStateTexts{"STATE CH1 CH2",   "STATE CH2 CH1",  "STATE !CH1 CH2",
                                                      "STATE CH2 !CH1",  "STATE CH1 !CH2", "STATE !CH2 CH1",
                                                      "STATE !CH1 !CH2", "STATE !CH2 !CH1"};
constexpr std::string_view kStateName = "STATE";
constexpr std::array<std::string_view, 3> kTimeoutTexts{"TIMEOUT HIGH", "TIMEOUT LOW", "TIMEOUT EITHER"};

constexpr int kPatternFirstInverted = 4;
constexpr int kPatternSecondInverted = 8;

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

/// The text with the condition time: "WIDTH HIGH L 100000ps".
std::string Timed(std::string_view text, const TriggerRecord& trigger)
{
    return text.empty() ? std::string() : Format("%s %dps", text, trigger.qualifierPs);
}

std::string VideoText(const TriggerRecord& trigger)
{
    if (trigger.videoMode == VideoMode::ScanLine && trigger.videoLine != 0)
        return Format("VIDEO SCANLINE %d", trigger.videoLine);
    return std::string(At(kVideoTexts, static_cast<int>(trigger.videoMode)));
}

std::string RuntText(const TriggerRecord& trigger)
{
    const std::string_view text = At(kRuntTexts, trigger.runtCondition);
    return trigger.runtCondition < kTimedRunts ? std::string(text) : Timed(text, trigger);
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
    if (trigger.SourceUnit() != 0 || a.empty() || b.empty())
        return std::string(kStateName);
    const std::string form = Format("%s %s%s %s%s", kStateName, trigger.StateInverts(0) ? "!" : "", a,
                                    trigger.StateInverts(1) ? "!" : "", b);
    return IndexOf(kStateTexts, form) ? form : std::string(kStateName);
}

} // namespace

std::string MethodText(const TriggerRecord& trigger)
{
    switch (trigger.type)
    {
    case TriggerType::Edge:
        return std::string(At(kEdgeTexts, static_cast<int>(trigger.Slope())));
    case TriggerType::Video:
        return VideoText(trigger);
    case TriggerType::Width:
        return Timed(At(kWidthTexts, trigger.widthCondition), trigger);
    case TriggerType::Runt:
        return RuntText(trigger);
    case TriggerType::Pattern:
        return std::string(At(kPatternTexts, trigger.patternCondition));
    case TriggerType::State:
        return StateText(trigger);
    case TriggerType::Timeout:
        return Timed(At(kTimeoutTexts, static_cast<int>(trigger.timeoutLevel)), trigger);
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
    if (!IndexOf(kStateTexts, Format("%s %s", kStateName, arguments)))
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
