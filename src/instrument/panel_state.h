// The side panel as data: the page shown and its twenty cells. The panel fills them and the display draws them, both
// on the user-interface thread.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace kiv
{

enum class PanelPage : std::int32_t
{
    Trigger,
    Display,
    Cursor,
    Measure,
    Utility,
    SaveRecall,
    Acquire,
    Demo,
};

inline constexpr int kPanelItemCount = 10;
inline constexpr int kPanelCellCount = 2 * kPanelItemCount;

// Bits of a cell's state. Those that concern the whole item count when set in either of its cells.
inline constexpr std::uint32_t PANEL_BOX = 0x1;             // drawn as a value box
inline constexpr std::uint32_t PANEL_LOGGER_OFF = 0x2;      // unavailable while the logger runs
inline constexpr std::uint32_t PANEL_PICTURE = 0x4;         // shows its picture; a label's covers the value too
inline constexpr std::uint32_t PANEL_WIDE = 0x8;            // the text comes from the string table
inline constexpr std::uint32_t PANEL_PICTURE_SINGLE = 0x10; // the value is still drawn over the label's picture
inline constexpr std::uint32_t PANEL_INACTIVE = 0x100;      // drawn as a greyed box
inline constexpr std::uint32_t PANEL_WHEEL = 0x8000;        // adjustable with the wheel
inline constexpr std::uint32_t PANEL_ROLL_OFF = 0x800000;   // unavailable in roll mode

struct PanelCell
{
    std::string text; // "|" stands for the infinity sign
    std::uint32_t state = 0;
    int picture = 0; // PNG resource id, with PANEL_PICTURE

    bool operator==(const PanelCell&) const = default;
};

struct PanelItem
{
    PanelCell label;
    PanelCell value;

    bool Has(std::uint32_t stateBit) const { return ((label.state | value.state) & stateBit) != 0; }
    bool operator==(const PanelItem&) const = default;
};

// What the SAVE/RECALL page does with a setup slot.
enum class SetupType : std::int32_t
{
    Save,
    Recall,
    Delete,
};

struct PanelState
{
    // Cell 2i is the label of item i, cell 2i + 1 its value.
    const PanelCell& Cell(int cell) const { return cell % 2 == 0 ? items[cell / 2].label : items[cell / 2].value; }

    PanelPage iFlowFunc = PanelPage::Trigger;
    std::int32_t iFuncDspStart = 0; // first item of the DISPLAY sub-page: 0, 10 or 20
    std::int32_t iFuncUtlStart = 0; // first item of the UTILITY sub-page: 0 or 10
    SetupType iSetupType = SetupType::Save;

    std::string m_strPanelTitle;
    std::array<PanelItem, kPanelItemCount> items;
};

} // namespace kiv
