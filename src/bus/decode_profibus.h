// The PROFIBUS page: channel, threshold, bit rate or its detection, start-bit level, bit order and data format,
// each stored as soon as it changes.
#pragma once

#include "bus/decode_page.h"

namespace kiv
{

class DecodeProfiBus final : public FieldsPage<ProfibusDecodeFields>
{
public:
    explicit DecodeProfiBus(Decode& decode);

private:
    void OnCreated() override;
    void EnableOwn(bool libraryPresent) override;
    bool OnPageCommand(int id, int notification) override;

    void ShowFields() override;
    void OnDefault() override;
};

} // namespace kiv
