#include "app/kiv_app.h"

#include <windows.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    return kiv::CKivApp::InitInstance();
}
