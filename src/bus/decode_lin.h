// The LIN page: channel, threshold, rate, version and checksum, each stored as soon as it changes.
#pragma once

#include "bus/decode_page.h"

namespace kiv
{

class DecodeLin final : public FieldsPage<LinDecodeFields>
{
public:
    explicit DecodeLin(Decode& decode);

private:
    void OnCreated() override;
    void EnableOwn(bool libraryPresent) override;
    bool OnPageCommand(int id, int notification) override;

    void ShowFields() override;
    void OnDefault() override;
};

} // namespace kiv
