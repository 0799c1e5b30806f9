// The export target dialog: the file that a data export writes, with the recent names, and the channels it covers.
#pragma once

#include "files/core/links.h"
#include "instrument/instrument.h"
#include "win/dialog.h"

#include <string>
#include <vector>

namespace kiv
{

/// On OK the scope is in `m_iExportChSel` and the name, also added to the recent names, in Target().
class ChSel : public win::Dialog
{
public:
    ChSel(Instrument& instrument, const FileKind& kind);

    const std::filesystem::path& Target() const { return m_strFilePath; }

private:
    void OnInitDialog() override;
    bool OnCommand(int id, int notification) override;
    void OnOK() override;

    void OnSingleChannel();
    void OnAllSeparate();
    void OnAllSameFile();
    void OnChannelChange();
    void OnBrowse();
    void CheckScope(int radio);
    void FillChannelList();

    Instrument& m_instrument;
    FileKind m_kind;
    int m_channel; ///< the one shown in the list
    std::vector<std::string> m_recent;
    std::filesystem::path m_strFilePath;
};

} // namespace kiv
