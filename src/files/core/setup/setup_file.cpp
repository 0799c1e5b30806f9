#include "files/core/setup/setup_file.h"

#include "base/format.h"
#include "base/local_time.h"
#include "base/parse.h"
#include "base/text.h"
#include "instrument/scales.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <limits>
#include <optional>
#include <vector>

namespace kiv
{

namespace
{

constexpr std::string_view kHeaderV101 = "Zorva Technology Inc. SETUP V1.01";
constexpr std::string_view kHeaderV102 = "Zorva Technology Inc. SETUP V1.02";
constexpr std::string_view kHeaderV103 = "Zorva Technology Inc. SETUP V1.03";
constexpr std::string_view kLineEnd = ";\r\n";
constexpr std::string_view kBlockEnd = "//";
constexpr std::size_t kBlockEndRule = 68;

// Files of this version and older stored a tenth of the time base, and no trigger fields beyond the record length.
enum class SetupVersion
{
    V101,
    V102,
    V103,
};

// ---- Writing ----

template <typename T>
void JoinList(std::string& out, std::span<const T> values)
{
    for (std::size_t at = 0; at < values.size(); ++at)
    {
        if (at != 0)
            out += ", ";
        AppendInt(out, values[at]);
    }
    out += kLineEnd;
}

void AppendLine(std::string& out, std::string_view key, std::int64_t value)
{
    out += key;
    out += '=';
    AppendInt(out, value);
    out += kLineEnd;
}

template <typename T>
void AppendListLine(std::string& out, std::string_view key, const PerChannel<T>& values, int channelCount)
{
    out += key;
    out += '=';
    JoinList(out, std::span<const T>(values).first(static_cast<std::size_t>(channelCount)));
}

template <typename E>
std::int64_t Number(E value)
{
    return static_cast<std::int64_t>(value);
}

std::int32_t ToInt32(std::int64_t value)
{
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

// One field of the "KVTR=" line: a field of the first 120 bytes of the trigger record, as a signed decimal.
struct KvtrField
{
    std::int64_t (*get)(const TriggerRecord& record);
    void (*set)(TriggerRecord& record, std::int64_t value);
};

template <auto member>
constexpr KvtrField FieldOf()
{
    using T = std::remove_cvref_t<decltype(TriggerRecord{}.*member)>;
    if constexpr (sizeof(T) == sizeof(std::int64_t))
        return {[](const TriggerRecord& r) -> std::int64_t { return r.*member; },
                [](TriggerRecord& r, std::int64_t value) { r.*member = value; }};
    else // 32 bits, flags and enumerations too, written as signed numbers
        return {[](const TriggerRecord& r) -> std::int64_t { return static_cast<std::int32_t>(r.*member); },
                [](TriggerRecord& r, std::int64_t value) { r.*member = static_cast<T>(ToInt32(value)); }};
}

using R = TriggerRecord;
constexpr std::array kKvtrFields{
    FieldOf<&R::flags>(),         FieldOf<&R::source>(),           FieldOf<&R::levelUv>(),
    FieldOf<&R::bufferLength>(),  FieldOf<&R::sampleRate>(),       FieldOf<&R::positionPs>(),
    FieldOf<&R::mode>(),          FieldOf<&R::captureMode>(),      FieldOf<&R::equivalentTime>(),
    FieldOf<&R::videoMode>(),     FieldOf<&R::recordLength>(),     FieldOf<&R::delayPs>(),
    FieldOf<&R::videoLine>(),     FieldOf<&R::holdOffOn>(),        FieldOf<&R::holdOffTicks>(),
    FieldOf<&R::type>(),          FieldOf<&R::widthCondition>(),   FieldOf<&R::qualifierPs>(),
    FieldOf<&R::runtCondition>(), FieldOf<&R::patternCondition>(), FieldOf<&R::stateCondition>(),
    FieldOf<&R::timeoutLevel>(),
};
constexpr std::size_t kSourceField = 1;
constexpr std::size_t kModeField = 6; // missing from V1.01 lines
constexpr std::size_t kV101FieldCount = 10;

std::vector<std::int64_t> KvtrValues(const TriggerRecord& record)
{
    std::vector<std::int64_t> values;
    values.reserve(std::size(kKvtrFields));
    for (const KvtrField& field : kKvtrFields)
        values.push_back(field.get(record));
    return values;
}

void AppendBlock(std::string& out, const SetupBlock& block, int channelCount)
{
    const SetupRecord& setup = block.setup;
    AppendLine(out, "SetupNumber", block.number);
    AppendLine(out, "Time", setup.Time);
    if (block.number >= kFirstKeySetupSlot)
        AppendLine(out, "FlowFunc", setup.iFlowFunc);
    AppendLine(out, "TimeDiv", setup.i64TimeDiv);
    AppendLine(out, "CurCh", setup.iCurCh);
    AppendLine(out, "Acquire", Number(setup.iTrCapture));
    AppendLine(out, "AvgSrc", setup.iAverageSrc);
    AppendLine(out, "AvgVal", setup.iAverage);
    AppendLine(out, "EnvSrc", setup.iEnvelopeSrc);
    AppendLine(out, "EnvVal", setup.iEnvelope);
    AppendLine(out, "MathMode", Number(setup.iMath));
    AppendLine(out, "MathGnd", setup.iMathGnd);
    AppendLine(out, "MathVoltDiv", setup.MathVoltDiv);
    AppendListLine(out, "Gnd", setup.iGnd, channelCount);
    AppendListLine(out, "VoltDiv", setup.iVoltDiv, channelCount);
    AppendListLine(out, "VoltThres", setup.i64VoltThres, channelCount);
    AppendListLine(out, "VoltThresB", setup.i64VoltThresB, channelCount);
    AppendListLine(out, "ChFlag", setup.iChFlag, channelCount);
    AppendListLine(out, "Probe", setup.iProbe, channelCount);
    AppendListLine(out, "BwLimt", setup.iBwLimit, channelCount); // sic: readers know this spelling
    AppendListLine(out, "uvVofs", setup.iuvVofs, channelCount);
    out += "KVTR=";
    JoinList<std::int64_t>(out, KvtrValues(setup.Kvtr));
    if (!setup.Fluke.empty())
    {
        out += "Fluke=";
        out += KeptFormOfLine(setup.Fluke);
        out += kLineEnd;
    }
    out += kBlockEnd;
    out.append(kBlockEndRule, '=');
    out += "\r\n";
}

// ---- Reading ----

bool IsZeroOrPowerOfTwo(std::int32_t value)
{
    return value == 0 || std::has_single_bit(static_cast<std::uint32_t>(value));
}

// The trigger source as stored: the channels of source A and B in bits 4-7, the slope in bits 0-1 and the unit in
// bits 16-19. Files from before source B had only bit 5 (the second channel) and bit 15 (the external input).
std::uint32_t ReadSourceWord(std::int64_t stored, int unitCount)
{
    constexpr std::uint32_t kSlopeBits = 0x3;
    constexpr std::uint32_t kInputBits = 0x30;
    constexpr std::uint32_t kOldExternalBit = 0x8000;
    constexpr std::uint32_t kUnitBits = 0xF'0000;
    constexpr int kUnitShift = 16;

    const auto word = static_cast<std::uint32_t>(stored);
    if ((word & kInputBits) != 0 && (word & kOldExternalBit) == 0)
    {
        const auto unit = static_cast<int>((word & kUnitBits) >> kUnitShift);
        return unit < unitCount ? word : word & ~kUnitBits;
    }
    std::uint32_t input = 0x10;
    if ((word & 0x20) != 0)
        input = 0x20;
    else if ((word & kOldExternalBit) != 0)
        input = 0x30;
    return (word & kSlopeBits) | input;
}

class SetupParser
{
public:
    // `current` is the instrument in force, which `take` may change between one block and the next.
    SetupParser(const Instrument& current, SetupVersion version, const SetupBlockSink& take)
        : m_current(current), m_version(version), m_channelCount(current.devices.ChannelCount()),
          m_working(CurrentSetup(current)), m_take(take)
    {
    }

    void Read(std::string_view token);
    /// Ends the last block, which the end of the file ends as well as a "//" line.
    void Finish() { EndBlock(); }

private:
    using Handler = void (SetupParser::*)(std::string_view value);
    struct Key
    {
        std::string_view name; // compared over its whole length with the start of the token
        Handler handler;
        bool list; // the handler gets the whole token
    };

    void EndBlock();
    void BeginBlock(std::string_view value);

    template <typename T, typename Take>
    void ReadList(std::string_view token, PerChannel<T>& values, Take take);
    std::vector<std::int64_t> ListValues(std::string_view token, std::size_t most) const;

    void FlowFunc(std::string_view value) { m_working.iFlowFunc = ToInt32(LeadingInt64(value)); }
    void TimeDiv(std::string_view value);
    void Time(std::string_view value) { m_working.Time = ToInt32(LeadingInt64(value)); }
    void CurCh(std::string_view value);
    void Acquire(std::string_view value);
    void AvgSrc(std::string_view value) { m_working.iAverageSrc = ChannelMask(value); }
    void AvgVal(std::string_view value);
    void EnvSrc(std::string_view value) { m_working.iEnvelopeSrc = ChannelMask(value); }
    void EnvVal(std::string_view value);
    void MathMode(std::string_view value);
    void MathGnd(std::string_view value);
    void MathVoltDiv(std::string_view value);
    void Gnd(std::string_view token);
    void VoltDiv(std::string_view token);
    void VoltThres(std::string_view token);
    void VoltThresB(std::string_view token);
    void ChFlag(std::string_view token);
    void ProbeType(std::string_view token);
    void Probe(std::string_view token);
    void BwLimit(std::string_view token);
    void UvVofs(std::string_view token);
    void Fluke(std::string_view value);
    void Kvtr(std::string_view token);

    std::int32_t ChannelMask(std::string_view value) const;

    static constexpr std::array kKeys{
        Key{"SETUPNUMBER", &SetupParser::BeginBlock, false},
        Key{"FLOWFUNC", &SetupParser::FlowFunc, false},
        Key{"TIMEDIV", &SetupParser::TimeDiv, false},
        Key{"TIME", &SetupParser::Time, false},
        Key{"CURCH", &SetupParser::CurCh, false},
        Key{"ACQUIRE", &SetupParser::Acquire, false},
        Key{"AVGSRC", &SetupParser::AvgSrc, false},
        Key{"AVGVAL", &SetupParser::AvgVal, false},
        Key{"ENVSRC", &SetupParser::EnvSrc, false},
        Key{"ENVVAL", &SetupParser::EnvVal, false},
        Key{"MATHMODE", &SetupParser::MathMode, false},
        Key{"MATHGND", &SetupParser::MathGnd, false},
        Key{"MATHVOLTDIV", &SetupParser::MathVoltDiv, false},
        Key{"GND", &SetupParser::Gnd, true},
        Key{"VOLTDIV", &SetupParser::VoltDiv, true},
        Key{"VOLTTHRESB", &SetupParser::VoltThresB, true},
        Key{"VOLTTHRES", &SetupParser::VoltThres, true},
        Key{"CHFLAG", &SetupParser::ChFlag, true},
        Key{"PROBETYPE", &SetupParser::ProbeType, true},
        Key{"PROBE", &SetupParser::Probe, true},
        Key{"BWLIM", &SetupParser::BwLimit, true}, // five characters, so that the writer's "BwLimt" is read
        Key{"UVVOFS", &SetupParser::UvVofs, true},
        Key{"FLUKE", &SetupParser::Fluke, false},
        Key{"KVTR", &SetupParser::Kvtr, true},
    };

    const Instrument& m_current;
    SetupVersion m_version;
    int m_channelCount;
    std::optional<std::int32_t> m_number; // of the block being read
    SetupRecord m_working;
    const SetupBlockSink& m_take;
};

void SetupParser::Read(std::string_view token)
{
    if (token.starts_with(kBlockEnd))
        return;
    const std::string upper = ToUpper(TrimLeft(token, " "));
    const std::string_view text = upper;
    for (const Key& key : kKeys)
    {
        if (!text.starts_with(key.name))
            continue;
        if (key.list)
            return (this->*key.handler)(text);
        const std::size_t equals = text.find('=', key.name.size());
        if (equals != std::string_view::npos)
            (this->*key.handler)(text.substr(equals + 1));
        else if (key.handler == &SetupParser::BeginBlock)
            EndBlock();
        return;
    }
}

void SetupParser::EndBlock()
{
    if (!m_number)
        return;
    FitToInstrument(m_working, m_current);
    const SetupBlock block{*m_number, m_working};
    m_number.reset();
    m_take(block);
}

void SetupParser::BeginBlock(std::string_view value)
{
    EndBlock();
    m_number = ToInt32(LeadingInt64(value));
    m_working = CurrentSetup(m_current);
    m_working.Time = static_cast<std::int32_t>(SecondsNow());
}

std::vector<std::int64_t> SetupParser::ListValues(std::string_view token, std::size_t most) const
{
    std::vector<std::int64_t> values;
    while (values.size() < most)
    {
        const std::size_t separator = token.find_first_of("=,;");
        if (separator == std::string_view::npos)
            break;
        token.remove_prefix(separator + 1);
        values.push_back(LeadingInt64(token));
    }
    return values;
}

template <typename T, typename Take>
void SetupParser::ReadList(std::string_view token, PerChannel<T>& values, Take take)
{
    const std::vector<std::int64_t> read = ListValues(token, static_cast<std::size_t>(m_channelCount));
    for (std::size_t channel = 0; channel < read.size(); ++channel)
        take(values[channel], read[channel], static_cast<int>(channel));
}

void SetupParser::TimeDiv(std::string_view value)
{
    std::int64_t timeDiv = LeadingInt64(value);
    if (m_version != SetupVersion::V103)
    {
        constexpr std::int64_t kLargest = std::numeric_limits<std::int64_t>::max() / 10;
        timeDiv = timeDiv > kLargest || timeDiv < -kLargest ? 0 : timeDiv * 10;
    }
    m_working.i64TimeDiv = IsTimeDivValid(m_current, timeDiv) ? timeDiv : m_current.timeBase.i64TimeDiv;
}

void SetupParser::CurCh(std::string_view value)
{
    const std::int64_t channel = LeadingInt64(value);
    m_working.iCurCh = channel >= 0 && channel < m_channelCount ? static_cast<std::int32_t>(channel) : 0;
}

void SetupParser::Acquire(std::string_view value)
{
    const std::int64_t mode = LeadingInt64(value);
    const bool known = mode >= Number(AcquireMode::Sample) && mode <= Number(AcquireMode::HighResolution);
    m_working.iTrCapture = known ? static_cast<AcquireMode>(mode) : AcquireMode::Equivalent;
}

std::int32_t SetupParser::ChannelMask(std::string_view value) const
{
    const std::int64_t mask = LeadingInt64(value);
    const bool fits = mask == kAllChannels || (mask >= 0 && mask < (std::int64_t{1} << m_channelCount));
    return fits ? static_cast<std::int32_t>(mask) : kAllChannels;
}

void SetupParser::AvgVal(std::string_view value)
{
    const std::int32_t count = ToInt32(LeadingInt64(value)) & 0x7E;
    m_working.iAverage = IsZeroOrPowerOfTwo(count) ? count : 16;
}

void SetupParser::EnvVal(std::string_view value)
{
    const std::int32_t stored = ToInt32(LeadingInt64(value));
    const std::int32_t count = stored & 0x7FE;
    m_working.iEnvelope = stored == kEndless ? kEndless : IsZeroOrPowerOfTwo(count) ? count : 16;
}

void SetupParser::MathMode(std::string_view value)
{
    const std::int64_t mode = LeadingInt64(value);
    const bool known = mode >= Number(MathFunction::Off) && mode <= Number(MathFunction::Integral);
    m_working.iMath = known ? static_cast<MathFunction>(mode) : MathFunction::Off;
}

void SetupParser::MathGnd(std::string_view value)
{
    const std::int64_t position = LeadingInt64(value);
    m_working.iMathGnd =
        position >= 0 && position <= kScreenUnits ? static_cast<std::int32_t>(position) : kScreenCentre;
}

void SetupParser::MathVoltDiv(std::string_view value)
{
    constexpr std::int32_t kMathVoltDivOfNegative = 16000;
    const std::int32_t voltDiv = ToInt32(LeadingInt64(value));
    // 0 would divide the math trace by zero: the value in force stays.
    if (voltDiv != 0)
        m_working.MathVoltDiv = voltDiv < 0 ? kMathVoltDivOfNegative : voltDiv;
}

void SetupParser::Gnd(std::string_view token)
{
    ReadList(token, m_working.iGnd, [this](std::int32_t& ground, std::int64_t value, int channel) {
        ground =
            value >= 0 && value <= kScreenUnits ? static_cast<std::int32_t>(value) : m_current.channels.iGnd[channel];
    });
}

void SetupParser::VoltDiv(std::string_view token)
{
    ReadList(token, m_working.iVoltDiv, [](std::int32_t& voltDiv, std::int64_t value, int) {
        const std::int32_t code = ToInt32(value);
        if (IsVoltDivValid(code))
            voltDiv = code;
        else if (IsVoltDivX8Valid(code))
            voltDiv = code / 8;
    });
}

void SetupParser::VoltThres(std::string_view token)
{
    ReadList(token, m_working.i64VoltThres, [](std::int64_t& level, std::int64_t value, int) { level = value; });
}

void SetupParser::VoltThresB(std::string_view token)
{
    ReadList(token, m_working.i64VoltThresB, [](std::int64_t& level, std::int64_t value, int) { level = value; });
}

void SetupParser::ChFlag(std::string_view token)
{
    ReadList(token, m_working.iChFlag, [](std::int32_t& flag, std::int64_t value, int) { flag = ToInt32(value); });
}

void SetupParser::ProbeType(std::string_view token)
{
    ReadList(token, m_working.iProbeType,
             [](kiv::ProbeType& type, std::int64_t value, int) { type = static_cast<kiv::ProbeType>(ToInt32(value)); });
}

void SetupParser::Probe(std::string_view token)
{
    ReadList(token, m_working.iProbe, [](std::int32_t& factor, std::int64_t value, int) { factor = ToInt32(value); });
}

void SetupParser::BwLimit(std::string_view token)
{
    ReadList(token, m_working.iBwLimit, [](std::int32_t& limit, std::int64_t value, int) { limit = ToInt32(value); });
}

void SetupParser::UvVofs(std::string_view token)
{
    ReadList(token, m_working.iuvVofs, [](std::int32_t& offset, std::int64_t value, int) { offset = ToInt32(value); });
}

void SetupParser::Fluke(std::string_view value)
{
    m_working.Fluke = SentFormOfLine(value);
}

void SetupParser::Kvtr(std::string_view token)
{
    TriggerRecord& record = m_working.Kvtr;
    const bool v101 = m_version == SetupVersion::V101;
    const std::vector<std::int64_t> values = ListValues(token, v101 ? kV101FieldCount : kKvtrFields.size());
    for (std::size_t at = 0; at < values.size(); ++at)
    {
        const std::size_t field = v101 && at >= kModeField ? at + 1 : at;
        if (field == kSourceField)
            record.source = ReadSourceWord(values[at], m_current.devices.m_iDevCount);
        else
            kKvtrFields[field].set(record, values[at]);
    }
    if (m_version == SetupVersion::V101)
    {
        // These files knew none of the fields from the delayed trigger on.
        constexpr std::int64_t kOldQualifierPs = 8000;
        record.delayPs = 0;
        record.videoLine = 0;
        record.filter = TriggerFilter::None;
        record.holdOffOn = 0;
        record.holdOffTicks = 1;
        record.type = TriggerType::Edge;
        record.widthCondition = 0;
        record.qualifierPs = kOldQualifierPs;
        record.runtCondition = 0;
        record.patternCondition = 0;
        record.stateCondition = 0;
        record.timeoutLevel = TimeoutLevel::High;
    }
}

std::optional<SetupVersion> VersionOf(std::string_view header)
{
    if (header == kHeaderV103)
        return SetupVersion::V103;
    if (header == kHeaderV102)
        return SetupVersion::V102;
    if (header == kHeaderV101)
        return SetupVersion::V101;
    return std::nullopt;
}

} // namespace

void JoinIntList(std::string& out, std::span<const std::int32_t> values)
{
    JoinList(out, values);
}

void JoinInt64List(std::string& out, std::span<const std::int64_t> values)
{
    JoinList(out, values);
}

std::string WriteSetupText(std::span<const SetupBlock> blocks, int channelCount)
{
    std::string out(kHeaderV103);
    out += kLineEnd;
    for (const SetupBlock& block : blocks)
        AppendBlock(out, block, channelCount);
    return out;
}

bool ReadSetupText(std::string_view text, const Instrument& current, const SetupBlockSink& take)
{
    constexpr std::string_view kSeparators = ";\r\n";
    if (text.find('\0') != std::string_view::npos)
        return false;
    const std::size_t headerEnd = text.find(';');
    const std::optional<SetupVersion> version =
        VersionOf(text.substr(0, headerEnd == std::string_view::npos ? text.size() : headerEnd));
    if (!version || headerEnd == std::string_view::npos)
        return false;

    // A file that ends inside a line was cut short: its last value may be cut too. It is refused before any of its
    // blocks is handed over, since those may be applied at once.
    std::string_view rest = text.substr(headerEnd + 1);
    const std::size_t lastSeparator = rest.find_last_of(kSeparators);
    const std::string_view tail = lastSeparator == std::string_view::npos ? rest : rest.substr(lastSeparator + 1);
    if (!tail.starts_with(kBlockEnd) && !Trim(tail).empty())
        return false;

    SetupParser parser(current, *version, take);
    while (!rest.empty())
    {
        const std::size_t end = rest.find_first_of(kSeparators);
        const std::string_view token = rest.substr(0, end);
        if (!token.empty())
            parser.Read(token);
        if (end == std::string_view::npos)
            break;
        rest.remove_prefix(end + 1);
    }
    parser.Finish();
    return true;
}

} // namespace kiv
