// Ties bus decoding into the main window: the decoder libraries and the bridge that feeds them.
#pragma once

#include "bus/core/decode_bridge.h"
#include "bus/decoder_dlls.h"

namespace kiv
{

class CKivDlg;

class BusWiring
{
public:
    explicit BusWiring(CKivDlg& main);

    DecodeBridge& Bridge() { return m_bridge; }

    /// With the report flag set, decodes the frame and shows it in the Report window; without, hides that window.
    void UpdateReportWindow();

private:
    CKivDlg& m_main;
    DecoderDlls m_libraries;
    DecodeBridge m_bridge;
};

} // namespace kiv
