// The I2C page: clock and data lines with their thresholds, the address width and the data format.
#pragma once

#include "bus/decode_page.h"

namespace kiv
{

class DecodeI2C final : public FieldsPage<I2cDecodeFields>
{
public:
    explicit DecodeI2C(Decode& decode);

    bool EndsDialogOnKeys() const override { return false; }

private:
    void OnCreated() override;
    void OnShown() override;
    void OnHidden() override;
    void EnableOwn(bool libraryPresent) override;
    bool OnPageCommand(int id, int notification) override;

    void ShowFields() override;
    void ShowSources(std::int32_t scl, std::int32_t sda) const;
    void OnSourceChosen(int id);
    void OnDefault() override;
};

} // namespace kiv
