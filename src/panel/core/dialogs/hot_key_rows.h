// The bindings that the hot-key dialog edits: a copy of the user's part of the table, written back on OK.
#pragma once

#include "instrument/hot_keys.h"

#include <optional>
#include <vector>

namespace kiv
{

struct HotKeyBinding
{
    std::int32_t key = 0; ///< kHotKeyCodeMask and kHotKeyHardwareButton bits
    std::int32_t modifiers = 0;

    bool operator==(const HotKeyBinding&) const = default;
};

class HotKeyRows
{
public:
    /// One row per user action; the engineering actions are not offered.
    explicit HotKeyRows(const HotKeys& keys);

    int Count() const { return static_cast<int>(m_rows.size()); }
    const HotKeyBinding& Row(int row) const { return m_rows[row]; }
    void Set(int row, HotKeyBinding binding) { m_rows[row] = binding; }

    /// Every row back to the keys that the actions come with.
    void RestoreDefaults();
    /// A row, the edited one included, already has this key with these modifiers.
    bool IsInUse(int key, std::int32_t modifiers) const;
    void StoreTo(HotKeys& keys) const;

private:
    std::vector<HotKeyBinding> m_rows;
};

/// What the key prompt makes of a pressed key: nothing for the lock and arrow keys, for modifiers alone and for keys
/// that give no character and have no name.
bool IsRecordableKey(int key, bool givesCharacter);

/// The prompt's answer for a key pressed with `modifiers`, or nothing while it has to wait for another key.
std::optional<HotKeyBinding> RecordKey(const HotKeyRows& rows, std::int32_t hardwareBit, int key,
                                       std::int32_t modifiers);

} // namespace kiv
