// Ties bus decoding into the main window: the decoder libraries and the bridge that feeds them.
#pragma once

#include "bus/bus_dialog_host.h"
#include "bus/core/decode_bridge.h"
#include "bus/decoder_dlls.h"

namespace kiv
{

class CKivDlg;

class BusWiring final : public BusDialogHost
{
public:
    explicit BusWiring(CKivDlg& main);

    DecodeBridge& Bridge() { return m_bridge; }

    /// With the report flag set, decodes the frame and shows it in the Report window; without, hides that window.
    void UpdateReportWindow();

    // BusDialogHost
    bool IsLibraryLoaded(Bus bus) const override { return m_bridge.IsLibraryLoaded(bus); }
    bool IsReportWindowShown() const override;

private:
    CKivDlg& m_main;
    DecoderDlls m_libraries;
    DecodeBridge m_bridge;
};

} // namespace kiv
