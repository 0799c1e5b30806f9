// The USB 1.1 page: D+ and D- with their thresholds, the speed, the report format and the marked packet.
#pragma once

#include "bus/decode_page.h"

namespace kiv
{

class DecodeUSB11 final : public FieldsPage<UsbDecodeFields>
{
public:
    explicit DecodeUSB11(Decode& decode);

    bool EndsDialogOnKeys() const override { return false; }

private:
    void OnCreated() override;
    void OnShown() override;
    void OnHidden() override;
    void EnableOwn(bool libraryPresent) override;
    bool OnPageCommand(int id, int notification) override;

    void ShowFields() override;
    void UpdateEnables(bool libraryPresent);
    void OnDPlusSource(int selection, int last);
    void OnDMinusSource(int selection);
    void OnDefault() override;
};

} // namespace kiv
