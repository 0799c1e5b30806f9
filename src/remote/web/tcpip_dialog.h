// The TCP/IP settings dialog: server or viewer, the port, the server's address and the poll period.
#pragma once

#include "instrument/remote_state.h"
#include "win/dialog.h"

namespace kiv
{

class Tcpip : public win::Dialog
{
public:
    /// Edits the remote settings, which change only when the dialog ends with OK.
    explicit Tcpip(RemoteState& remote);

private:
    void OnInitDialog() override;
    bool OnCommand(int id, int notification) override;
    void OnOK() override;
    bool PreTranslateMessage(MSG& message) override;
    void UpdateControls();
    void OnDefault();
    bool IsServerChecked() const;

    RemoteState& m_remote;
};

} // namespace kiv
