// The vocabulary in which the pages say what their cells show.
#pragma once

#include "instrument/panel_picture.h"
#include "instrument/panel_state.h"
#include "instrument/text_ids.h"

#include <cstdint>
#include <ranges>
#include <string>
#include <variant>

namespace kiv
{

/// A text of the string table, looked up in the language in force when it is used, or one that is the same in all.
class Wording
{
public:
    Wording() = default;
    Wording(TextId id) : m_text(id) {}
    Wording(std::string text) : m_text(std::move(text)) {}
    Wording(const char* text) : m_text(std::string(text)) {}

    std::string Text() const;

private:
    std::variant<std::string, TextId> m_text;
};

inline constexpr const char* kInfinity = "|";

/// "CH1" for channel 0.
std::string ChannelName(int channel);

/// "1.50 V".
std::string VoltageText(std::int64_t microvolts);
/// "1.234 us", down to the nanosecond.
std::string TimeText(std::int64_t picoseconds);

inline TextId OnOrOff(bool on)
{
    return on ? TextId::On : TextId::Off;
}

/// The entry of a list that a setting stands for; an empty one for a setting outside the list.
template <typename List, typename Setting>
auto EntryAt(const List& list, Setting setting)
{
    constexpr bool kHoldsPictures = std::is_same_v<std::ranges::range_value_t<List>, PanelPicture>;
    using Entry = std::conditional_t<kHoldsPictures, PanelPicture, Wording>;
    const auto index = static_cast<std::size_t>(setting);
    return index < std::size(list) ? Entry(list[index]) : Entry();
}

PanelCell Plain(const Wording& text);
PanelCell Box(const Wording& text);
/// A box that is greyed unless `active`.
PanelCell BoxIf(bool active, const Wording& text);
/// A box whose item roll mode locks out.
PanelCell BoxUnlessRolling(const Wording& text);
PanelCell Picture(PanelPicture picture);

/// The cell with further PANEL_ bits.
inline PanelCell operator|(PanelCell cell, std::uint32_t stateBits)
{
    cell.state |= stateBits;
    return cell;
}

} // namespace kiv
