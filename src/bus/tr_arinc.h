// The ARINC 429 trigger: a word that matches a label comparison, SDI, data and SSM, or an erroneous frame. Its
// controls write the sub-record as they change; OK marks it as set up.
#pragma once

#include "bus/bus_trigger_dialog.h"
#include "widgets/edits.h"

namespace kiv
{

class TrArinc final : public BusTriggerDialog
{
public:
    explicit TrArinc(const BusDialogContext& context);

private:
    void FillLists() override;
    void LoadSettings() override;
    std::uint8_t* SetUpMark() const override;
    void Default() override;
    bool OnDialogCommand(int id, int notification) override;

    bool IsRange() const;
    void ShowComparison() const;
    void StorePatterns();
    void StoreErrors();

    cInputEdit m_label;
    cInputEdit m_upper;
    cInputEdit m_data;
    /// While the dialog fills its own controls.
    bool m_filling = false;
};

} // namespace kiv
