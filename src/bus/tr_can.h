// The CAN trigger: the line and rate, the frame event or error, and the identifier and data bytes to match. It
// stores its controls only at OK and before "Decode Setup".
#pragma once

#include "bus/bus_trigger_dialog.h"

#include <optional>

namespace kiv
{

class TrCan final : public BusTriggerDialog
{
public:
    explicit TrCan(const BusDialogContext& context);

private:
    void FillLists() override;
    void LoadSettings() override;
    void StoreSettings() override;
    void Default() override;
    bool DecodeFollowsTrigger() const override { return true; }
    bool OnDialogCommand(int id, int notification) override;

    CanCondition Condition() const;
    void OnTriggerOn() const;

    /// What the rate field shows may be rounded, so it is read back only once the user typed into it.
    std::optional<std::int32_t> m_chosenRate;
    bool m_rateTyped = false;
};

} // namespace kiv
