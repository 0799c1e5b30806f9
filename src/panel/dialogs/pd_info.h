// The product information dialog.
#pragma once

#include "panel/core/panel_context.h"
#include "win/dialog.h"

namespace kiv
{

class PdInfo : public win::Dialog
{
public:
    explicit PdInfo(const PanelContext& panel);

private:
    void OnInitDialog() override;
    win::Reply OnMessage(const win::Message& message) override;
    static win::Reply OnCtlColor(win::Dc dc, win::WindowRef control);
    void OnLButtonDown();

    const PanelContext& m_panel;
    int m_clicks = 0;
};

} // namespace kiv
