#include "bus/core/profibus_rules.h"

#include "base/parse.h"

#include <algorithm>
#include <limits>
#include <string>

namespace kiv
{
namespace
{

using Kind = ProfibusField::Kind;

constexpr ProfibusField kSd1[] = {{"DA", Kind::Header, 0},
                                  {"SA", Kind::Header, 1},
                                  {"FC", Kind::Header, 2},
                                  {"FCS", Kind::Fixed},
                                  {"EDH", Kind::Fixed, -1, "16h"}};
constexpr ProfibusField kSd2[] = {
    {"LE", Kind::Fixed},     {"LEr", Kind::Fixed},    {"SD2", Kind::Fixed, -1, "68h"}, {"DA", Kind::Header, 0},
    {"SA", Kind::Header, 1}, {"FC", Kind::Header, 2}, {"DSAP", Kind::Header, 3},       {"SSAP", Kind::Header, 4},
    {"DU", Kind::DataUnit},  {"FCS", Kind::Fixed},    {"EDH", Kind::Fixed, -1, "16h"}};
constexpr ProfibusField kSd3[] = {{"DA", Kind::Header, 0}, {"SA", Kind::Header, 1}, {"FC", Kind::Header, 2},
                                  {"DU", Kind::DataUnit},  {"FCS", Kind::Fixed},    {"EDH", Kind::Fixed, -1, "16h"}};
constexpr ProfibusField kSd4[] = {{"DA", Kind::Header, 0}, {"SA", Kind::Header, 1}, {"EDH", Kind::Fixed, -1, "16h"}};

constexpr std::array<ProfibusTelegram, 5> kFormats = {
    {{"SD1", 0x10, kSd1}, {"SD2", 0x68, kSd2}, {"SD3", 0xA2, kSd3}, {"SD4", 0xDC, kSd4}, {"SC", 0xE5, {}}}};

} // namespace

std::span<const ProfibusTelegram> ProfibusTelegrams()
{
    return kFormats;
}

int ProfibusEditCount(const ProfibusTelegram& format)
{
    int count = 0;
    for (const ProfibusField& field : format.fields)
        count += field.kind == Kind::DataUnit ? ProfibusTrigger::kDataBytes : 1;
    return count;
}

int ProfibusHeaderCount(const ProfibusTelegram& format)
{
    return static_cast<int>(std::ranges::count(format.fields, Kind::Header, &ProfibusField::kind));
}

std::int32_t ReadProfibusRate(std::string_view text)
{
    std::string compact;
    for (const char c : text)
    {
        if (c != ' ')
            compact += c;
    }
    std::string_view rest = compact;
    const std::size_t hz = rest.find("Hz");
    const char scale =
        hz != std::string_view::npos ? (hz > 0 ? rest[hz - 1] : ' ') : (rest.empty() ? ' ' : rest.back());
    double rate = LeadingDouble(rest);
    if (scale == 'G')
        rate *= 1e9;
    else if (scale == 'K' || scale == 'k')
        rate *= 1e3;
    else if (scale == 'M')
        rate *= 1e6;
    return static_cast<std::int32_t>(
        std::clamp(rate, 0.0, static_cast<double>(std::numeric_limits<std::int32_t>::max())));
}

void SetProfibusTriggerDefaults(ProfibusTrigger& trigger)
{
    trigger = ProfibusTrigger{};
    trigger.anyOffset = 1;
    trigger.errors = ProfibusTrigger::kAllErrors;
    trigger.bitRate = kProfibusDefaultRate;
    trigger.condition = kTriggerOnData;
    trigger.idleHigh = 1;
    trigger.idleIndex = static_cast<std::uint16_t>(kProfibusIdleChoices - 1);
    trigger.format = ProfibusFormat::Sd1;
}

} // namespace kiv
