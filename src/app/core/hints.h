// The hints that come and go on the screen's information line.
#pragma once

namespace kiv
{

struct Instrument;

/// Clears the line, or shows the hint that `randomNumber` picks if the line is clear and hints are wanted.
void RotateHint(Instrument& instrument, unsigned randomNumber);

/// After a change of the interface language: a hint on the line is shown in the new language. Other lines stay.
void TranslateHint(Instrument& instrument);

} // namespace kiv
