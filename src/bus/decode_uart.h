// The UART page: it stores each control's field as soon as it changes, and exchanges only the label on show and
// hide.
#pragma once

#include "bus/decode_page.h"

namespace kiv
{

class DecodeUart final : public FieldsPage<UartDecodeFields>
{
public:
    explicit DecodeUart(Decode& decode);

private:
    void OnCreated() override;
    void EnableOwn(bool libraryPresent) override;
    bool OnPageCommand(int id, int notification) override;

    void ShowFields() override;
    void OnCopyToTrigger() override;
    void OnDefault() override;
};

} // namespace kiv
