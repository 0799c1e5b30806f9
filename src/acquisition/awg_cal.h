// The service dialog that takes the timing correction of the waveform generator.
#pragma once

#include "win/dialog.h"

namespace kiv
{

class HardwareLibrary;

/// Modeless; one object serves every opening.
class AwgCal : public win::Dialog
{
public:
    explicit AwgCal(HardwareLibrary& hardware);

    /// Puts the library into generator calibration and shows the dialog with an empty field.
    void Open(win::WindowRef owner);

private:
    void OnOK() override;
    void OnCancel() override;

    HardwareLibrary& m_hardware;
};

} // namespace kiv
