// The MIL-STD-1553 trigger: a command, data or status word entered field by field, an error frame, or a gap
// between words. Its controls write the sub-record as they change; OK marks it as set up.
#pragma once

#include "bus/bus_trigger_dialog.h"
#include "widgets/edits.h"

#include <array>

namespace kiv
{

class TrMil final : public BusTriggerDialog
{
public:
    explicit TrMil(const BusDialogContext& context);

private:
    static constexpr int kFieldCount = 18;

    void FillLists() override;
    void LoadSettings() override;
    std::uint8_t* SetUpMark() const override;
    void Default() override;
    bool OnDialogCommand(int id, int notification) override;

    void UpdateControls() const;
    void StoreField(int id);
    void StoreNumber(int id);
    void OnEditChanged(int id);

    std::array<cInputEdit, kFieldCount> m_fields;
    cNumberEdit m_longer;
    cNumberEdit m_shorter;
    win::ToolTip m_tips;
    bool m_busy = true;
};

} // namespace kiv
