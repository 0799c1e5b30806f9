// Ties the screen to the main window's painting and sizing, and to the subsystems whose results it draws.
#pragma once

#include "display/screen.h"

namespace kiv
{

class CKivDlg;

class DisplayWiring final : public Screen
{
public:
    explicit DisplayWiring(CKivDlg& main);

private:
    void Paint();

    CKivDlg& m_main;
};

} // namespace kiv
