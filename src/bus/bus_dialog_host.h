// What the Decode dialog and the bus-trigger dialogs need of the main window besides the instrument's state.
#pragma once

#include "hwapi/decode_records.h"

namespace kiv
{

struct Instrument;

class BusDialogHost
{
public:
    virtual ~BusDialogHost() = default;

    /// False is what the Decode dialog calls "Decode DLL Missing".
    virtual bool IsLibraryLoaded(Bus bus) const = 0;
    virtual bool IsReportWindowShown() const = 0;
};

/// The dialogs edit the instrument in place and put back what they found when they are cancelled.
struct BusDialogContext
{
    Instrument& instrument;
    const BusDialogHost& host;
};

} // namespace kiv
