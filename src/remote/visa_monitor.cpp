#include "remote/visa_monitor.h"

#include "base/format.h"
#include "base/parse.h"
#include "base/text.h"
#include "remote/remote_ids.h"

namespace kiv
{
namespace
{

constexpr UINT kShowComposedTemplate = WM_USER + 1;
// The list view's columns share its width but for this many pixels.
constexpr int kColumnMargin = 50;

} // namespace

VisaMonitor::VisaMonitor(std::function<void(std::string_view)> write)
    : Dialog(IDD_VISA_MONITOR), m_write(std::move(write))
{
}

void VisaMonitor::Show()
{
    if (!Exists() && !Create(win::WindowRef()))
        return;
    WindowRef::Show();
    SetForegroundWindow(*this);
}

void VisaMonitor::Hide()
{
    if (Exists())
        WindowRef::Show(false);
}

void VisaMonitor::AddRow(bool newCommand, std::string_view text)
{
    m_log.AddRow(newCommand, text);
    if (Exists())
        ShowRows(newCommand);
}

void VisaMonitor::ShowRows(bool newCommand)
{
    const auto list = Item<win::ListView>(IDC_MONITOR_LIST);
    if (newCommand && !m_log.Rows().empty())
        list.AddRow(m_log.Rows().back().command);
    while (list.RowCount() > static_cast<int>(m_log.Rows().size()))
        list.Send(LVM_DELETEITEM, 0);
    const int last = list.RowCount() - 1;
    if (last < 0)
        return;
    list.SetCellText(last, 1, m_log.Rows().back().answer);
    list.Send(LVM_ENSUREVISIBLE, last, FALSE);
}

void VisaMonitor::OnInitDialog()
{
    const auto list = Item<win::ListView>(IDC_MONITOR_LIST);
    list.SetExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
    const int width = (list.ClientRect().Width() - kColumnMargin) / 2;
    list.AddColumn("Command", width);
    list.AddColumn("Return", width);
    // In the dialog's font the header cuts off the last letter of a title ("Command"); the GUI font draws it whole.
    const win::WindowRef header(reinterpret_cast<HWND>(list.Send(LVM_GETHEADER)));
    header.Send(WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), TRUE);
    for (const MonitorRow& row : m_log.Rows())
        list.SetCellText(list.AddRow(row.command), 1, row.answer);

    Item(IDC_MONITOR_MAX_ROWS).SetText(Format("%d", m_log.Maximum()));
    FillTemplates();
    Item<win::Button>(IDC_MONITOR_SORT_BY_FUNCTION).Check();
    ShowTree(true);
    for (const std::string& entry : m_history.Entries())
        Item<win::ComboBox>(IDC_MONITOR_COMMAND).Add(entry);
}

void VisaMonitor::FillTemplates()
{
    Item<win::ComboBox>(IDC_MONITOR_TREE).Fill(TemplateTree());
    Item<win::ComboBox>(IDC_MONITOR_LIST_TEMPLATES).Fill(TemplateList());
}

void VisaMonitor::ShowTree(bool tree)
{
    Item(IDC_MONITOR_TREE).Show(tree);
    Item(IDC_MONITOR_LIST_TEMPLATES).Show(!tree);
}

void VisaMonitor::OnOK()
{
    const auto box = Item<win::ComboBox>(IDC_MONITOR_COMMAND);
    const std::string command = ToUpper(box.Text());
    m_write(command);
    if (box.Count() >= static_cast<int>(CommandHistory::kSize))
        box.Remove(box.Count() - 1);
    box.Insert(0, command);
    m_history.Add(command);
    box.SetText(command);
    box.Send(CB_SETEDITSEL, 0, MAKELPARAM(0, -1));
}

void VisaMonitor::WriteChosenHistoryEntry()
{
    const auto box = Item<win::ComboBox>(IDC_MONITOR_COMMAND);
    const int chosen = box.Selection();
    if (chosen < 0)
        return;
    const std::string command = m_history.Reuse(static_cast<std::size_t>(chosen));
    box.Remove(chosen);
    box.Insert(0, command);
    box.Select(0);
    m_write(command);
    box.Send(CB_SETEDITSEL, 0, MAKELPARAM(0, -1));
}

void VisaMonitor::ChooseTemplate(std::string command)
{
    const auto box = Item<win::ComboBox>(IDC_MONITOR_COMMAND);
    box.Focus();
    const CommandBoxEdit edit = CommandBoxFor(command);
    box.SetText(edit.text);
    box.Send(CB_SETEDITSEL, 0, MAKELPARAM(edit.selectionStart, edit.selectionEnd));
}

void VisaMonitor::ReadMaximum()
{
    m_log.SetMaximum(LeadingInt(Item(IDC_MONITOR_MAX_ROWS).Text()));
}

bool VisaMonitor::OnCommand(int id, int notification)
{
    switch (id)
    {
    case IDC_MONITOR_COMMAND:
        if (notification == CBN_SELCHANGE)
            WriteChosenHistoryEntry();
        return true;
    case IDC_MONITOR_LIST_TEMPLATES:
        if (notification == CBN_SELENDOK)
        {
            const auto list = Item<win::ComboBox>(IDC_MONITOR_LIST_TEMPLATES);
            ChooseTemplate(list.EntryText(list.Selection()));
        }
        return true;
    case IDC_MONITOR_TREE:
        if (notification == CBN_SELENDOK)
        {
            const int chosen = Item<win::ComboBox>(IDC_MONITOR_TREE).Selection();
            if (chosen < 0)
                return true;
            m_composed = ComposeTemplate(TemplateTree(), static_cast<std::size_t>(chosen));
            ChooseTemplate(m_composed);
            Post(kShowComposedTemplate);
        }
        return true;
    case IDC_MONITOR_SORT_BY_FUNCTION:
    case IDC_MONITOR_SORT_BY_NAME:
        if (notification == BN_CLICKED)
            ShowTree(id == IDC_MONITOR_SORT_BY_FUNCTION);
        return true;
    case IDC_MONITOR_CLEAR:
        m_log.Clear();
        Item<win::ListView>(IDC_MONITOR_LIST).Clear();
        return true;
    case IDC_MONITOR_MAX_ROWS:
        if (notification == EN_CHANGE)
            ReadMaximum();
        return true;
    default:
        return false;
    }
}

win::Reply VisaMonitor::OnMessage(const win::Message& message)
{
    if (message.id == kShowComposedTemplate)
    {
        Item(IDC_MONITOR_TREE).SetText(m_composed);
        return 0;
    }
    return Dialog::OnMessage(message);
}

bool VisaMonitor::OnClose()
{
    Hide();
    return true;
}

} // namespace kiv
