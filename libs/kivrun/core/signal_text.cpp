#include "kivrun/core/signal_text.h"

#include "base/format.h"
#include "base/parse.h"
#include "base/text.h"
#include "kivrun/core/pattern.h"
#include "kivrun/core/video.h"

#include <array>

namespace kiv::sim
{
namespace
{

constexpr double kMillivoltsPerVolt = 1000;

double TakePrefix(std::string_view& text)
{
    static constexpr std::array<std::pair<char, double>, 7> kPrefixes{
        {{'p', 1e-12}, {'n', 1e-9}, {'u', 1e-6}, {'m', 1e-3}, {'k', 1e3}, {'M', 1e6}, {'G', 1e9}}};
    for (const auto& [letter, factor] : kPrefixes)
    {
        if (text.starts_with(letter))
        {
            text.remove_prefix(1);
            return factor;
        }
    }
    return 1;
}

Levels TakeLevels(SignalOptions& options)
{
    const double offsetMv = options.Millivolts("offset", 0);
    return Levels::Around(offsetMv, options.Millivolts("amplitude", 1000));
}

double TakeRise(SignalOptions& options)
{
    return options.Number("rise", kDuration, kDefaultRiseSeconds);
}

Signal ReadNone(SignalOptions&)
{
    return {};
}

Signal ReadDc(SignalOptions& options)
{
    return DcSignal(options.Millivolts("level"));
}

Signal ReadSine(SignalOptions& options)
{
    return SineSignal(options.Number("frequency", kHertz), TakeLevels(options));
}

Signal ReadTriangle(SignalOptions& options)
{
    return TriangleSignal(options.Number("frequency", kHertz), TakeLevels(options));
}

Signal ReadSquare(SignalOptions& options)
{
    const double duty = options.Number("duty", kPercent, 50) / 100;
    return SquareSignal(options.Number("frequency", kHertz), TakeLevels(options), duty, TakeRise(options));
}

Signal ReadNoise(SignalOptions& options)
{
    return NoiseSignal(options.Millivolts("offset", 0), options.Millivolts("rms"),
                       options.Number("rate", kHertz, 10e6));
}

Signal ReadCompensation(SignalOptions&)
{
    return CompensationSignal();
}

Signal ReadVideo(SignalOptions& options)
{
    const std::string_view standard = options.Text("standard", "ntsc");
    if (standard != "ntsc" && standard != "pal")
        throw RigError("the standard is ntsc or pal");
    const double syncMv = options.Millivolts("sync", -300);
    const Levels levels{syncMv, syncMv + options.Millivolts("amplitude", 1000)};
    return VideoSignal(standard == "pal" ? VideoStandard::Pal : VideoStandard::Ntsc, levels);
}

Signal ReadSamples(SignalOptions& options)
{
    std::vector<double> values = options.Numbers("values", kVolts);
    for (double& value : values)
        value *= kMillivoltsPerVolt;
    return SampleListSignal(values, options.Number("rate", kHertz));
}

Signal ReadEdges(SignalOptions& options)
{
    const EdgeList list{.idleMv = options.Millivolts("idle", 0),
                        .activeMv = options.Millivolts("active", 3300),
                        .edgeSeconds = options.Numbers("at", kTime),
                        .periodSeconds = options.Number("period", kDuration),
                        .riseSeconds = TakeRise(options)};
    const bool ascending = std::ranges::adjacent_find(list.edgeSeconds, std::greater_equal{}) == list.edgeSeconds.end();
    if (!ascending || list.edgeSeconds.back() >= list.periodSeconds)
        throw RigError("the edges must ascend and lie within the period");
    return EdgeListSignal(list);
}

struct Shape
{
    std::string_view name;
    Signal (*read)(SignalOptions&);
};

constexpr std::array kShapes{
    Shape{"none", ReadNone},
    Shape{"dc", ReadDc},
    Shape{"sine", ReadSine},
    Shape{"square", ReadSquare},
    Shape{"triangle", ReadTriangle},
    Shape{"noise", ReadNoise},
    Shape{"compensation", ReadCompensation},
    Shape{"video", ReadVideo},
    Shape{"samples", ReadSamples},
    Shape{"edges", ReadEdges},
    Shape{"pattern", ReadPattern},
};

std::string_view TakeWord(std::string_view& text)
{
    text = TrimLeft(text);
    const std::string_view word = text.substr(0, text.find_first_of(kWhiteSpace));
    text.remove_prefix(word.size());
    return word;
}

} // namespace

double ParseQuantity(std::string_view text, const Quantity& quantity)
{
    std::string_view rest = text;
    const std::optional<double> number = TakeDouble(rest);
    const double value = number.value_or(0) * TakePrefix(rest);
    if (!number || (!rest.empty() && rest != quantity.unit))
        throw RigError(Format("\"%s\" is not a number such as 2.5%s", text, quantity.unit));
    if (value < quantity.minimum || value > quantity.maximum)
        throw RigError(Format("%s is out of range", text));
    return value;
}

SignalOptions::SignalOptions(std::string_view words)
{
    for (std::string_view word = TakeWord(words); !word.empty(); word = TakeWord(words))
    {
        const std::string_view name = TakeUntil(word, '=');
        if (word.empty())
            throw RigError(Format("expected %s=VALUE", name));
        if (!m_options.emplace(name, word).second)
            throw RigError(Format("\"%s\" is given twice", name));
    }
}

std::string_view SignalOptions::Text(std::string_view name, std::optional<std::string_view> fallback)
{
    if (const auto option = m_options.extract(name))
        return option.mapped();
    if (!fallback)
        throw RigError(Format("the option \"%s\" is missing", name));
    return *fallback;
}

double SignalOptions::Number(std::string_view name, const Quantity& quantity, std::optional<double> fallback)
{
    if (fallback && !m_options.contains(name))
        return *fallback;
    return ParseQuantity(Text(name), quantity);
}

double SignalOptions::Millivolts(std::string_view name, std::optional<double> fallbackMv)
{
    if (fallbackMv && !m_options.contains(name))
        return *fallbackMv;
    return Number(name, kVolts) * kMillivoltsPerVolt;
}

std::vector<double> SignalOptions::Numbers(std::string_view name, const Quantity& quantity)
{
    std::vector<double> numbers;
    for (const std::string_view item : Split(Text(name), ','))
        numbers.push_back(ParseQuantity(item, quantity));
    return numbers;
}

void SignalOptions::Finish() const
{
    if (!m_options.empty())
        throw RigError(Format("unknown option \"%s\"", m_options.begin()->first));
}

Signal ParseSignal(std::string_view text)
{
    const std::string_view name = TakeWord(text);
    const auto shape = std::ranges::find(kShapes, name, &Shape::name);
    if (shape == kShapes.end())
        throw RigError(Format("unknown signal \"%s\"", name));

    SignalOptions options(text);
    Signal signal = shape->read(options);
    signal.noiseMv = options.Millivolts("noise", 0);
    options.Finish();
    return signal;
}

} // namespace kiv::sim
