// The 40 setup slots, setup files, and the recall of a setup from either.
#pragma once

#include "files/core/links.h"
#include "files/core/setup/setup_record.h"

namespace kiv
{

/// What a setup file is to hold, or what is to be taken from it.
enum class SetupScope
{
    Current,
    WithSlots,
};

/// For the user-interface thread. An operation on a slot that does not exist does nothing.
class Setups
{
public:
    explicit Setups(const FileLinks& links) : m_links(links) {}

    /// Stores the settings in force, under the time that the caller has put into `m_i64SetupTime`.
    void SaveSetupSlot(int slot);
    void SaveSetupSlot(int slot, const SetupRecord& setup);
    /// What the slot lacks is taken from the settings in force. Nothing when its file cannot be opened.
    [[nodiscard]] std::optional<SetupRecord> LoadSetupSlot(int slot) const;
    /// The undo slot cannot be deleted.
    void DeleteSetupSlot(int slot);
    /// The slot's command for the external instrument with its line feed, as it goes out on the serial line; empty
    /// when it has none.
    [[nodiscard]] std::string InstrumentCommand(int slot) const;

    /// An empty slot changes nothing.
    void RecallSetup(int slot);
    void RecallSetup(SetupRecord setup);

    /// A failure is shown to the user and leaves an existing file whole.
    bool ExportSetupFile(const std::filesystem::path& path, SetupScope scope);
    /// A file that is refused changes nothing, and is reported unless `quiet`.
    bool ImportSetupFile(const std::filesystem::path& path, SetupScope scope, bool quiet = false);

private:
    FileLinks m_links;
};

} // namespace kiv
