#include "kivrun/core/pattern.h"

#include "base/format.h"
#include "base/parse.h"
#include "base/text.h"

#include <algorithm>
#include <vector>

namespace kiv::sim
{
namespace
{

constexpr std::size_t kMostHalfBits = 1'000'000;

/// The two halves of a bit, after a low and after a high level.
struct Coding
{
    std::string_view name;
    std::string_view zero[2];
    std::string_view one[2];
};

constexpr Coding kCodings[] = {
    {"nrz", {"LL", "LL"}, {"HH", "HH"}},
    {"nrzi", {"HH", "LL"}, {"LL", "HH"}},
    {"manchester", {"LH", "LH"}, {"HL", "HL"}},
    {"rz", {"LZ", "LZ"}, {"HZ", "HZ"}},
};

void AppendSymbol(std::string& halves, char symbol, const Coding& coding)
{
    const bool afterHigh = halves.ends_with('H');
    if (symbol == '0' || symbol == '1')
        halves += (symbol == '0' ? coding.zero : coding.one)[afterHigh];
    else if (symbol == 'H' || symbol == 'L' || symbol == 'Z')
        halves += symbol;
    else
        throw RigError(Format("\"%c\" is not one of 0, 1, H, L and Z", symbol));
    if (halves.size() > kMostHalfBits)
        throw RigError("the pattern is too long");
}

} // namespace

std::string ExpandPattern(std::string_view bits, std::string_view codingName)
{
    const Coding* coding = std::ranges::find(kCodings, codingName, &Coding::name);
    if (coding == std::end(kCodings))
        throw RigError(Format("unknown coding \"%s\"", codingName));

    std::string halves;
    for (const std::string_view group : Split(bits, ','))
    {
        std::string_view times = group;
        const std::string_view symbols = Trim(TakeUntil(times, '*'));
        const std::int64_t count = Contains(group, "*") ? ParseInt(times).value_or(0) : 1;
        if (symbols.empty() || count <= 0)
            throw RigError(Format("\"%s\" is not a group of bits such as 0110 or 1*20", group));
        for (std::int64_t round = 0; round < count; ++round)
        {
            for (const char symbol : symbols)
                AppendSymbol(halves, symbol, *coding);
        }
    }
    return halves;
}

Signal ReadPattern(SignalOptions& options)
{
    const std::string halves = ExpandPattern(options.Text("bits"), options.Text("coding", "nrz"));
    const double halfBitSeconds = 0.5 / options.Number("rate", kHertz);
    const Levels levels{options.Millivolts("low", 0), options.Millivolts("high", 3300)};

    std::vector<Step> steps;
    for (std::size_t index = 0; index < halves.size(); ++index)
    {
        const char level = halves[index];
        if (index > 0 && level == halves[index - 1])
            continue;
        const double middleMv = (levels.lowMv + levels.highMv) / 2;
        steps.push_back({static_cast<double>(index) * halfBitSeconds, level == 'Z'   ? middleMv
                                                                      : level == 'H' ? levels.highMv
                                                                                     : levels.lowMv});
    }
    return StepListSignal(steps, static_cast<double>(halves.size()) * halfBitSeconds,
                          options.Number("rise", kDuration, kDefaultRiseSeconds));
}

} // namespace kiv::sim
