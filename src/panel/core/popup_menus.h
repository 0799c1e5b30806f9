// The pop-up menus that the main window opens on behalf of the pages, and bringing the cursors back onto the screen.
#pragma once

#include "instrument/instrument.h"
#include "instrument/shell.h"

#include <string>
#include <vector>

namespace kiv
{

struct MenuEntry
{
    int command;
    std::string text;
    bool greyed = false;

    bool operator==(const MenuEntry&) const = default;
};

/// UM_MEASURE_MENU's wParam: the measurement types, or the entries of the first or the second list.
enum class MeasureMenu
{
    Types,
    FirstList,
    SecondList,
};

/// Empty for a list without entries.
std::vector<MenuEntry> MeasureMenuEntries(const Instrument& instrument, MeasureMenu menu);

/// The texts first..last of the string table, each greyed where its bit of `greyedMask` is set.
std::vector<MenuEntry> RangeMenuEntries(std::uint32_t greyedMask, int first, int last);

/// Puts a cursor that has left the screen back onto it; a reference view moves the reference's own cursors.
void BringCursorsIntoView(Instrument& instrument, Shell& shell);

} // namespace kiv
