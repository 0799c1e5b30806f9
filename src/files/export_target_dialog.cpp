#include "files/export_target_dialog.h"

#include "base/encoding.h"
#include "base/format.h"
#include "base/parse.h"
#include "files/core/export/recent_targets.h"
#include "files/export_ids.h"
#include "instrument/frame_view.h"
#include "instrument/wo_sys.h"
#include "win/file_dialog.h"

#include <algorithm>

namespace kiv
{
namespace
{

constexpr std::array kScopeRadios{IDC_SINGLE_CHANNEL, IDC_ALL_SEPARATE, IDC_ALL_SAME_FILE};

constexpr std::array<std::pair<int, TextId>, 8> kControlTexts{{
    {IDC_TARGET_NAME_LABEL, TextId::ExportFileName},
    {IDC_TARGET_BROWSE, TextId::ExportBrowse},
    {IDC_SINGLE_CHANNEL, TextId::ExportSingleChannel},
    {IDC_ALL_SEPARATE, TextId::ExportAllSeparate},
    {IDC_CHANNEL_NOTE, TextId::ExportChannelNote},
    {IDC_ALL_SAME_FILE, TextId::ExportAllSameFile},
    {IDOK, TextId::DialogOk},
    {IDCANCEL, TextId::DialogCancel},
}};

/// "CH3" is channel 2.
int ChannelOfEntry(std::string_view entry)
{
    return entry.size() > 2 ? LeadingInt(entry.substr(2)) - 1 : 0;
}

std::string Upper(std::string_view text)
{
    std::string upper(text);
    std::ranges::transform(upper, upper.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return upper;
}

} // namespace

ChSel::ChSel(Instrument& instrument, const FileKind& kind)
    : Dialog(IDD_EXPORT_TARGET), m_instrument(instrument), m_kind(kind), m_channel(instrument.files.m_iExportChSel)
{
}

void ChSel::OnInitDialog()
{
    for (const auto& [id, text] : kControlTexts)
        Item(id).SetText(woSys::LoadText(text));
    Item(IDC_CHANNEL_NOTE).Show(m_kind.m_fExportChannelNote);
    std::string caption = woSys::LoadText(TextId::ExportTargetCaption);
    if (const std::size_t dots = caption.find("..."); dots != std::string::npos)
        caption.replace(dots, 3, Upper(m_kind.m_strExportExt));
    SetText(caption);

    const bool roll = m_instrument.roll.m_fRollMode;
    const int scope = m_instrument.files.m_iExportChSel;
    FillChannelList();
    if (scope == kExportEachChannel)
        OnAllSeparate();
    else if (scope == kExportOneFile && !roll)
        OnAllSameFile();
    else
        OnSingleChannel();
    Item(IDC_ALL_SAME_FILE).Enable(!roll);

    m_recent = LoadRecentTargets(m_instrument.files.documentsFolder);
    Item<win::ComboBox>(IDC_TARGET_NAME).Fill(m_recent);
}

bool ChSel::OnCommand(int id, int notification)
{
    switch (id)
    {
    case IDC_SINGLE_CHANNEL:
        OnSingleChannel();
        return true;
    case IDC_ALL_SEPARATE:
        OnAllSeparate();
        return true;
    case IDC_ALL_SAME_FILE:
        OnAllSameFile();
        return true;
    case IDC_TARGET_CHANNEL:
        if (notification == CBN_SELCHANGE)
            OnChannelChange();
        return true;
    case IDC_TARGET_BROWSE:
        OnBrowse();
        return true;
    default:
        return false;
    }
}

void ChSel::CheckScope(int radio)
{
    for (const int id : kScopeRadios)
        Item<win::Button>(id).Check(id == radio);
}

void ChSel::OnSingleChannel()
{
    CheckScope(IDC_SINGLE_CHANNEL);
    FillChannelList();
    Item(IDC_TARGET_CHANNEL).Enable();
    Item(IDC_CHANNEL_NOTE).Enable(false);
}

// Filled whatever the scope, so that a disabled list still shows which channel a single export would take.
void ChSel::FillChannelList()
{
    const auto list = Item<win::ComboBox>(IDC_TARGET_CHANNEL);
    list.Clear();
    int selected = 0;
    const AcqParamBlock& block = LiveFrameView(m_instrument).Block();
    for (int channel = 0; channel < m_instrument.devices.ChannelCount(); ++channel)
    {
        if (block.IsChannelOff(channel))
            continue;
        const int entry = list.Add(Format("CH%d", channel + 1));
        if (channel == m_channel)
            selected = entry;
    }
    list.Select(selected);
}

void ChSel::OnAllSeparate()
{
    CheckScope(IDC_ALL_SEPARATE);
    Item(IDC_CHANNEL_NOTE).Enable();
    Item(IDC_TARGET_CHANNEL).Enable(false);
}

void ChSel::OnAllSameFile()
{
    CheckScope(IDC_ALL_SAME_FILE);
    Item(IDC_CHANNEL_NOTE).Enable(false);
    Item(IDC_TARGET_CHANNEL).Enable(false);
}

void ChSel::OnChannelChange()
{
    const auto list = Item<win::ComboBox>(IDC_TARGET_CHANNEL);
    m_channel = ChannelOfEntry(list.EntryText(list.Selection()));
}

void ChSel::OnBrowse()
{
    const std::string proposed = "*." + std::string(m_kind.m_strExportExt);
    const win::FileQuestion question{.filter = m_kind.m_strExportFilter,
                                     .defaultExtension = m_kind.m_strExportExt,
                                     .proposedName = PathFromUtf8(proposed)};
    if (const auto answer = win::AskFileToOpen(*this, question))
        Item(IDC_TARGET_NAME).SetText(PathToUtf8(answer->file));
}

void ChSel::OnOK()
{
    const std::string name = Item(IDC_TARGET_NAME).Text();
    if (name.empty())
    {
        // Nothing could be written under no name.
        Item(IDC_TARGET_NAME).Focus();
        MessageBeep(MB_ICONWARNING);
        return;
    }
    FileState& files = m_instrument.files;
    if (Item<win::Button>(IDC_ALL_SEPARATE).IsChecked())
        files.m_iExportChSel = kExportEachChannel;
    else if (Item<win::Button>(IDC_ALL_SAME_FILE).IsChecked())
        files.m_iExportChSel = kExportOneFile;
    else
        files.m_iExportChSel = ChannelOfEntry(Item(IDC_TARGET_CHANNEL).Text());

    PushRecentTarget(m_recent, name);
    SaveRecentTargets(files.documentsFolder, m_recent);
    m_strFilePath = PathFromUtf8(name);
    EndDialog(IDOK);
}

} // namespace kiv
