// The Save/Recall dialog's list of waveform files: owner-drawn, in the order of their time and channel.
#pragma once

#include "win/window_ref.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kiv
{

/// Keeps the entries' texts itself; the control only shows them. The dialog hands it the owner-draw messages.
class WoListBox
{
public:
    void Attach(win::WindowRef control) { m_control = control; }

    void Clear();
    /// Puts the text where it belongs in the order and returns its index.
    int AddString(std::string_view text);
    void Remove(int item);
    [[nodiscard]] const std::string& GetItemText(int item) const { return m_texts[static_cast<std::size_t>(item)]; }
    [[nodiscard]] int Count() const { return static_cast<int>(m_texts.size()); }

    [[nodiscard]] bool IsSelected(int item) const;
    void Select(int item) const;
    /// The selected item when exactly one is.
    [[nodiscard]] std::optional<int> SingleSelection() const;

    /// Negative when `a` comes first.
    [[nodiscard]] static int CompareItem(std::string_view a, std::string_view b);
    /// WM_DRAWITEM: a name of another form than QuickSave's leaves its row blank.
    void DrawItem(const DRAWITEMSTRUCT& item) const;
    /// WM_MEASUREITEM, which comes while the list is being created: the height of a line in the dialog's font.
    static void MeasureItem(win::WindowRef dialog, MEASUREITEMSTRUCT& item);

private:
    win::WindowRef m_control;
    std::vector<std::string> m_texts; ///< in the order of the list
};

} // namespace kiv
