// The UART trigger: the character format, the condition, the characters to skip after a break, and up to sixteen
// compared items typed as one line. It stores its controls only at OK and before "Decode Setup".
#pragma once

#include "bus/bus_trigger_dialog.h"

namespace kiv
{

class TrUart final : public BusTriggerDialog
{
public:
    explicit TrUart(const BusDialogContext& context);

private:
    void FillLists() override;
    void LoadSettings() override;
    void StoreSettings() override;
    void Default() override;
    bool DecodeFollowsTrigger() const override { return true; }
    bool OnDialogCommand(int id, int notification) override;

    void EnableBypass() const;
};

} // namespace kiv
