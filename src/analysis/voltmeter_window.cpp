#include "analysis/voltmeter_window.h"

#include "analysis/analysis_ids.h"
#include "base/format.h"
#include "instrument/shell.h"

#include <algorithm>

namespace kiv
{
namespace
{

constexpr UINT_PTR kRequestTimer = 100;
constexpr Colour kListGrey = Rgb(125, 125, 125);
constexpr int kPictureSide = 20;
constexpr int kListTextIndent = 3;

struct Row
{
    int label;
    int digits;
    int unit;
    int bigBox;
};

/// In the order of DvmValues.
constexpr std::array<Row, std::tuple_size_v<DvmValues>> kRows{{
    {IDC_DVM_AC_LABEL, IDC_DVM_AC_DIGITS, IDC_DVM_AC_UNIT, IDC_DVM_AC_BIG},
    {IDC_DVM_RMS_LABEL, IDC_DVM_RMS_DIGITS, IDC_DVM_RMS_UNIT, IDC_DVM_RMS_BIG},
    {IDC_DVM_MEAN_LABEL, IDC_DVM_MEAN_DIGITS, IDC_DVM_MEAN_UNIT, IDC_DVM_MEAN_BIG},
    {IDC_DVM_FREQ_LABEL, IDC_DVM_FREQ_DIGITS, IDC_DVM_FREQ_UNIT, IDC_DVM_FREQ_BIG},
}};

void MoveToColumn(win::WindowRef control, int left)
{
    control.MoveTo({left, control.Bounds().top});
}

void DrawCharacter(win::Dc dc, char character, const SevenSegments& shapes)
{
    if (character == '.')
    {
        // Without a pen an ellipse comes out a pixel short.
        Ellipse(dc, shapes.dot.left, shapes.dot.top, shapes.dot.right + 1, shapes.dot.bottom + 1);
        return;
    }
    const auto lit = SevenSegments::Lit(character);
    for (std::size_t segment = 0; segment < lit.size(); ++segment)
    {
        if (lit[segment])
        {
            dc.Polygon(shapes.segments[segment]);
        }
    }
}

} // namespace

DvmDlg::DvmDlg(Shell& shell, int channelCount, const PerChannel<Colour>& colours)
    : Dialog(IDD_DVM), m_shell(shell), m_channelCount(channelCount), m_colours(colours),
      m_sizePicture(IDR_DVM_SIZE_PICTURE)
{
}

void DvmDlg::UpdateReadings(int channel, const DvmReadings& readings, const AcqParamBlock& block,
                            const PerChannel<Colour>& colours)
{
    if (colours != m_colours)
    {
        m_colours = colours;
        Item(IDC_DVM_SOURCE).Invalidate();
        ShowValues();
    }
    if (m_voltmeter.UpdateReadings(channel, readings, block))
    {
        ShowValues();
    }
}

void DvmDlg::OnInitDialog()
{
    const int rowHeight = Item(IDC_DVM_AC_DIGITS).ClientRect().Height();
    m_bigDigits = SevenSegments::ForRow(rowHeight, DigitSize::Big);
    m_smallDigits = SevenSegments::ForRow(rowHeight, DigitSize::Small);

    const auto sources = Item<win::ComboBox>(IDC_DVM_SOURCE);
    for (int channel = 0; channel < m_channelCount; ++channel)
    {
        sources.Add(Format("CH %d", channel + 1));
    }
    sources.Select(0);

    Item<win::Button>(IDC_DVM_ALL_BIG).Check();
    OnSizeBox(IDC_DVM_ALL_BIG);
    FitToDigits();
    ShowValues();
}

void DvmDlg::FitToDigits()
{
    constexpr int kCellsBeforeUnit = DvmValue::kCharacters + 1;
    const int unitLeft = Item(IDC_DVM_AC_DIGITS).Bounds().left + kCellsBeforeUnit * m_bigDigits.Pitch();
    const int boxLeft = unitLeft + Item(IDC_DVM_AC_UNIT).Bounds().Width() + kPictureSide + 2;
    const int growth = boxLeft - Item(IDC_DVM_ALL_BIG).Bounds().left;

    MoveToColumn(Item(IDC_DVM_ALL_BIG), boxLeft);
    for (const Row& row : kRows)
    {
        MoveToColumn(Item(row.unit), unitLeft);
        MoveToColumn(Item(row.bigBox), boxLeft);
    }
    Resize({Bounds().Width() + growth, Bounds().Height()});
}

win::Reply DvmDlg::OnMessage(const win::Message& message)
{
    switch (message.id)
    {
    case WM_SHOWWINDOW:
        if (message.lParam == 0)
        { // not merely following its owner into or out of the task bar
            SetRunning(message.wParam != FALSE);
        }
        break;
    case WM_ERASEBKGND:
        return TRUE;
    case WM_CTLCOLORSTATIC:
        win::Dc(reinterpret_cast<HDC>(message.wParam)).UseTextColour(CurrentColour());
        return win::Param<HBRUSH>(m_background);
    default:
        break;
    }
    return Dialog::OnMessage(message);
}

bool DvmDlg::OnCommand(int id, int /*notification*/)
{
    if (id == IDC_DVM_RUN)
    {
        SetRunning(!m_running);
        return true;
    }
    if (id == IDC_DVM_ALL_BIG || std::ranges::count(kRows, id, &Row::bigBox) != 0)
    {
        OnSizeBox(id);
        return true;
    }
    return false;
}

void DvmDlg::SetRunning(bool running)
{
    m_running = running;
    Item(IDC_DVM_RUN).SetText(running ? "Stop" : "Run");
    if (running)
    {
        StartTimer(kRequestTimer, Voltmeter::kRequestPeriodMs);
    }
    else
    {
        StopTimer(kRequestTimer);
    }
}

void DvmDlg::OnTimer(UINT_PTR /*id*/)
{
    m_shell.Post(UM_DVM_UPDATE, Item<win::ComboBox>(IDC_DVM_SOURCE).Selection(), kDvmRequest);
    m_voltmeter.NoteRequest();
}

void DvmDlg::OnSizeBox(int id)
{
    const auto all = Item<win::Button>(IDC_DVM_ALL_BIG);
    if (id == IDC_DVM_ALL_BIG)
    {
        for (const Row& row : kRows)
        {
            Item<win::Button>(row.bigBox).Check(all.IsChecked());
        }
    }
    else
    {
        all.Check(
            std::ranges::all_of(kRows, [this](const Row& row) { return Item<win::Button>(row.bigBox).IsChecked(); }));
    }
    Invalidate(false);
}

void DvmDlg::ShowValues() const
{
    for (std::size_t i = 0; i < kRows.size(); ++i)
    {
        Item(kRows[i].unit).SetText(m_voltmeter.Values()[i].unit);
        Item(kRows[i].label).Invalidate(false);
    }
    Item(IDC_DVM_SOURCE_LABEL).Invalidate(false);
    Invalidate(false);
}

bool DvmDlg::OnPaint()
{
    const win::PaintDc window(*this);
    const Rect client = ClientRect();
    const win::Surface buffer(client.Extent());
    buffer.Fill(client, kBlack);

    for (std::size_t i = 0; i < kRows.size(); ++i)
    {
        const Row& row = kRows[i];
        const SevenSegments& shapes = Item<win::Button>(row.bigBox).IsChecked() ? m_bigDigits : m_smallDigits;
        DrawValue(buffer, Item(row.digits).Bounds().TopLeft(), m_voltmeter.Values()[i].digits, shapes);

        const Rect unit = Item(row.unit).Bounds();
        m_sizePicture.DrawScaled(
            buffer, Rect::At({unit.right, unit.Centre().y - kPictureSide / 2}, {kPictureSide, kPictureSide}));
    }
    window.Copy(client, buffer);
    return true;
}

void DvmDlg::DrawValue(win::Dc dc, Point topLeft, const std::string& digits, const SevenSegments& shapes) const
{
    const win::Brush brush = win::MakeBrush(CurrentColour());
    const win::SavedDc saved(dc);
    SelectObject(dc, brush);
    SelectObject(dc, GetStockObject(NULL_PEN));
    SetViewportOrgEx(dc, topLeft.x, topLeft.y, nullptr);
    for (const char character : digits)
    {
        DrawCharacter(dc, character, shapes);
        OffsetViewportOrgEx(dc, shapes.Pitch(), 0, nullptr);
    }
}

/// An entry of the channel list, in its channel's colour.
bool DvmDlg::OnDrawItem(const DRAWITEMSTRUCT& item)
{
    if (item.itemID >= m_colours.size())
    {
        return false;
    }
    const bool disabled = (item.itemState & ODS_DISABLED) != 0;
    const bool highlighted = (item.itemState & (ODS_SELECTED | ODS_COMBOBOXEDIT)) == ODS_SELECTED;
    const Colour background = highlighted ? kListGrey : kBlack;
    const Rect area = win::FromNative(item.rcItem);

    const win::Dc dc(item.hDC);
    dc.Fill(area, disabled ? win::SystemColour(COLOR_BTNFACE) : background);
    dc.UseTextColour(disabled ? kListGrey : m_colours[item.itemID]);
    dc.Text(area.Inflated(-kListTextIndent, 0), win::ComboBox(item.hwndItem).EntryText(static_cast<int>(item.itemID)),
            DT_SINGLELINE | DT_VCENTER);
    return true;
}

} // namespace kiv
