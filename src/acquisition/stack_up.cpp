#include "acquisition/stack_up.h"

#include "acquisition/dialog_ids.h"
#include "base/format.h"
#include "hwapi/channels.h"
#include "win/controls.h"

namespace kiv
{
namespace
{

struct RowControls
{
    int check;
    int deviceId;
    int position;
};

constexpr PerUnit<RowControls> kRows{{
    {IDC_STACK_CHECK1, IDC_STACK_ID1, IDC_STACK_POSITION1},
    {IDC_STACK_CHECK2, IDC_STACK_ID2, IDC_STACK_POSITION2},
    {IDC_STACK_CHECK3, IDC_STACK_ID3, IDC_STACK_POSITION3},
    {IDC_STACK_CHECK4, IDC_STACK_ID4, IDC_STACK_POSITION4},
    {IDC_STACK_CHECK5, IDC_STACK_ID5, IDC_STACK_POSITION5},
    {IDC_STACK_CHECK6, IDC_STACK_ID6, IDC_STACK_POSITION6},
}};

} // namespace

StackUp::StackUp(StackOrder& order) : Dialog(IDD_STACK_UP), m_order(order) {}

void StackUp::OnInitDialog()
{
    const std::span rows = m_order.Rows();
    for (std::size_t row = 0; row < rows.size(); ++row)
    {
        Item(kRows[row].deviceId).SetText(rows[row].deviceId);
        const auto positions = Item<win::ComboBox>(kRows[row].position);
        for (int position = 0; position < std::ssize(rows); ++position)
            positions.Add(Format("CH%d, CH%d", ChannelOf(position, 0) + 1, ChannelOf(position, 1) + 1));
    }
    RemoveRowsFrom(rows.size());
    ShowOrder();
}

bool StackUp::OnCommand(int id, int notification)
{
    for (std::size_t row = 0; row < m_order.Rows().size(); ++row)
    {
        if (id == kRows[row].check && notification == BN_CLICKED)
            OnDeviceCheck(row);
        else if (id == kRows[row].position && notification == CBN_SELCHANGE)
            OnPositionSelected(row);
        else
            continue;
        ShowOrder();
        return true;
    }
    return false;
}

void StackUp::OnOK()
{
    if (m_order.SelectedCount() == 0)
        ShowMessage("No Device be selected!", kProgramName, MB_ICONERROR);
    else
        EndDialog(IDOK);
}

void StackUp::OnPositionSelected(std::size_t row)
{
    m_order.MoveTo(row, Item<win::ComboBox>(kRows[row].position).Selection());
}

void StackUp::OnDeviceCheck(std::size_t row)
{
    m_order.Select(row, Item<win::Button>(kRows[row].check).IsChecked());
}

void StackUp::ShowOrder() const
{
    const std::span rows = m_order.Rows();
    const std::vector<int> positions = m_order.Positions();
    for (std::size_t row = 0; row < rows.size(); ++row)
    {
        Item<win::Button>(kRows[row].check).Check(rows[row].selected);
        Item(kRows[row].deviceId).Enable(rows[row].selected);
        Item(kRows[row].position).Enable(rows[row].selected);
        Item<win::ComboBox>(kRows[row].position).Select(positions[row]);
    }
}

void StackUp::RemoveRowsFrom(std::size_t first) const
{
    if (first == kRows.size())
        return;
    for (const RowControls& row : std::span(kRows).subspan(first))
    {
        for (const int id : {row.check, row.deviceId, row.position})
            Item(id).Show(false);
    }
    const Rect button = Item(IDOK).Bounds();
    const int rise = button.top - Item(kRows[first].check).Bounds().top;
    Item(IDOK).Move(button.Moved(0, -rise));
    Resize({Bounds().Width(), Bounds().Height() - rise});
}

} // namespace kiv
