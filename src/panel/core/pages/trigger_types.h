// The 21 trigger types, each with its name, its sources and the two items of the TRIGGER page that are its own.
#pragma once

#include "panel/core/pages/cells.h"
#include "panel/core/pages/page.h"

namespace kiv
{

/// Where choosing a type puts the sources.
enum class SourceFitting
{
    Keep,
    FirstChannel,       ///< source A goes to the unit's first channel
    FirstUnlessChannel, ///< likewise, but only from the external input
    BothChannels,       ///< the two sources take the unit's two channels
};

/// The accessors of a type whose sources can be inverted; the index is 0 for source A and 1 for source B.
struct SourceInversion
{
    bool (TriggerRecord::*get)(int) const = nullptr;
    void (TriggerRecord::*set)(int, bool) = nullptr;

    explicit operator bool() const { return get != nullptr; }
};

struct TriggerSources
{
    Wording labelA = TextId::Source;
    std::optional<Wording> labelB{}; ///< empty: there is no source B
    SourceFitting fitting = SourceFitting::Keep;
    bool distinct = false;       ///< the two never share an input
    bool showsExternal = true;   ///< otherwise the external input reads as the unit's first channel
    SourceInversion inversion{}; ///< such a type takes only the first unit's inputs
};

/// Either may be missing.
struct TypeItem
{
    ShowItem show = nullptr;
    ItemAction press = nullptr;
};

struct TriggerTypeDescription
{
    Wording name;
    TriggerSources sources{};
    TypeItem condition{};
    TypeItem parameter{};

    std::optional<Wording> listName{}; ///< where the list of types has another than `name`
    const char* busLabel = nullptr;    ///< on the item that opens a bus trigger's dialog
};

/// In the order of TriggerType.
std::span<const TriggerTypeDescription> TriggerTypes();

/// That of the type in force; one without name, condition and parameter for an unknown type.
const TriggerTypeDescription& TriggerTypeOf(const Instrument& instrument);

} // namespace kiv
