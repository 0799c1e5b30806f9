// The LIN trigger: rate, idle level, the event, and an identifier and four data bytes with don't-care bits. Its
// controls write the sub-record as they change.
#pragma once

#include "bus/bus_trigger_dialog.h"

namespace kiv
{

class TrLin final : public BusTriggerDialog
{
public:
    explicit TrLin(const BusDialogContext& context);

private:
    void FillLists() override;
    void LoadSettings() override;
    void Default() override;
    bool OnDialogCommand(int id, int notification) override;

    void EnableByTrigger() const;
    void OnIdEdit(int id) const;
};

} // namespace kiv
