// The logger settings dialog: what the logger saves, how often, and in which format. "Start" starts it.
#pragma once

#include "hwapi/trigger_record.h"
#include "instrument/file_state.h"
#include "win/dialog.h"

namespace kiv
{

/// Edits the logger's settings in place; Cancel leaves what "Apply" has stored.
class Logger : public win::Dialog
{
public:
    Logger(LoggerState& logger, bool rollMode, TriggerMode triggerMode);

private:
    void OnInitDialog() override;
    bool OnCommand(int id, int notification) override;
    void OnOK() override;

    /// False, after a message, for an interval below the least.
    bool Store();

    LoggerState& m_logger;
    bool m_rollMode;
    TriggerMode m_triggerMode;
};

} // namespace kiv
