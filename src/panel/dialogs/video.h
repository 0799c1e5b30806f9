// The video trigger's dialog: standard, line frequency and line, typed or identified from the signal.
#pragma once

#include "acquisition/core/worker.h"
#include "panel/core/dialogs/video_identification.h"
#include "panel/core/panel_context.h"
#include "widgets/edits.h"
#include "win/dialog.h"

namespace kiv
{

/// Writes the settings only on OK; an identification just fills in the controls.
class Video : public win::Dialog
{
public:
    explicit Video(const PanelContext& panel);

private:
    void OnInitDialog() override;
    win::Reply OnMessage(const win::Message& message) override;
    bool OnCommand(int id, int notification) override;
    void OnTimer(UINT_PTR id) override;
    void OnOK() override;

    VideoStandard Standard() const;
    void LimitLineToStandard() const;
    void ShowLineFrequency() const;
    void OnIdentify();
    void IdentifyThread();
    void OnIdentified();
    void SetBusy(bool busy);

    const PanelContext& m_panel;
    std::int32_t m_customMillihertz;
    CColorEdit m_frequency;
    int m_blinkPhase = 0;
    VideoFinding m_finding; ///< the worker's until it posts that it is done
    Worker m_worker;
};

} // namespace kiv
