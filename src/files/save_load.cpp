#include "files/save_load.h"

#include "files/save_load_ids.h"
#include "instrument/instrument.h"
#include "win/convert.h"
#include "win/gdi.h"

#include <algorithm>

namespace kiv
{
namespace
{

constexpr std::array kLoadButtons{IDC_LOAD_REF1, IDC_LOAD_REF2, IDC_LOAD_REF3, IDC_LOAD_REF4};
constexpr std::array kSlotButtons{IDC_CLEAR_REF1, IDC_CLEAR_REF2, IDC_CLEAR_REF3, IDC_CLEAR_REF4};
constexpr int kPictureMargin = 3; // pixels between a button's edge and its picture

int ChannelPictureOf(int channel)
{
    constexpr int kFirstGroup = 6;
    return channel < kFirstGroup ? IDR_FIRST_CHANNEL_PICTURES + channel
                                 : IDR_LATER_CHANNEL_PICTURES + channel - kFirstGroup;
}

// The largest area of the picture's shape that fits into `room`, centred.
Rect Fitted(Size picture, const Rect& room)
{
    if (picture.cx <= 0 || picture.cy <= 0)
        return room;
    const double scale = std::min({1.0, double(room.Width()) / picture.cx, double(room.Height()) / picture.cy});
    const Size size{int(picture.cx * scale), int(picture.cy * scale)};
    const Point topLeft{room.left + (room.Width() - size.cx) / 2, room.top + (room.Height() - size.cy) / 2};
    return Rect::At(topLeft, size);
}

} // namespace

SaveLoad::SaveLoad(const FileLinks& links, CapturePause& pause)
    : Dialog(IDD_SAVE_LOAD), m_links(links), m_saveRecall(links, pause), m_saveIcon(IDR_SAVE_ICON),
      m_loadIcon(IDR_LOAD_ICON), m_closeIcon(IDR_CLOSE_ICON), m_deleteIcon(IDR_DELETE_ICON)
{
}

void SaveLoad::OnInitDialog()
{
    const Instrument& instrument = m_links.instrument;
    ApplyLanguage();
    m_channel = std::clamp(instrument.channels.iCurCh, 0, std::max(instrument.devices.ChannelCount() - 1, 0));
    ShowChannel();
    Item<win::Button>(IDC_RANGE_ALL).Check();

    const References& references = instrument.references;
    for (int slot = 0; slot < kRefSlotCount; ++slot)
    {
        if (references.m_iRefState[slot] != RefState::Empty)
            ShowSlot(slot, ReferenceLabelOf(references.slots[slot].Time));
    }
    FillList();
}

void SaveLoad::ApplyLanguage()
{
    const SaveRecallTexts& texts = SaveRecallTextsOf();
    SetText(texts.caption);
    Item(IDC_RANGE_GROUP).SetText(texts.range);
    Item(IDC_RANGE_ALL).SetText(texts.all);
    Item(IDC_RANGE_SCREEN).SetText(texts.screen);
    Item(IDC_RANGE_CURSORS).SetText(texts.cursors);
    for (int slot = 0; slot < kRefSlotCount; ++slot)
        Item(kSlotButtons[slot]).SetText(EmptyReferenceLabel(slot));
}

void SaveLoad::ShowChannel()
{
    m_channelPicture.Load(ChannelPictureOf(m_channel));
    Item(IDC_CHANNEL).Invalidate();
}

void SaveLoad::FillList()
{
    const win::ListBox list = Item<win::ListBox>(IDC_FILE_LIST);
    list.Clear();
    m_names = m_saveRecall.ListFiles();
    for (const std::string& name : m_names)
        list.Add(name);
    if (!m_names.empty())
        list.Send(LB_SETSEL, TRUE, 0);
}

void SaveLoad::AddToList(const std::string& name)
{
    const std::size_t place = SaveRecall::PlaceOf(m_names, name);
    m_names.insert(m_names.begin() + static_cast<std::ptrdiff_t>(place), name);
    Item<win::ListBox>(IDC_FILE_LIST).Insert(static_cast<int>(place), name);
}

std::optional<std::string> SaveLoad::SingleSelection() const
{
    const win::ListBox list = Item<win::ListBox>(IDC_FILE_LIST);
    if (list.Send(LB_GETSELCOUNT) != 1)
        return std::nullopt;
    int index = -1;
    list.Send(LB_GETSELITEMS, 1, &index);
    if (index < 0 || index >= std::ssize(m_names))
        return std::nullopt;
    return m_names[static_cast<std::size_t>(index)];
}

bool SaveLoad::OnCommand(int id, int notification)
{
    if (notification != BN_CLICKED && id != IDOK)
        return false;
    if (const auto load = std::ranges::find(kLoadButtons, id); load != kLoadButtons.end())
        OnLoadRef(static_cast<int>(load - kLoadButtons.begin()));
    else if (const auto clear = std::ranges::find(kSlotButtons, id); clear != kSlotButtons.end())
        OnClearRef(static_cast<int>(clear - kSlotButtons.begin()));
    else if (id == IDC_SAVE)
        OnSave();
    else if (id == IDC_CHANNEL)
        OnChannel();
    else if (id == IDC_DELETE)
        OnDelete();
    else
        return false;
    return true;
}

WaveRange SaveLoad::ChosenRange() const
{
    if (Item<win::Button>(IDC_RANGE_SCREEN).IsChecked())
        return WaveRange::Screen;
    if (Item<win::Button>(IDC_RANGE_CURSORS).IsChecked())
        return WaveRange::Cursors;
    return WaveRange::Record;
}

void SaveLoad::OnSave()
{
    const std::optional<SaveRecall::SaveOutcome> outcome = m_saveRecall.Save(m_channel, ChosenRange());
    if (!outcome)
    {
        // Again once the capture has had its turn.
        Post(WM_COMMAND, MAKEWPARAM(IDC_SAVE, BN_CLICKED), Item(IDC_SAVE).Hwnd());
        return;
    }
    if (outcome->result == WaveSaveResult::Saved)
        AddToList(outcome->name);
    Focus();
}

void SaveLoad::OnLoadRef(int slot)
{
    const std::optional<std::string> name = SingleSelection();
    if (m_saveRecall.LoadReference(slot, name.value_or("")))
        ShowSlot(slot, ReferenceLabelOf(*name).value_or(*name));
    Focus();
}

void SaveLoad::OnClearRef(int slot)
{
    m_saveRecall.ClearReference(slot);
    ShowSlot(slot, std::nullopt);
    Focus();
}

void SaveLoad::ShowSlot(int slot, const std::optional<std::string>& label)
{
    const auto button = Item(kSlotButtons[slot]);
    button.SetText(label ? *label : EmptyReferenceLabel(slot));
    button.Enable(label.has_value());
}

void SaveLoad::OnChannel()
{
    m_channel = m_saveRecall.NextChannel(m_channel);
    ShowChannel();
}

void SaveLoad::OnDelete()
{
    const win::ListBox list = Item<win::ListBox>(IDC_FILE_LIST);
    for (int index = 0; index < std::ssize(m_names);)
    {
        if (list.Send(LB_GETSEL, index) <= 0)
        {
            ++index;
            continue;
        }
        if (!m_saveRecall.RemoveFile(m_names[static_cast<std::size_t>(index)]))
        {
            ++index;
            continue;
        }
        list.Remove(index);
        m_names.erase(m_names.begin() + index);
    }
}

win::Reply SaveLoad::OnMessage(const win::Message& message)
{
    if (message.id == WM_MEASUREITEM)
    {
        auto& measure = *reinterpret_cast<MEASUREITEMSTRUCT*>(message.lParam);
        if (measure.CtlType == ODT_LISTBOX)
        {
            win::Dc dc(GetDC(Item(IDC_FILE_LIST)));
            const win::Selected font(dc, Item(IDC_FILE_LIST).GetFont());
            measure.itemHeight = static_cast<UINT>(dc.TextSize("ABCabc").cy + 2);
            ReleaseDC(Item(IDC_FILE_LIST), dc);
            return TRUE;
        }
    }
    return Dialog::OnMessage(message);
}

bool SaveLoad::OnDrawItem(const DRAWITEMSTRUCT& item)
{
    if (item.CtlType == ODT_LISTBOX)
        DrawListItem(item);
    else if (item.CtlType == ODT_BUTTON)
        DrawPictureButton(item);
    else
        return false;
    return true;
}

void SaveLoad::DrawListItem(const DRAWITEMSTRUCT& item) const
{
    const win::Dc dc(item.hDC);
    const Rect area = win::FromNative(item.rcItem);
    const bool selected = (item.itemState & ODS_SELECTED) != 0;
    dc.Fill(area, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    const auto index = static_cast<std::size_t>(item.itemID);
    if (item.itemID != static_cast<UINT>(-1) && index < m_names.size() && IsQuickSaveName(m_names[index]))
    {
        dc.UseTextColour(GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
        dc.Text(area.Inflated(-2, 0), m_names[index], DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX);
    }
    if ((item.itemState & ODS_FOCUS) != 0)
        dc.Frame(area, GetSysColor(COLOR_HIGHLIGHT));
}

const CGdiPlusBitmapResource* SaveLoad::PictureOf(int id) const
{
    if (id == IDC_CHANNEL)
        return &m_channelPicture;
    if (id == IDC_SAVE)
        return &m_saveIcon;
    if (id == IDOK)
        return &m_closeIcon;
    if (id == IDC_DELETE)
        return &m_deleteIcon;
    if (std::ranges::count(kLoadButtons, id) != 0)
        return &m_loadIcon;
    return nullptr;
}

void SaveLoad::DrawPictureButton(const DRAWITEMSTRUCT& item) const
{
    RECT face = item.rcItem;
    const bool pushed = (item.itemState & ODS_SELECTED) != 0;
    DrawFrameControl(item.hDC, &face, DFC_BUTTON, DFCS_BUTTONPUSH | (pushed ? DFCS_PUSHED : 0));
    const CGdiPlusBitmapResource* picture = PictureOf(static_cast<int>(item.CtlID));
    if (picture != nullptr && picture->IsLoaded())
    {
        Rect room = win::FromNative(item.rcItem).Inflated(-kPictureMargin, -kPictureMargin);
        if (pushed)
            room = room.Moved(1, 1);
        picture->DrawScaled(item.hDC, Fitted(picture->GetSize(), room));
    }
    if ((item.itemState & ODS_FOCUS) != 0)
    {
        RECT focus = win::ToNative(win::FromNative(item.rcItem).Inflated(-2, -2));
        DrawFocusRect(item.hDC, &focus);
    }
}

} // namespace kiv
