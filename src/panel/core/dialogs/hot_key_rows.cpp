#include "panel/core/dialogs/hot_key_rows.h"

#include <algorithm>

namespace kiv
{

HotKeyRows::HotKeyRows(const HotKeys& keys)
{
    for (int action = 0; action < kUserActionCount; ++action)
        m_rows.push_back({keys.iKeyValue[action], keys.iKeyState[action]});
}

void HotKeyRows::RestoreDefaults()
{
    const HotKeyWords keys = DefaultHotKeyValues();
    const HotKeyWords modifiers = DefaultHotKeyStates();
    for (int row = 0; row < Count(); ++row)
        m_rows[row] = {keys[row], modifiers[row]};
}

bool HotKeyRows::IsInUse(int key, std::int32_t modifiers) const
{
    return std::ranges::any_of(m_rows, [&](const HotKeyBinding& row) {
        return row.modifiers == modifiers && (row.key & kHotKeyCodeMask) == key;
    });
}

void HotKeyRows::StoreTo(HotKeys& keys) const
{
    for (int row = 0; row < Count(); ++row)
    {
        keys.iKeyValue[row] = m_rows[row].key & 0xFFFF;
        keys.iKeyState[row] = m_rows[row].modifiers;
    }
}

bool IsRecordableKey(int key, bool givesCharacter)
{
    constexpr int kCapsLock = 0x14;
    constexpr int kNumLock = 0x90;
    constexpr int kScrollLock = 0x91;
    constexpr int kFirstArrow = 0x25;
    constexpr int kLastArrow = 0x28;
    const bool named = (key >= 0x20 && key <= 0x2F) || (key >= 0x60 && key <= 0x87);
    if (key == kCapsLock || key == kNumLock || key == kScrollLock || (key >= kFirstArrow && key <= kLastArrow))
        return false;
    return givesCharacter || named;
}

std::optional<HotKeyBinding> RecordKey(const HotKeyRows& rows, std::int32_t hardwareBit, int key,
                                       std::int32_t modifiers)
{
    if (rows.IsInUse(key, modifiers))
        return std::nullopt;
    return HotKeyBinding{(hardwareBit & kHotKeyHardwareButton) | (key & kHotKeyCodeMask), modifiers};
}

} // namespace kiv
