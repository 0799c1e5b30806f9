#include "widgets/color_tool.h"

#include "widgets/color_tool_ids.h"

#include <array>

namespace kiv
{
namespace
{

constexpr std::array<Colour, 16> kSwatches{
    Rgb(255, 166, 228), Rgb(255, 255, 251), Rgb(107, 181, 255), Rgb(255, 199, 53),  Rgb(197, 97, 0), Rgb(210, 107, 255),
    Rgb(128, 128, 0),   Rgb(192, 192, 192), Rgb(112, 112, 112), Rgb(0, 0, 255),     Rgb(0, 255, 0),  Rgb(0, 255, 255),
    Rgb(255, 0, 0),     Rgb(255, 0, 255),   Rgb(255, 255, 0),   Rgb(255, 255, 255),
};

bool IsSwatch(int id)
{
    return id >= IDC_FIRST_SWATCH && id < IDC_FIRST_SWATCH + std::ssize(kSwatches);
}

} // namespace

CColorTool::CColorTool(int& result, Point topLeftOnScreen)
    : Dialog(IDD_COLOR_TOOL), m_result(result), m_topLeft(topLeftOnScreen)
{
}

void CColorTool::OnInitDialog()
{
    MoveTo(m_topLeft);
    KeepOnScreen();
}

bool CColorTool::OnCommand(int id, int notification)
{
    if (!IsSwatch(id) || notification != BN_CLICKED)
        return false;
    SelectColor(id - IDC_FIRST_SWATCH);
    return true;
}

bool CColorTool::OnDrawItem(const DRAWITEMSTRUCT& item)
{
    const win::Dc dc(item.hDC);
    const Rect area = win::FromNative(item.rcItem);
    dc.Fill(area, kSwatches.at(item.CtlID - IDC_FIRST_SWATCH));
    dc.Frame(area, kBlack, kWhite);
    return true;
}

void CColorTool::SelectColor(int swatch)
{
    m_result = swatch;
    EndDialog(IDOK);
}

} // namespace kiv
