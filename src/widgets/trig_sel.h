// The pop-up list with which the side panel asks for a choice among texts or pictures.
#pragma once

#include "widgets/bitmap_resource.h"
#include "widgets/core/trig_sel_params.h"
#include "win/dialog.h"

#include <optional>
#include <vector>

namespace kiv
{

/// The normal font, then ever narrower ones for texts that are too wide.
using TrigSelFonts = std::span<const win::Font>;

/// It holds the pointer while it is open: a click on a row chooses it, a click elsewhere or Escape cancels.
class TrigSel : private win::Dialog
{
public:
    /// The anchor is in screen coordinates.
    TrigSel(TrigSelParams params, TrigSelFonts fonts);

    /// The index of the chosen entry among all the entries; empty when the list is cancelled.
    std::optional<int> Run(win::WindowRef owner);

private:
    void OnInitDialog() override;
    void OnOK() override {}
    void OnTimer(UINT_PTR id) override;
    bool OnPaint() override;
    win::Reply OnMessage(const win::Message& message) override;

    int ListWidth() const;
    void DrawRow(const win::Dc& dc, int row) const;
    void DrawLabel(const win::Dc& dc, std::string_view text, const Rect& area) const;

    void Hover(Point point);
    void OnClick(Point point);
    std::optional<int> ChooseInNextLevel(int row);

    TrigSelParams m_params;
    TrigSelFonts m_fonts;
    std::vector<CGdiPlusBitmapResource> m_pictures;
    int m_hoverRow = 0;
    std::optional<int> m_choice;
};

} // namespace kiv
