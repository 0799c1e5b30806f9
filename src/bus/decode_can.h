// The CAN page: the line and channel, the threshold and the bit rate, each stored as soon as it changes.
#pragma once

#include "bus/decode_page.h"

namespace kiv
{

class DecodeCan final : public FieldsPage<CanDecodeFields>
{
public:
    explicit DecodeCan(Decode& decode);

private:
    void OnCreated() override;
    void OnShown() override;
    void EnableOwn(bool libraryPresent) override;
    bool OnPageCommand(int id, int notification) override;

    void ShowFields() override;
    void OnDataRate(bool typed);
    void OnAutoDataRate();
    void OnDefault() override;
};

} // namespace kiv
