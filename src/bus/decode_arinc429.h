// The ARINC 429 page: one channel with two levels, the bit rate and its tolerance, the leg and the equipment.
#pragma once

#include "bus/decode_page.h"

namespace kiv
{

class DecodeArinc429 final : public FieldsPage<Arinc429DecodeFields>
{
public:
    explicit DecodeArinc429(Decode& decode);

    bool EndsDialogOnKeys() const override { return false; }

private:
    void OnCreated() override;
    void OnShown() override;
    void OnHidden() override;
    bool OnPageCommand(int id, int notification) override;
    bool OnDrawItem(const DRAWITEMSTRUCT& item) override;

    void ShowFields() override;
    void OnDefault() override;
};

} // namespace kiv
