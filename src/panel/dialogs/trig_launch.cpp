#include "panel/dialogs/trig_launch.h"

#include "base/encoding.h"
#include "panel/dialogs/settings_ids.h"
#include "win/file_dialog.h"

namespace kiv
{

TrigLaunch::TrigLaunch(TriggerOptions& options) : Dialog(IDD_TRIG_LAUNCH), m_options(options) {}

void TrigLaunch::OnInitDialog()
{
    Item(IDC_VALUE).SetText(m_options.strLaunch.Get());
    Item<win::Button>(IDC_ENABLE_LAUNCH).Check(m_options.fActLaunch);
    Item<win::Button>(m_options.fLaunchType ? IDC_LAUNCH_ALWAYS : IDC_LAUNCH_ONCE).Check();
}

bool TrigLaunch::OnCommand(int id, int /*notification*/)
{
    if (id != IDC_BROWSE_PROGRAM)
        return false;
    const win::FileQuestion program{.filter = "Execution File(*.exe)|*.exe|All Files(*.*)|*.*||",
                                    .defaultExtension = "exe",
                                    .proposedName = "*.exe"};
    if (const auto answer = win::AskFileToOpen(*this, program))
        Item(IDC_VALUE).SetText(PathToUtf8(answer->file));
    return true;
}

void TrigLaunch::OnOK()
{
    m_options.strLaunch.Set(Item(IDC_VALUE).Text());
    m_options.fLaunchType = Item<win::Button>(IDC_LAUNCH_ALWAYS).IsChecked();
    m_options.fActLaunch = Item<win::Button>(IDC_ENABLE_LAUNCH).IsChecked();
    EndDialog(IDOK);
}

} // namespace kiv
