// The hints that come and go on the screen's information line.
#pragma once

namespace kiv
{

struct Instrument;

/// Clears the line, or shows the hint that `randomNumber` picks if the line is clear and hints are wanted.
void RotateHint(Instrument& instrument, unsigned randomNumber);

/// Clears a hint that is shown, which may be in another language than the current one; true if it did.
bool ClearHint(Instrument& instrument);

} // namespace kiv
