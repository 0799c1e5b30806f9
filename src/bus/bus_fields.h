// The kinds of field that the decode pages and the bus-trigger dialogs are made of. Each works on a control of the
// dialog given, so one description serves every page that has such a field.
#pragma once

#include "win/controls.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kiv
{

/// The data formats of the decoded values, in the order of DataFormat.
inline constexpr std::array<std::string_view, 4> kDataFormatNames = {"HEX", "DEC", "BIN", "ASC"};

/// "CH1" up to the last channel of the stacked units.
void FillSourceList(win::ComboBox list, int channelCount);
/// "1%" up to the last of the bit-time tolerances that the ARINC 429 and MIL-STD-1553 decoders offer.
void FillToleranceList(win::ComboBox list);
/// Selects the entry, or none for an index that the list lacks.
void SelectIndex(win::ComboBox list, std::int64_t index);
void EnableItems(win::WindowRef dialog, std::span<const int> ids, bool enabled);

/// A slider in whole millivolts beside a text that shows the voltage. What the slider shows is what is stored, so
/// a position that the program sets is stored as soon as it is set.
class ThresholdSlider
{
public:
    constexpr ThresholdSlider(int sliderId, int textId, int lowestMv, int highestMv)
        : m_sliderId(sliderId), m_textId(textId), m_lowestMv(lowestMv), m_highestMv(highestMv)
    {
    }

    void SetUp(win::WindowRef dialog) const;
    /// Moves the slider as near the threshold as it goes and gives the threshold that it then stands for.
    std::int64_t Show(win::WindowRef dialog, std::int64_t thresholdUv) const;
    /// The threshold at the slider's position, after the user moved it.
    std::int64_t Read(win::WindowRef dialog) const;
    bool Is(win::WindowRef control) const { return control.Id() == m_sliderId; }

private:
    void ShowText(win::WindowRef dialog, std::int64_t thresholdUv) const;

    int m_sliderId;
    int m_textId;
    int m_lowestMv;
    int m_highestMv;
};

/// An editable list of bit rates: an entry gives its own rate, a typed text is read as RateText writes.
class RateCombo
{
public:
    enum class Style
    {
        Scaled,      ///< 9.6K
        ScaledFine,  ///< 9.6K, and millions to two places: 2.50M
        Plain,       ///< 9600
        PlainOrAuto, ///< 9600, and "Auto" for 0
    };

    constexpr RateCombo(int id, std::span<const std::int32_t> rates, Style style)
        : m_id(id), m_rates(rates), m_style(style)
    {
    }

    void Fill(win::WindowRef dialog) const;
    /// Selects the rate's entry, or writes the rate into the edit field.
    void Show(win::WindowRef dialog, std::int32_t bitsPerSecond) const;
    /// At a change of the selection: the rate of the entry chosen, which the edit field does not show yet.
    std::int32_t Chosen(win::WindowRef dialog) const;
    /// The rate that the edit field shows.
    std::int32_t Typed(win::WindowRef dialog) const;

private:
    std::string TextOf(std::int32_t bitsPerSecond) const;

    int m_id;
    std::span<const std::int32_t> m_rates;
    Style m_style;
};

/// Radio buttons of which one is ticked; their index is the field's value.
class RadioGroup
{
public:
    constexpr RadioGroup(std::span<const int> ids) : m_ids(ids) {}

    /// An index that the group lacks ticks none.
    void Check(win::WindowRef dialog, std::int64_t index) const;
    /// -1 when none is ticked.
    int Checked(win::WindowRef dialog) const;
    /// After a click on a button of the group, ticks only that one, also where others are greyed. False for the
    /// buttons of other groups.
    bool OnClicked(win::WindowRef dialog, int id) const;

private:
    std::span<const int> m_ids;
};

/// Three lines in an owner-drawn control that read as a plus-minus sign, whatever the font.
void DrawPlusMinus(const DRAWITEMSTRUCT& item);

} // namespace kiv
