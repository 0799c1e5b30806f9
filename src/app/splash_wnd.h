// The picture that is shown while the program starts.
#pragma once

#include "win/window.h"

namespace kiv
{

class CSplashWnd : public win::Window
{
public:
    /// False when it is shown already or the picture is missing.
    bool ShowSplashScreen(int pictureId);
    void HideSplashScreen();

private:
    bool OnPaint() override;

    win::Bitmap m_picture;
};

} // namespace kiv
