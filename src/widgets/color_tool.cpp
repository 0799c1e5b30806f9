#include "widgets/color_tool.h"

#include "widgets/color_tool_ids.h"

#include <array>

namespace kiv
{
namespace
{

struct Swatch
{
    Colour colour;
    int code;
};

constexpr std::array<Swatch, 16> kSwatches{{
    {Rgb(255, 166, 228), 41},
    {Rgb(255, 255, 251), 42},
    {Rgb(107, 181, 255), 43},
    {Rgb(255, 199, 53), 44},
    {Rgb(197, 97, 0), 45},
    {Rgb(210, 107, 255), 46},
    {Rgb(128, 128, 0), 6},
    {Rgb(192, 192, 192), 7},
    {Rgb(112, 112, 112), 8},
    {Rgb(0, 0, 255), 9},
    {Rgb(0, 255, 0), 10},
    {Rgb(0, 255, 255), 11},
    {Rgb(255, 0, 0), 12},
    {Rgb(255, 0, 255), 13},
    {Rgb(255, 255, 0), 14},
    {Rgb(255, 255, 255), 15},
}};

bool IsSwatch(int id)
{
    return id >= IDC_FIRST_SWATCH && id < IDC_FIRST_SWATCH + std::ssize(kSwatches);
}

} // namespace

CColorTool::CColorTool(int& result, Point topLeftOnScreen)
    : Dialog(IDD_COLOR_TOOL), m_result(result), m_topLeft(topLeftOnScreen)
{
}

int CColorTool::ColourCodeOf(int swatch)
{
    return kSwatches.at(swatch).code;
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
    dc.Fill(area, kSwatches.at(item.CtlID - IDC_FIRST_SWATCH).colour);
    dc.Frame(area, kBlack, kWhite);
    return true;
}

void CColorTool::SelectColor(int swatch)
{
    m_result = swatch;
    EndDialog(IDOK);
}

} // namespace kiv
