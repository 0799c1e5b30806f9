// The "Customize Configuration" dialog: display, print and behaviour options as one tree.
#pragma once

#include "panel/core/dialogs/display_options.h"
#include "panel/core/panel_context.h"
#include "win/dialog.h"
#include "win/image_list.h"

namespace kiv
{

/// Edits a copy, which Apply and OK write into the instrument.
class KivConfig : public win::Dialog
{
public:
    explicit KivConfig(const PanelContext& panel);

private:
    struct Row
    {
        OptionItem item;
        HTREEITEM node;
    };

    void OnInitDialog() override;
    win::Reply OnMessage(const win::Message& message) override;
    bool OnCommand(int id, int notification) override;
    win::Reply OnNotify(NMHDR& notification) override;
    void OnOK() override;

    void OnTreeSelChanged();
    void OnTreeClick();
    void OnTreeDblClk();
    void OnDefault();
    void OnExpand();
    void OnApply() const { m_options.ApplyTo(m_panel.instrument); }

    /// Null while a group is selected.
    const Row* SelectedRow() const;
    void EditSelectedRow();
    void PickColour(const Row& row);
    void ShowOptions() const;
    win::TreeView Tree() const;

    const PanelContext& m_panel;
    DisplayOptions m_options;
    win::ImageList m_images;
    std::vector<HTREEITEM> m_groups;
    std::vector<Row> m_rows;
    bool m_expanded = false;
};

} // namespace kiv
