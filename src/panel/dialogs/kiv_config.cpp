#include "panel/dialogs/kiv_config.h"

#include "panel/dialogs/settings_ids.h"
#include "panel/dialogs/value_dialogs.h"
#include "widgets/color_tool.h"
#include "win/image.h"
#include "win/system.h"

namespace kiv
{
namespace
{

// A dialog opens only after the tree has finished with the click that asked for it.
constexpr UINT kEditRowMessage = WM_APP;

constexpr int kImageSide = 16;
constexpr Point kPickerOffset{65, 12};

} // namespace

KivConfig::KivConfig(const PanelContext& panel)
    : Dialog(IDD_KIV_CONFIG), m_panel(panel), m_options(DisplayOptions::Of(panel.instrument))
{
}

void KivConfig::OnInitDialog()
{
    m_images.Reset(ImageList_Create(kImageSide, kImageSide, ILC_COLOR24, 0, 4));
    ImageList_Add(m_images, win::DecodeImage(win::ResourceBytes(IDR_OPTION_STRIP)), nullptr);
    Tree().Send(TVM_SETIMAGELIST, TVSIL_NORMAL, m_images.Get());

    for (const OptionGroup& group : OptionTree(m_panel.instrument.devices.IsOnBoardCal()))
    {
        const HTREEITEM parent = m_groups.emplace_back(Tree().Add(group.caption));
        Tree().SetNodeImage(parent, group.image);
        for (const OptionItem& item : group.items)
            m_rows.push_back({item, Tree().Add({}, parent)});
    }
    ShowOptions();
}

win::Reply KivConfig::OnMessage(const win::Message& message)
{
    if (message.id != kEditRowMessage)
        return Dialog::OnMessage(message);
    EditSelectedRow();
    return 0;
}

bool KivConfig::OnCommand(int id, int /*notification*/)
{
    if (id == IDC_DEFAULT_OPTIONS)
        OnDefault();
    else if (id == IDC_EXPAND_OPTIONS)
        OnExpand();
    else if (id == IDC_APPLY_OPTIONS)
        OnApply();
    else
        return false;
    return true;
}

win::Reply KivConfig::OnNotify(NMHDR& notification)
{
    if (notification.idFrom != IDC_OPTION_TREE)
        return {};
    if (notification.code == TVN_SELCHANGEDW)
        OnTreeSelChanged();
    else if (notification.code == NM_CLICK)
        OnTreeClick();
    else if (notification.code == NM_DBLCLK)
        OnTreeDblClk();
    return {};
}

void KivConfig::OnOK()
{
    OnApply();
    m_panel.Repaint();
    EndDialog(IDOK);
}

void KivConfig::OnTreeSelChanged()
{
    const Row* row = SelectedRow();
    if (!row)
        return;
    if (row->item.kind == OptionItem::Kind::Label)
        Post(kEditRowMessage);
    row->item.Press(m_options);
    ShowOptions();
}

// A click on the selected item changes no selection, but must act all the same.
void KivConfig::OnTreeClick()
{
    TVHITTESTINFO hit{.pt = win::ToNative(Tree().ToClient(win::PointerPosition()))};
    Tree().Send(TVM_HITTEST, 0, &hit);
    if (hit.hItem == Tree().Selection())
        OnTreeSelChanged();
}

void KivConfig::OnTreeDblClk()
{
    const Row* row = SelectedRow();
    if (row && row->item.kind == OptionItem::Kind::Colour)
        Post(kEditRowMessage);
    else
        OnTreeClick();
}

void KivConfig::OnDefault()
{
    m_options = {};
    ShowOptions();
}

void KivConfig::OnExpand()
{
    m_expanded = !m_expanded;
    for (const HTREEITEM group : m_groups)
        Tree().Send(TVM_EXPAND, m_expanded ? TVE_EXPAND : TVE_COLLAPSE, group);
    Tree().Send(TVM_ENSUREVISIBLE, 0, m_groups.front());
}

const KivConfig::Row* KivConfig::SelectedRow() const
{
    const auto row = std::ranges::find(m_rows, Tree().Selection(), &Row::node);
    return row == m_rows.end() ? nullptr : &*row;
}

void KivConfig::EditSelectedRow()
{
    const Row* row = SelectedRow();
    if (!row || !IsEnabled())
        return;
    if (row->item.kind == OptionItem::Kind::Label)
        LabelName(m_options.labels[row->item.value]).DoModal(*this);
    else if (row->item.kind == OptionItem::Kind::Colour)
        PickColour(*row);
    ShowOptions();
}

void KivConfig::PickColour(const Row& row)
{
    RECT line{};
    TreeView_GetItemRect(Tree(), row.node, &line, FALSE);
    CColorTool(m_options.colours[row.item.value],
               ToScreen(win::FromNative(POINT{line.left, line.bottom}) + kPickerOffset))
        .DoModal(*this);
}

void KivConfig::ShowOptions() const
{
    for (const Row& row : m_rows)
    {
        Tree().SetNodeText(row.node, row.item.Text(m_options));
        Tree().SetNodeImage(row.node, row.item.Image(m_options));
    }
}

win::TreeView KivConfig::Tree() const
{
    return Item<win::TreeView>(IDC_OPTION_TREE);
}

} // namespace kiv
