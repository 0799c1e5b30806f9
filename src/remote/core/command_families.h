// The handlers that the top table and more than one family reach, by family. Each family keeps its sub-tables and
// the rest of its handlers in its own file. All follow RemoteCmdHandler.
#pragma once

#include "remote/core/command_tree.h"

namespace kiv
{

// Declares or defines a handler; not every handler needs every argument.
#define KIV_REMOTE_HANDLER(name)                                                                                       \
    void name([[maybe_unused]] RemoteCommands& remote, [[maybe_unused]] std::string command,                           \
              [[maybe_unused]] std::string& reply, [[maybe_unused]] int length,                                        \
              [[maybe_unused]] const AcqParamBlock& data)

// The instrument as a whole (instrument_commands.cpp)
KIV_REMOTE_HANDLER(CmdRst);
KIV_REMOTE_HANDLER(CmdIdnQuery);
KIV_REMOTE_HANDLER(CmdStbQuery);
KIV_REMOTE_HANDLER(CmdNumChsQuery);
KIV_REMOTE_HANDLER(CmdShutdown);
KIV_REMOTE_HANDLER(CmdForceTrigger);
KIV_REMOTE_HANDLER(CmdRunStop);
KIV_REMOTE_HANDLER(CmdLock);
KIV_REMOTE_HANDLER(CmdUnlock);
KIV_REMOTE_HANDLER(CmdExport);
KIV_REMOTE_HANDLER(CmdImport);
KIV_REMOTE_HANDLER(CmdTemperatureQuery);

// Acquisition and the time base (acquire_commands.cpp)
KIV_REMOTE_HANDLER(CmdAcquireModeQuery);
KIV_REMOTE_HANDLER(CmdAcquireMode);
KIV_REMOTE_HANDLER(CmdAcquireResolution);
KIV_REMOTE_HANDLER(DispatchHor);
KIV_REMOTE_HANDLER(CmdTrigPosition); // also in the "TRIGGER:A:" table

// Waveform transfer (waveform_commands.cpp)
KIV_REMOTE_HANDLER(CmdWaveformQuery);
KIV_REMOTE_HANDLER(CmdDataSourceCh);
KIV_REMOTE_HANDLER(DispatchWfmPre);
KIV_REMOTE_HANDLER(CmdWfmReadyQuery);

// The trigger and its methods (trigger_commands.cpp)
KIV_REMOTE_HANDLER(DispatchTrigA);
KIV_REMOTE_HANDLER(DispatchTrigB);

// The channels (channel_commands.cpp)
KIV_REMOTE_HANDLER(DispatchChannel);

// Measurements (measure_commands.cpp)
KIV_REMOTE_HANDLER(DispatchMeas);

// Cursors and the display (cursor_commands.cpp)
KIV_REMOTE_HANDLER(DispatchDisplay);
KIV_REMOTE_HANDLER(DispatchCursor);

// Analysis: references, pass/fail, calibration, math and the spectrum (analysis_commands.cpp)
KIV_REMOTE_HANDLER(CmdRecall);
KIV_REMOTE_HANDLER(DispatchPassFail);
KIV_REMOTE_HANDLER(DispatchCal);
KIV_REMOTE_HANDLER(DispatchMath);
KIV_REMOTE_HANDLER(DispatchFft);

} // namespace kiv
