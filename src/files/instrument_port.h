// The serial line to an external instrument, which a setup slot may carry a command for.
#pragma once

#include "win/handle.h"

#include <string_view>

namespace kiv
{

/// COM1 to COM4 at 9600 baud, 8 data bits, no parity, one stop bit, with XON/XOFF. None for another number or when
/// the port cannot be opened and set up.
win::Handle OpenComPort(int port);

/// Writes the line and waits up to a second for an answer, which is not used. Ends quietly at the first failure.
void SendInstrumentCommand(int port, std::string_view line);

} // namespace kiv
