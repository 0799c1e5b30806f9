// The print preview's printers: the installed ones, the system's default, each printer's device settings and
// margins as the user left them, and its device context.
#pragma once

#include "report/core/preview_zoom.h"
#include "win/gdi.h"
#include "win/handle.h"
#include "win/window_ref.h"

#include <optional>
#include <string>
#include <vector>

namespace kiv
{

/// For the user-interface thread. Settings are kept per printer under HKEY_LOCAL_MACHINE; without the right to
/// write there they are simply not kept.
class PreviewPrinters
{
public:
    /// The installed printers in the system's order; empty when there are none.
    const std::vector<std::string>& Names() const { return m_names; }
    void Enumerate();
    /// The system's default printer, or the first one.
    std::string GetDefaultPrinterName() const;
    int IndexOf(std::string_view name) const;

    /// Takes the printer's stored settings, or its driver's defaults when there are none or they are damaged. False
    /// when the printer cannot be reached.
    bool LoadPrinterSettings(int index);
    /// A context for the printer with its settings; null when the driver refuses.
    win::OwnedDc CreateDc(int index) const;
    std::optional<Margins> StoredMargins(int index) const;

    /// The system's page setup dialog for the printer, starting from `margins`. True when the user confirmed;
    /// the new settings and margins are then kept.
    bool RunPageSetup(win::WindowRef owner, int index, Margins& margins);

    /// Writes the settings of every printer that was used.
    void StoreAll() const;

private:
    struct Blocks
    {
        win::GlobalMemory devMode;
        win::GlobalMemory devNames;
    };

    std::string KeyOf(int index) const;
    bool LoadStored(int index);
    bool LoadDefaults(int index);

    std::vector<std::string> m_names;
    std::vector<Blocks> m_blocks;
};

} // namespace kiv
