// The MIL-STD-1553 page: one channel with two levels, the bus of the pair, the rate tolerance, the response window
// and the least gap. It never follows or writes the trigger.
#pragma once

#include "bus/decode_page.h"

namespace kiv
{

class DecodeMilStd1553 final : public FieldsPage<MilStd1553DecodeFields>
{
public:
    explicit DecodeMilStd1553(Decode& decode);

    bool EndsDialogOnKeys() const override { return false; }

private:
    void OnCreated() override;
    void OnShown() override;
    void OnHidden() override;
    void EnableOwn(bool libraryPresent) override;
    bool OnPageCommand(int id, int notification) override;
    bool OnDrawItem(const DRAWITEMSTRUCT& item) override;

    void ShowFields() override;
    void OnDefault() override;
};

} // namespace kiv
