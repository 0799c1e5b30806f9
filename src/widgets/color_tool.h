// A pop-up of sixteen colour swatches.
#pragma once

#include "win/dialog.h"

namespace kiv
{

class CColorTool : public win::Dialog
{
public:
    /// A modal run that ends with IDOK has written the chosen swatch, 0 to 15, to `result`.
    CColorTool(int& result, Point topLeftOnScreen);

private:
    void OnInitDialog() override;
    bool OnCommand(int id, int notification) override;
    bool OnDrawItem(const DRAWITEMSTRUCT& item) override;
    void SelectColor(int swatch);

    int& m_result;
    Point m_topLeft;
};

} // namespace kiv
