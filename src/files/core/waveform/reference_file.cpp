#include "files/core/waveform/reference_file.h"

#include "base/arithmetic.h"
#include "base/file.h"
#include "base/parse.h"
#include "base/text.h"
#include "instrument/instrument.h"

#include <array>
#include <fstream>
#include <mutex>
#include <new>

namespace kiv
{
namespace
{

constexpr std::size_t kLongestHeader = 65'536;
constexpr std::size_t kChunkBytes = 1 << 16;
constexpr std::int64_t kSpareValues = 1024;
// Twice the longest record, for a channel that had both converters of its unit.
constexpr std::int64_t kMostValues = 2 * std::int64_t{TriggerRecord::kMaxRecordLength};
// How many more values than its text could hold a file may claim; the rest of the range reads as zero.
constexpr std::int64_t kMostMissingValues = 1'000'000;

constexpr std::array<std::string_view, 3> kHeaders{
    "Zorva Technology Inc. KIVW V1.00", "Zorva Technology Inc. KIVW V1.01", "Zorva Technology Inc. KIVW V1.02"};
constexpr std::string_view kTimeDivInTenthsHeader = kHeaders[1];

struct UnitFactor
{
    std::string_view unit;
    std::int64_t factor;
};

// To picoseconds and microvolts; any other unit counts as those.
constexpr std::array<UnitFactor, 4> kTimeUnits{
    {{"ns", 1'000}, {"us", 1'000'000}, {"ms", 1'000'000'000}, {"s", 1'000'000'000'000}}};
constexpr std::array<UnitFactor, 2> kVoltUnits{{{"mv", 1'000}, {"v", 1'000'000}}};

std::int64_t FactorOf(std::span<const UnitFactor> units, std::string_view unit)
{
    const auto found =
        std::ranges::find_if(units, [&](const UnitFactor& u) { return EqualsNoCase(u.unit, Trim(unit)); });
    return found == units.end() ? 1 : found->factor;
}

std::int32_t Int32(std::string_view text)
{
    return SaturateCast<std::int32_t>(LeadingInt64(text));
}

// What the key lines say; the data are read afterwards.
struct WaveTextHeader
{
    RefSlot slot;
    std::int64_t timeFactor = 1;
    std::int64_t voltFactor = 1;
    std::optional<std::size_t> dataOffset; // in the file, just behind "Data="
};

// The keys in the order in which they are tried, each against the start of a token.
struct KeyReader
{
    std::string_view key;
    void (*read)(WaveTextHeader& header, std::string_view value, std::int64_t timeDivFactor);
};

constexpr std::array kKeyReaders{
    KeyReader{"Channel=", [](WaveTextHeader& h, std::string_view v, std::int64_t) { h.slot.Channel = Int32(v); }},
    KeyReader{"Time=", [](WaveTextHeader& h, std::string_view v, std::int64_t) { h.slot.Time = Int32(v); }},
    KeyReader{"TimeUnit=",
              [](WaveTextHeader& h, std::string_view v, std::int64_t) { h.timeFactor = FactorOf(kTimeUnits, v); }},
    KeyReader{"VoltUnit=",
              [](WaveTextHeader& h, std::string_view v, std::int64_t) { h.voltFactor = FactorOf(kVoltUnits, v); }},
    KeyReader{"Start=", [](WaveTextHeader& h, std::string_view v, std::int64_t) { h.slot.Start = LeadingInt64(v); }},
    KeyReader{"End=", [](WaveTextHeader& h, std::string_view v, std::int64_t) { h.slot.End = LeadingInt64(v); }},
    KeyReader{"Period=", [](WaveTextHeader& h, std::string_view v, std::int64_t) { h.slot.Period = LeadingInt64(v); }},
    KeyReader{"Ground=", [](WaveTextHeader& h, std::string_view v, std::int64_t) { h.slot.Ground = Int32(v); }},
    KeyReader{"TimeDiv=",
              [](WaveTextHeader& h, std::string_view v, std::int64_t factor) {
                  h.slot.FileTimeDiv = h.slot.TimeDiv = SaturatingMul(LeadingInt64(v), factor);
              }},
    KeyReader{"VoltDiv=", [](WaveTextHeader& h, std::string_view v,
                             std::int64_t) { h.slot.FileVoltDiv = h.slot.VoltDiv = Int32(v); }},
    KeyReader{"PhaseOfs=", [](WaveTextHeader& h, std::string_view v, std::int64_t) { h.slot.PhaseOfs = Int32(v); }},
    KeyReader{"TrigOfs=",
              [](WaveTextHeader& h, std::string_view v, std::int64_t) { h.slot.TrigOfs = LeadingInt64(v); }},
    KeyReader{"TrigPos=",
              [](WaveTextHeader& h, std::string_view v, std::int64_t) { h.slot.TrigPos = LeadingInt64(v); }},
    KeyReader{"Vamp=", [](WaveTextHeader& h, std::string_view v, std::int64_t) { h.slot.Vamp = Int32(v); }},
    KeyReader{"Vhigh=", [](WaveTextHeader& h, std::string_view v, std::int64_t) { h.slot.Vhigh = Int32(v); }},
    KeyReader{"Vlow=", [](WaveTextHeader& h, std::string_view v, std::int64_t) { h.slot.Vlow = Int32(v); }},
};
constexpr std::string_view kDataKey = "Data=";

bool ReadKeys(std::string_view text, WaveTextHeader& header)
{
    const std::size_t headerEnd = text.find(';');
    const std::string_view first = text.substr(0, headerEnd);
    const auto known = std::ranges::find_if(kHeaders, [&](std::string_view h) { return first.starts_with(h); });
    if (headerEnd == std::string_view::npos || known == kHeaders.end())
        return false;
    const std::int64_t timeDivFactor = *known == kTimeDivInTenthsHeader ? 10 : 1;

    std::size_t at = headerEnd + 1;
    while (at < text.size())
    {
        const std::size_t end = std::min(text.find_first_of(" \t;\r\n", at), text.size());
        const std::string_view token = text.substr(at, end - at);
        if (token.starts_with(kDataKey))
            header.dataOffset = at + kDataKey.size();
        at = end + 1;
        const auto reader =
            std::ranges::find_if(kKeyReaders, [&](const KeyReader& r) { return token.starts_with(r.key); });
        if (reader != kKeyReaders.end())
            reader->read(header, token.substr(reader->key.size()), timeDivFactor);
    }
    return true;
}

// Brings times and voltages in other units to picoseconds and microvolts.
void ApplyUnits(WaveTextHeader& header)
{
    RefSlot& slot = header.slot;
    for (std::int64_t* time : {&slot.Start, &slot.End, &slot.Period, &slot.TrigOfs, &slot.TrigPos})
        *time = SaturatingMul(*time, header.timeFactor);
    for (std::int64_t* voltage : {&slot.Vamp, &slot.Vhigh, &slot.Vlow})
        *voltage = SaturatingMul(*voltage, header.voltFactor);
}

bool CanBeDrawn(const RefSlot& slot)
{
    // A span beyond what picoseconds can count is no frame that was ever captured.
    std::int64_t span = 0;
    if (slot.Period <= 0 || slot.TimeDiv <= 0 || slot.VoltDiv <= 0 || slot.End <= slot.Start ||
        __builtin_sub_overflow(slot.End, slot.Start, &span))
        return false;
    const std::int64_t count = span / slot.Period;
    return count >= 1 && count <= kMostValues;
}

// The comma-separated values from the stream's position up to the ";" that ends them.
void ReadValues(std::istream& file, std::vector<std::int64_t>& values, std::int64_t most, std::int64_t factor)
{
    std::int64_t stored = 0;
    std::string token;
    std::array<char, kChunkBytes> chunk{};
    bool ended = false;
    const auto store = [&] {
        if (stored < most)
            values[static_cast<std::size_t>(stored++)] = SaturatingMul(LeadingInt64(token), factor);
        token.clear();
    };
    while (!ended && stored < most && file)
    {
        file.read(chunk.data(), chunk.size());
        const std::string_view read(chunk.data(), static_cast<std::size_t>(file.gcount()));
        for (const char c : read)
        {
            if (c == ',' || c == ';')
            {
                store();
                ended = c == ';';
                if (ended)
                    break;
            }
            else if (token.size() < 64)
                token += c;
        }
    }
    if (!ended && !Trim(token).empty())
        store();
}

} // namespace

std::optional<RefSlot> ReadWaveText(std::istream& file, const RefSlot& previous)
{
    std::string text(kLongestHeader, '\0');
    file.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(file.gcount()));

    WaveTextHeader header;
    RefSlot& slot = header.slot;
    slot.Channel = previous.Channel;
    slot.Time = previous.Time;
    slot.Ground = previous.Ground;
    slot.FileTimeDiv = previous.FileTimeDiv;
    slot.TimeDiv = previous.TimeDiv;
    slot.FileVoltDiv = previous.FileVoltDiv;
    slot.VoltDiv = previous.VoltDiv;
    slot.Start = previous.Start;
    slot.End = previous.End;
    slot.Period = previous.Period;
    if (!ReadKeys(text, header) || !header.dataOffset)
        return std::nullopt;
    ApplyUnits(header);
    if (!CanBeDrawn(slot))
        return std::nullopt;

    // Each value takes at least a digit and a comma.
    file.clear();
    file.seekg(0, std::ios::end);
    const std::int64_t dataBytes = std::max<std::int64_t>(static_cast<std::int64_t>(file.tellg()), 0) -
                                   static_cast<std::int64_t>(*header.dataOffset);
    const std::int64_t count = SaturatingSub(slot.End, slot.Start) / slot.Period;
    if (count > dataBytes / 2 + 1 + kMostMissingValues)
        return std::nullopt;
    try
    {
        slot.Data.assign(static_cast<std::size_t>(count + kSpareValues), 0);
    }
    catch (const std::bad_alloc&)
    {
        return std::nullopt;
    }
    file.clear();
    file.seekg(static_cast<std::streamoff>(*header.dataOffset));
    ReadValues(file, slot.Data, count + kSpareValues, header.voltFactor);
    slot.End -= slot.Period;
    return std::move(slot);
}

ReferenceLoadResult LoadReferenceFile(const FileLinks& links, int slot, const std::filesystem::path& path)
{
    if (slot < 0 || slot >= kRefSlotCount)
        return ReferenceLoadResult::Refused;
    if (!PathExists(path))
        return ReferenceLoadResult::Missing;
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return ReferenceLoadResult::Refused;

    Instrument& instrument = links.instrument;
    References& references = instrument.references;
    RefSlot previous;
    {
        // Pass/fail may be reading the values: they stay where they are while the rest is copied.
        const std::scoped_lock drawing(instrument.m_hDrawSem);
        RefSlot& current = references.slots[slot];
        std::vector<std::int64_t> values = std::move(current.Data);
        previous = current;
        current.Data = std::move(values);
    }
    std::optional<RefSlot> read = ReadWaveText(file, previous);
    if (!read)
        return ReferenceLoadResult::Refused;
    {
        const std::scoped_lock drawing(instrument.m_hDrawSem);
        references.slots[slot] = std::move(*read);
        for (RefState& state : references.m_iRefState)
        {
            if (state == RefState::Selected)
                state = RefState::Shown;
        }
        references.m_iRefState[slot] = RefState::Selected;
    }
    links.analysis.MeasureRef(slot);
    return ReferenceLoadResult::Loaded;
}

void ClearReference(Instrument& instrument, int slot)
{
    if (slot < 0 || slot >= kRefSlotCount)
        return;
    const std::scoped_lock drawing(instrument.m_hDrawSem);
    RefSlot& reference = instrument.references.slots[slot];
    reference.Data = {};
    reference.Time = -1;
    instrument.references.m_iRefState[slot] = RefState::Empty;
}

} // namespace kiv
