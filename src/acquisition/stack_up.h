// The dialog in which the user picks the units of the instrument and the order of their channels.
#pragma once

#include "acquisition/core/stack_order.h"
#include "win/dialog.h"

namespace kiv
{

/// Edits `order` in place. It ends only through OK, with at least one unit selected.
class StackUp : public win::Dialog
{
public:
    explicit StackUp(StackOrder& order);

private:
    void OnInitDialog() override;
    bool OnCommand(int id, int notification) override;
    void OnOK() override;
    void OnCancel() override {}

    void OnPositionSelected(std::size_t row);
    void OnDeviceCheck(std::size_t row);
    void ShowOrder() const;
    void RemoveRowsFrom(std::size_t first) const;

    StackOrder& m_order;
};

} // namespace kiv
