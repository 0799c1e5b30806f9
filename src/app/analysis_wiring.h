// Ties measurement and analysis to the main window's messages and to the files.
#pragma once

#include "analysis/analysis.h"

namespace kiv
{

class CKivDlg;

class AnalysisWiring final : private FailedFrameStore, public Analysis
{
public:
    explicit AnalysisWiring(CKivDlg& main);

private:
    void SaveFailedFrame(int channel) override;

    CKivDlg& m_main;
};

} // namespace kiv
