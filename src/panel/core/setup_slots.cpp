#include "panel/core/setup_slots.h"

#include "base/local_time.h"

namespace kiv
{

void SaveToSlot(const PanelContext& panel, int slot)
{
    std::int64_t& savedAt = panel.instrument.files.m_i64SetupTime[slot];
    if (savedAt != 0 && panel.shell.ShowMessage("Overwrite setup (Yes/No)?", BoxStyle::YesNo, "KIV") != BoxAnswer::Yes)
        return;
    savedAt = SecondsNow();
    panel.host.files.SaveSetupSlot(slot);
}

bool RecallFromSlot(const PanelContext& panel, int slot)
{
    if (panel.instrument.files.m_i64SetupTime[slot] == 0)
    {
        panel.shell.Beep(BoxStyle::Error);
        return false;
    }
    panel.host.files.RecallSetup(slot);
    return true;
}

void ClearSlot(const PanelContext& panel, int slot)
{
    panel.host.files.DeleteSetupSlot(slot);
    panel.instrument.files.m_i64SetupTime[slot] = 0;
}

std::optional<int> SetupSlotOfKey(unsigned character)
{
    constexpr std::string_view kKeys = "123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    const std::size_t place = character <= 'Z' ? kKeys.find(static_cast<char>(character)) : std::string_view::npos;
    if (place == std::string_view::npos)
        return std::nullopt;
    return kFirstKeySetupSlot + static_cast<int>(place);
}

} // namespace kiv
