// The two measurement lists and the readout texts that go with them.
#pragma once

#include "instrument/sync.h"

#include <array>
#include <cstdint>
#include <string>

namespace kiv
{

// A measurement type is known by the id of its name.
inline constexpr int kFirstMeasureId = 2500;
inline constexpr int kLastMeasureId = 2525;
inline constexpr int kMeasureListSize = 8;

// One entry of a measurement list, in its stored form.
struct MeasListEntry
{
    static constexpr std::uint32_t kReferenceBit = 1U << 28;

    static constexpr MeasListEntry OfChannel(int id, int channel)
    {
        return {static_cast<std::uint32_t>(channel << 16 | id)};
    }
    static constexpr MeasListEntry OfReference(int id, int slot) { return {OfChannel(id, slot).word | kReferenceBit}; }

    constexpr bool IsEmpty() const { return Id() == 0; }
    constexpr int Id() const { return static_cast<int>(word & 0xFFFF); }
    constexpr int Source() const { return static_cast<int>(word >> 16 & 0xFFF); } // channel or slot, from 0
    constexpr bool IsReference() const { return (word & kReferenceBit) != 0; }

    constexpr bool operator==(const MeasListEntry&) const = default;

    std::uint32_t word = 0;
};

using MeasList = std::array<MeasListEntry, kMeasureListSize>;

struct ReadoutTexts
{
    std::array<std::string, kMeasureListSize> m_strMeasure;    // values of iMeasure
    std::array<std::string, kMeasureListSize> m_strMeasureTag; // values of iMeasureTag
    std::string m_strFftText;
    std::string m_strMathText;
};

struct MeasureState
{
    // UM_COMMIT_MEASURE_TEXT: the texts change at a pace that can be read, not with every frame.
    void CommitTexts() { shown = computed.Get(); }

    MeasList iMeasure{};                         // on the MEASURE page
    MeasList iMeasureTag{};                      // on the screen
    std::int32_t iMeasureFunc = kFirstMeasureId; // the type last chosen
    std::int32_t iMeasureMethod = 1;             // only stored

    Guarded<ReadoutTexts> computed; // any thread
    ReadoutTexts shown;             // user-interface thread
};

} // namespace kiv
