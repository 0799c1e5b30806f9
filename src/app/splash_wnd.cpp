#include "app/splash_wnd.h"

#include "win/image.h"
#include "win/system.h"

namespace kiv
{

bool CSplashWnd::ShowSplashScreen(int pictureId)
{
    if (Exists())
        return false;
    m_picture = win::DecodeImage(win::ResourceBytes(pictureId));
    if (!m_picture || !Create({.text = "Qel_KivSplashScreen",
                               .style = WS_POPUP | WS_DISABLED,
                               .bounds = Rect::At({}, win::SizeOf(m_picture))}))
        return false;
    CentreOn();
    ShowWindow(*this, SW_SHOWNOACTIVATE); // the active window would come to own the dialogs that follow
    Update();                             // no message loop runs until the main window exists
    return true;
}

void CSplashWnd::HideSplashScreen()
{
    Destroy();
    m_picture.Reset();
}

bool CSplashWnd::OnPaint()
{
    win::PaintDc(*this).Draw(m_picture, {});
    return true;
}

} // namespace kiv
