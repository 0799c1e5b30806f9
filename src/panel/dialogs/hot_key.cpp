#include "panel/dialogs/hot_key.h"

#include "instrument/messages.h"
#include "panel/core/keys.h"
#include "panel/dialogs/hot_key_ids.h"
#include "panel/key_edit.h"
#include "win/system.h"

namespace kiv
{
namespace
{

constexpr UINT_PTR kWarningTimer = 256;
constexpr int kWarningMs = 1000;

char CharacterOfKey(int key)
{
    return static_cast<char>(MapVirtualKeyW(static_cast<UINT>(key), MAPVK_VK_TO_CHAR) & 0x7F);
}

// A single line, centred, on whatever the dialog's background is.
void PaintCentred(const win::Dialog& dialog, std::string_view text)
{
    const win::PaintDc dc(dialog);
    const win::Selected font(dc, dialog.GetFont());
    dc.UseTextColour(GetSysColor(COLOR_WINDOWTEXT));
    dc.Text(dialog.ClientRect(), text, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
}

} // namespace

// ---- HotKey ----

HotKey::HotKey(HotKeys& keys) : Dialog(IDD_HOT_KEY), m_keys(keys), m_rows(keys) {}

std::string HotKey::FormatKeyName(std::int32_t keyValue, std::int32_t modifiers)
{
    return kiv::FormatKeyName(keyValue, modifiers, CharacterOfKey);
}

win::ListView HotKey::List() const
{
    return Item<win::ListView>(IDC_HOT_KEY_LIST);
}

void HotKey::OnInitDialog()
{
    const win::ListView list = List();
    list.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    list.AddColumn("Item", 240);
    list.AddColumn("Hot Key", 170);
    for (int row = 0; row < m_rows.Count(); ++row)
    {
        list.AddRow(HotKeyActionName(row));
        ShowRow(row);
    }
    list.Select(0);
    list.Focus();
}

void HotKey::ShowRow(int row) const
{
    const HotKeyBinding& binding = m_rows.Row(row);
    List().SetCellText(row, 1, FormatKeyName(binding.key, binding.modifiers));
}

bool HotKey::OnCommand(int id, int /*notification*/)
{
    switch (id)
    {
    case IDC_RECORD_KEY:
        Record();
        return true;
    case IDC_DEFAULT_KEYS:
        m_rows.RestoreDefaults();
        for (int row = 0; row < m_rows.Count(); ++row)
            ShowRow(row);
        return true;
    case IDC_HOT_KEY_OK:
        m_rows.StoreTo(m_keys);
        EndDialog(IDOK);
        return true;
    default:
        return false;
    }
}

void HotKey::Record()
{
    const int selected = List().Selection();
    const int row = selected < 0 ? 0 : selected;
    // The prompt starts from the stored binding, as the hardware button is kept from there.
    m_iRecKey = m_keys.iKeyValue[row];
    m_iRecState = m_keys.iKeyState[row];
    KeyRec(*this).DoModal(*this);
    if ((m_iRecKey & kHotKeyCodeMask) != VK_ESCAPE)
    {
        m_rows.Set(row, {m_iRecKey, m_iRecState});
        ShowRow(row);
    }
    List().Focus();
}

// ---- KeyRec ----

KeyRec::KeyRec(HotKey& owner) : Dialog(IDD_KEY_REC), m_owner(owner)
{
    m_owner.m_iRecKey &= kHotKeyHardwareButton;
    m_owner.m_iRecState = 0;
}

bool KeyRec::OnPaint()
{
    PaintCentred(*this, m_iMsgState == 0 ? "Press a hot key ..." : "This is already in use!");
    return true;
}

void KeyRec::OnTimer(UINT_PTR id)
{
    if (id != kWarningTimer)
        return;
    StopTimer(kWarningTimer);
    m_iMsgState = 0;
    Invalidate();
}

// Every key, Esc and Enter too, is a candidate: the dialog manager must not take them.
bool KeyRec::PreTranslateMessage(MSG& message)
{
    if (message.message != WM_KEYDOWN && message.message != WM_SYSKEYDOWN)
        return message.message == WM_CHAR || message.message == WM_SYSCHAR;
    OnKey(static_cast<int>(message.wParam));
    return true;
}

void KeyRec::OnKey(int key)
{
    const bool givesCharacter = MapVirtualKeyW(static_cast<UINT>(key), MAPVK_VK_TO_CHAR) != 0;
    if (!IsRecordableKey(key, givesCharacter))
        return;
    const std::int32_t modifiers = HotKeyModifiersNow();
    if (key == VK_ESCAPE)
    {
        m_owner.m_iRecKey = (m_owner.m_iRecKey & kHotKeyHardwareButton) | VK_ESCAPE;
        EndDialog(IDCANCEL);
        return;
    }
    if (const std::optional<HotKeyBinding> binding = RecordKey(m_owner.Rows(), m_owner.m_iRecKey, key, modifiers))
    {
        m_owner.m_iRecKey = binding->key;
        m_owner.m_iRecState = binding->modifiers;
        EndDialog(IDOK);
        return;
    }
    m_iMsgState = 1;
    Invalidate();
    UpdateWindow(*this);
    StartTimer(kWarningTimer, kWarningMs);
    m_owner.m_iRecKey &= kHotKeyHardwareButton;
    m_owner.m_iRecState = 0;
}

// ---- PressKey ----

PressKey::PressKey(win::WindowRef main) : Dialog(IDD_PRESS_KEY), m_main(main) {}

bool PressKey::OnPaint()
{
    PaintCentred(*this, "Press '1' - '9' or 'A' - 'Z' ...");
    return true;
}

bool PressKey::PreTranslateMessage(MSG& message)
{
    if (message.message == WM_KEYDOWN && message.wParam == VK_ESCAPE)
        return Dialog::PreTranslateMessage(message); // Esc still closes the prompt
    if (message.message != WM_KEYUP)
        return message.message == WM_KEYDOWN || message.message == WM_CHAR;
    const auto key = static_cast<unsigned>(message.wParam);
    const bool isDigit = key >= '0' && key <= '9';
    const bool isLetter = key >= 'A' && key <= 'Z';
    if (isDigit || isLetter)
    {
        m_main.Post(WM_COMMAND, MAKEWPARAM(static_cast<unsigned>(Command::SetupKey), key), 0);
        EndDialog(IDOK);
    }
    return true;
}

} // namespace kiv
