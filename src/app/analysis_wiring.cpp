#include "app/analysis_wiring.h"

#include "app/kiv_dlg.h"
#include "display/core/palette.h"
#include "instrument/frame_view.h"

namespace kiv
{

AnalysisWiring::AnalysisWiring(CKivDlg& main)
    : Analysis(main.m_instrument, main.m_shell, main.m_hardware, *this, palette::kColours), m_main(main)
{
    main.m_routes.OnTimer(TIMER_NEW_DATA, [this] { measurements.OnNewDataTimer(); });
    main.m_routes.OnMessage(UM_DVM_UPDATE, [this](const win::Message& message) {
        OnDvmUpdate(static_cast<int>(message.wParam), message.lParam);
    });
    main.m_routes.OnMessage(UM_START_FFT, [this](const win::Message& message) -> win::Reply {
        const int recordLength = LiveFrameView(m_main.m_instrument).Block().sampleCount;
        return fft.OnStartFft(message.lParam != 0 ? static_cast<int>(message.lParam) : recordLength);
    });
}

void AnalysisWiring::SaveFailedFrame(int channel)
{
    m_main.m_files.quickSaver.SaveFailedFrame(channel);
}

} // namespace kiv
