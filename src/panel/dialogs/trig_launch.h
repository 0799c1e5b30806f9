// The dialog for the program that a trigger starts.
#pragma once

#include "instrument/acquisition_state.h"
#include "win/dialog.h"

namespace kiv
{

class TrigLaunch : public win::Dialog
{
public:
    explicit TrigLaunch(TriggerOptions& options);

private:
    void OnInitDialog() override;
    bool OnCommand(int id, int notification) override;
    void OnOK() override;

    TriggerOptions& m_options;
};

} // namespace kiv
