#include "widgets/time_splash.h"

#include "base/format.h"

namespace kiv
{
namespace
{

constexpr UINT_PTR kCountdownTimer = 100;
constexpr int kTickMs = 1000;
constexpr int kTextId = 0xFFFF;
constexpr Size kButtonSize{60, 24};
constexpr int kFontHeight = -14;

} // namespace

TimeSplash::TimeSplash(std::string caption, std::string message, std::chrono::milliseconds lifetime, Size size)
    : Dialog(win::BlankTemplate{WS_DLGFRAME, size}), m_caption(std::move(caption)), m_message(std::move(message)),
      m_nSecs(static_cast<int>(std::chrono::ceil<std::chrono::seconds>(lifetime).count())),
      m_font(win::MakeFont("Tahoma", kFontHeight))
{
}

void TimeSplash::OnInitDialog()
{
    SetText(m_caption);
    const Rect area = ClientRect();
    const int height = area.Height();

    m_text.Create({.className = WC_STATICW,
                   .text = m_message,
                   .style = WS_CHILD | WS_VISIBLE | SS_CENTER,
                   .bounds = {area.left, height / 5, area.right, height * 2 / 3},
                   .parent = *this,
                   .id = kTextId});
    m_text.SetFont(m_font);

    const Point corner{area.Centre().x - kButtonSize.cx / 2, height * 4 / 5 - kButtonSize.cy / 2};
    m_button.Create({.className = WC_BUTTONW,
                     .text = Countdown(),
                     .style = WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON,
                     .bounds = Rect::At(corner, kButtonSize),
                     .parent = *this,
                     .id = IDOK});
    m_button.SetFont(m_font);

    StartTimer(kCountdownTimer, kTickMs);
}

void TimeSplash::OnTimer(UINT_PTR id)
{
    if (id != kCountdownTimer)
        return;
    --m_nSecs;
    m_button.SetText(Countdown());
    if (m_nSecs <= 0)
    {
        StopTimer(kCountdownTimer);
        Post(WM_CLOSE);
    }
}

std::string TimeSplash::Countdown() const
{
    return Format("%d Sec.", std::max(m_nSecs, 0));
}

} // namespace kiv
