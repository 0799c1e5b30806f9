// The I2C trigger: the bus event, the address with its width, direction and acknowledge, and up to four data bytes.
// It stores its controls only at OK and before "Decode Setup".
#pragma once

#include "bus/bus_trigger_dialog.h"

namespace kiv
{

class TrI2C final : public BusTriggerDialog
{
public:
    explicit TrI2C(const BusDialogContext& context);

private:
    void FillLists() override;
    void LoadSettings() override;
    void StoreSettings() override;
    void Default() override;
    bool DecodeFollowsTrigger() const override { return true; }
    bool OnDialogCommand(int id, int notification) override;

    void UpdateControls() const;
};

} // namespace kiv
