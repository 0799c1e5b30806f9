// Changes the settings between triggered capture and roll mode, and remembers what to go back to.
#pragma once

#include "panel/core/panel_context.h"

#include <cstdint>
#include <optional>

namespace kiv
{

class RollSwitch
{
public:
    /// References, math and the spectrum are switched off for good.
    void Enter(const PanelContext& panel);
    void Leave(const PanelContext& panel);

private:
    struct TriggeredSettings
    {
        AcqParamBlock m_AcqParamSaved;
        RunState m_iRunStateSaved;
        std::int32_t m_iRecordLengthSaved;
        bool m_fSinXSaved;
        int fftZoomNum;
        int fftZoomDen;
    };

    static TriggeredSettings Remember(const Instrument& instrument);
    static void Restore(Instrument& instrument, const TriggeredSettings& saved);

    std::optional<TriggeredSettings> m_triggered; // while rolling; capture thread only
};

} // namespace kiv
