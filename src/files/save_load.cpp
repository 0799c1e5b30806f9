#include "files/save_load.h"

#include "files/save_load_ids.h"
#include "instrument/instrument.h"
#include "win/convert.h"
#include "win/gdi.h"
#include "win/system.h"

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
            UpdateRefButton(slot, ReferenceLabelOf(references.slots[slot].Time));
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
    m_list.Attach(Item(IDC_FILE_LIST));
    m_list.Clear();
    for (const std::string& name : m_saveRecall.ListFiles())
        m_list.AddString(name);
    if (m_list.Count() != 0)
        m_list.Select(0);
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
    const win::WaitCursor waiting;
    const std::optional<SaveRecall::SaveOutcome> outcome = m_saveRecall.QuickSave(m_channel, ChosenRange());
    if (!outcome)
    {
        // Again once the capture has had its turn.
        Post(WM_COMMAND, MAKEWPARAM(IDC_SAVE, BN_CLICKED), Item(IDC_SAVE).Hwnd());
        return;
    }
    if (outcome->result == WaveSaveResult::Saved)
        m_list.AddString(outcome->name);
    Focus();
}

void SaveLoad::OnLoadRef(int slot)
{
    const std::optional<int> item = m_list.SingleSelection();
    const std::string name = item ? m_list.GetItemText(*item) : std::string();
    const win::WaitCursor waiting;
    if (m_saveRecall.LoadReference(slot, name))
        UpdateRefButton(slot, ReferenceLabelOf(name).value_or(name));
    Focus();
}

void SaveLoad::OnClearRef(int slot)
{
    m_saveRecall.ClearReference(slot);
    UpdateRefButton(slot, std::nullopt);
    Focus();
}

void SaveLoad::UpdateRefButton(int slot, const std::optional<std::string>& label)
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
    for (int item = 0; item < m_list.Count();)
    {
        if (m_list.IsSelected(item) && m_saveRecall.RemoveFile(m_list.GetItemText(item)))
            m_list.Remove(item); // the next one moves up
        else
            ++item;
    }
}

win::Reply SaveLoad::OnMessage(const win::Message& message)
{
    if (message.id == WM_MEASUREITEM)
    {
        auto& item = *reinterpret_cast<MEASUREITEMSTRUCT*>(message.lParam);
        if (item.CtlType == ODT_LISTBOX)
        {
            WoListBox::MeasureItem(*this, item);
            return TRUE;
        }
    }
    return Dialog::OnMessage(message);
}

bool SaveLoad::OnDrawItem(const DRAWITEMSTRUCT& item)
{
    if (item.CtlType == ODT_LISTBOX)
        m_list.DrawItem(item);
    else if (item.CtlType == ODT_BUTTON)
        DrawPictureButton(item);
    else
        return false;
    return true;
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
