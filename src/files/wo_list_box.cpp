#include "files/wo_list_box.h"

#include "files/core/waveform/save_recall.h"
#include "win/convert.h"
#include "win/gdi.h"

#include <algorithm>

namespace kiv
{

void WoListBox::Clear()
{
    m_control.Send(LB_RESETCONTENT);
    m_texts.clear();
}

int WoListBox::AddString(std::string_view text)
{
    const auto after =
        std::ranges::find_if(m_texts, [&](const std::string& listed) { return CompareItem(text, listed) < 0; });
    const auto item = static_cast<int>(after - m_texts.begin());
    m_texts.insert(after, std::string(text));
    m_control.Send(LB_INSERTSTRING, item, win::ToWide(text).c_str());
    return item;
}

void WoListBox::Remove(int item)
{
    m_control.Send(LB_DELETESTRING, item);
    m_texts.erase(m_texts.begin() + item);
}

bool WoListBox::IsSelected(int item) const
{
    return m_control.Send(LB_GETSEL, item) > 0;
}

void WoListBox::Select(int item) const
{
    m_control.Send(LB_SETSEL, TRUE, item);
}

std::optional<int> WoListBox::SingleSelection() const
{
    if (m_control.Send(LB_GETSELCOUNT) != 1)
        return std::nullopt;
    int item = -1;
    m_control.Send(LB_GETSELITEMS, 1, &item);
    return item >= 0 && item < Count() ? std::optional(item) : std::nullopt;
}

int WoListBox::CompareItem(std::string_view a, std::string_view b)
{
    return CompareQuickSaveNames(a, b);
}

void WoListBox::DrawItem(const DRAWITEMSTRUCT& item) const
{
    const win::Dc dc(item.hDC);
    const Rect area = win::FromNative(item.rcItem);
    const bool selected = (item.itemState & ODS_SELECTED) != 0;
    dc.Fill(area, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    const auto index = static_cast<int>(item.itemID);
    if (index >= 0 && index < Count() && IsQuickSaveName(GetItemText(index)))
    {
        dc.UseTextColour(GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
        dc.Text(area.Inflated(-2, 0), GetItemText(index), DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX);
    }
    if ((item.itemState & ODS_FOCUS) != 0)
        dc.Frame(area, GetSysColor(COLOR_HIGHLIGHT));
}

void WoListBox::MeasureItem(win::WindowRef dialog, MEASUREITEMSTRUCT& item)
{
    const win::ClientDc dc(dialog);
    const win::Selected font(dc, dialog.GetFont());
    item.itemHeight = static_cast<UINT>(dc.TextSize("ABCabc").cy + 2);
}

} // namespace kiv
