// The pop-up lists through which the pages ask for a choice.
#pragma once

#include "panel/core/pages/cells.h"
#include "panel/core/pages/page.h"

#include <span>
#include <vector>

namespace kiv
{

using Wordings = std::vector<Wording>;

/// `count` texts with consecutive ids.
Wordings TextsFrom(TextId first, int count);
/// The names of all the instrument's channels.
Wordings ChannelNames(const Instrument& instrument);
/// "2", "4", "8" and so on up to `last`.
Wordings PowersOfTwo(int last);

// Each list opens left of the label of the item at place 0..9 and is as wide as that.
TrigSelParams TextList(const Instrument& instrument, int place, const Wordings& entries);
TrigSelParams TallPictureList(const Instrument& instrument, int place, std::span<const PanelPicture> entries);
TrigSelParams ShortPictureList(const Instrument& instrument, int place, std::span<const PanelPicture> entries);

/// The entry that the caller has given or, without one, that the user picks. Empty when the list is cancelled or has
/// no such entry.
Choice Choose(const PanelContext& panel, const TrigSelParams& list, Choice given = kAskUser);

inline Choice ChooseText(const PanelContext& panel, int place, const Wordings& entries, Choice given = kAskUser)
{
    return Choose(panel, TextList(panel.instrument, place, entries), given);
}

/// Stores a choice, if there is one, in a setting whose values are numbered as its list is.
template <typename Setting>
bool Store(Setting& setting, Choice choice)
{
    if (choice)
        setting = static_cast<Setting>(*choice);
    return choice.has_value();
}

} // namespace kiv
