// Returns a unit to the calibration that it left the factory with.
#pragma once

namespace kiv
{

class HardwareLibrary;
struct Instrument;

// An on-board unit restores its own. For the others the tables, the offset converters and the comparator codes are
// derived from the unit's factory block; without a valid block nothing changes.
void LoadFactoryCalibration(Instrument& instrument, HardwareLibrary& hardware, int unit);

} // namespace kiv
