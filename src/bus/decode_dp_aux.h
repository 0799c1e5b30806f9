// The DisplayPort AUX page: one line with its threshold and the data format. The bus has no trigger, so the links
// to it that the other pages have are there but do nothing.
#pragma once

#include "bus/decode_page.h"

namespace kiv
{

class DecodeDpAux final : public FieldsPage<DpAuxDecodeFields>
{
public:
    explicit DecodeDpAux(Decode& decode);

    bool EndsDialogOnKeys() const override { return false; }

private:
    void OnCreated() override;
    void OnShown() override;
    void OnHidden() override;
    bool OnPageCommand(int id, int notification) override;

    void StoreAll();
    void OnDefault() override;
};

} // namespace kiv
