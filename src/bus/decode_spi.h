// The SPI page: the wiring, and a source, threshold and option per line, each stored as soon as it changes. It
// greys the rows that the wiring does not use.
#pragma once

#include "bus/decode_page.h"

namespace kiv
{

class DecodeSPI final : public DecodePage
{
public:
    explicit DecodeSPI(Decode& decode);

private:
    void OnCreated() override;
    void OnShown() override;
    void OnHidden() override;
    void EnableOwn(bool libraryPresent) override;
    bool OnPageCommand(int id, int notification) override;
    void OnSliderMoved(win::WindowRef slider) override;

    void ShowFields();
    void OnDefault() override;
    void StoreLines();
    void StoreOptions();
    template <class Change>
    void Edit(Change change);

    bool m_loading = false;
};

} // namespace kiv
