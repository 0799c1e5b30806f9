#include "widgets/trig_sel.h"

#include "win/system.h"

#include <windowsx.h>

#include <algorithm>

namespace kiv
{
namespace
{

constexpr Colour kBackground = Rgb(128, 128, 160);
constexpr Colour kHoverFrame = Rgb(0, 0, 255);
constexpr int kRowMargin = 3;
constexpr int kArrowMargin = 12;
constexpr int kRoomAroundText = 36;

// Another window may take the pointer away while the list is opening.
constexpr UINT_PTR kRecaptureTimer = 100;
constexpr int kRecaptureDelayMs = 1000;

Point PointOf(const win::Message& message)
{
    return {GET_X_LPARAM(message.lParam), GET_Y_LPARAM(message.lParam)};
}

std::string_view Shown(std::string_view text)
{
    return text.starts_with('|') ? "∞" : text;
}

// Points to where the next level opens.
void DrawArrow(const win::Dc& dc, int y)
{
    const win::Selected pen(dc, GetStockObject(BLACK_PEN));
    const win::Selected brush(dc, GetStockObject(BLACK_BRUSH));
    dc.Polygon(std::array<Point, 3>{{{2, y}, {10, y - 5}, {10, y + 5}}});
}

void DrawHoverFrame(const win::Dc& dc, const Rect& area)
{
    const win::Pen blue = win::MakePen(kHoverFrame);
    const win::Selected pen(dc, blue.Get());
    const win::Selected brush(dc, GetStockObject(NULL_BRUSH));
    RoundRect(dc, area.left, area.top, area.right, area.bottom, 3, 3);
}

} // namespace

TrigSel::TrigSel(TrigSelParams params, TrigSelFonts fonts)
    : Dialog(win::BlankTemplate{WS_POPUP | WS_BORDER, {4, 4}}), m_params(std::move(params)), m_fonts(fonts)
{
    for (const PanelPicture picture : m_params.pictures)
        m_pictures.emplace_back(static_cast<int>(picture));
}

std::optional<int> TrigSel::Run(win::WindowRef owner)
{
    DoModal(owner);
    return m_choice;
}

void TrigSel::OnInitDialog()
{
    const Rect workArea = win::WorkAreaNear(Rect::At(m_params.anchor, {1, 1}));
    m_params.FitHeight(workArea.Height() - 2 * GetSystemMetrics(SM_CYEDGE));
    RECT frame = win::ToNative(Rect::At({}, {ListWidth(), m_params.entryHeight * m_params.Count()}));
    AdjustWindowRect(&frame, Style(), FALSE);
    Move(PlaceList(m_params.anchor, win::FromNative(frame).Extent(), workArea));

    SetCapture(*this);
    StartTimer(kRecaptureTimer, kRecaptureDelayMs);
}

int TrigSel::ListWidth() const
{
    if (m_params.width)
        return *m_params.width;
    const win::ClientDc dc(*this);
    const win::Selected font(dc, m_fonts.front().Get());
    int widest = 0;
    for (const std::string& text : m_params.texts)
        widest = std::max(widest, dc.TextSize(text).cx);
    return widest + kRoomAroundText;
}

void TrigSel::OnTimer(UINT_PTR id)
{
    StopTimer(id);
    if (IsEnabled())
        SetCapture(*this);
}

win::Reply TrigSel::OnMessage(const win::Message& message)
{
    if (message.id == (m_params.selectOnButtonDown ? WM_LBUTTONDOWN : WM_LBUTTONUP))
    {
        OnClick(PointOf(message));
        return 0;
    }
    switch (message.id)
    {
    case WM_MOUSEMOVE:
        Hover(PointOf(message));
        break;
    case WM_RBUTTONDOWN:
        if (!ClientRect().Contains(PointOf(message)))
            EndDialog(IDCANCEL);
        break;
    case WM_SETFOCUS:
        SetCapture(*this);
        break;
    case WM_ERASEBKGND:
        return TRUE;
    }
    return Dialog::OnMessage(message);
}

// Off screen, so that the frame follows the pointer without flicker.
bool TrigSel::OnPaint()
{
    const win::PaintDc window(*this);
    const Rect client = ClientRect();
    const win::Surface canvas(client.Extent());
    canvas.Fill(client, kBackground);
    canvas.UseTextColour(kWhite);
    for (int row = 0; row < m_params.Count(); ++row)
        DrawRow(canvas, row);
    window.Copy(client, canvas);
    return true;
}

void TrigSel::DrawRow(const win::Dc& dc, int row) const
{
    const Rect whole = Rect::At({0, row * m_params.entryHeight}, {ClientRect().Width(), m_params.entryHeight});
    Rect inner = whole.Inflated(-kRowMargin, -kRowMargin);
    if (m_params.HasNextLevel())
    {
        inner.left = kArrowMargin;
        DrawArrow(dc, whole.Centre().y);
    }

    if (m_params.HasPictures())
    {
        const int inset = m_params.shortPictures ? 4 : m_params.entryHeight / 10;
        const Rect area{inner.left, whole.top + inset, inner.right, whole.bottom - inset};
        m_pictures[row].DrawScaled(dc, area, m_params.shortPictures ? kShortPictureArea : kTallPictureArea);
    }
    else
        DrawLabel(dc, Shown(m_params.texts[row]), {inner.left, whole.top, inner.right, whole.bottom});

    if (row == m_hoverRow)
        DrawHoverFrame(dc, inner.Inflated(1, 1));
}

void TrigSel::DrawLabel(const win::Dc& dc, std::string_view text, const Rect& area) const
{
    const auto fits = [&](const win::Font& font) {
        const win::Selected tried(dc, font.Get());
        return dc.TextSize(text).cx <= area.Width();
    };
    const win::Selected font(dc, std::find_if(m_fonts.begin(), m_fonts.end() - 1, fits)->Get());
    dc.Text(area, text, DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_NOCLIP);
}

void TrigSel::Hover(Point point)
{
    const int row = m_params.RowAt(point.y);
    if (!ClientRect().Contains(point) || row == m_hoverRow)
        return;
    m_hoverRow = row;
    Invalidate(false);
}

// A click that cancels the next level may be a click on another row of this one.
void TrigSel::OnClick(Point point)
{
    ReleaseCapture();
    while (!m_choice && ClientRect().Contains(point))
    {
        Hover(point);
        m_choice = m_params.HasNextLevel() ? ChooseInNextLevel(m_hoverRow) : m_hoverRow;
        point = ToClient(win::PointerPosition());
    }
    EndDialog(m_choice ? IDOK : IDCANCEL);
}

std::optional<int> TrigSel::ChooseInNextLevel(int row)
{
    TrigSelParams next = m_params.NextLevel(row);
    next.anchor = ScreenRect().TopLeft();
    const std::optional<int> choice = TrigSel(std::move(next), m_fonts).Run(*this);
    return choice ? std::optional(*choice * m_params.Count() + row) : std::nullopt;
}

} // namespace kiv
