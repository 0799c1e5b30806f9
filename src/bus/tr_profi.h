// The PROFIBUS trigger: the line, and a telegram to match, field by field in the layout of its start delimiter, or
// the frame errors. It lays its fields out anew for each start delimiter and writes the sub-record as it changes.
#pragma once

#include "bus/bus_trigger_dialog.h"
#include "bus/core/profibus_rules.h"
#include "widgets/edits.h"

#include <array>

namespace kiv
{

class TrProfi final : public BusTriggerDialog
{
public:
    explicit TrProfi(const BusDialogContext& context);

private:
    void FillLists() override;
    void LoadSettings() override;
    std::uint8_t* SetUpMark() const override;
    void Default() override;
    bool OnDialogCommand(int id, int notification) override;
    bool OnScroll(win::WindowRef control, int request) override;

    const ProfibusTelegram& Telegram() const;
    void ShowEdits();
    void ShowFrameFields(bool clear);
    void LayoutBelowFields(int lastEdit) const;
    void WriteLabels();
    void StoreEdit(int id);
    void StoreErrors();
    void UpdateEnabling() const;

    std::array<cInputEdit, kProfibusFieldEdits> m_edits;
    int m_laidOut = -1;
    int m_gap = 0;
    bool m_busy = true;
};

} // namespace kiv
