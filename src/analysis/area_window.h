// The window that lists every measurement of every shown channel over the marked area.
#pragma once

#include "analysis/core/text_table.h"
#include "analysis/table_list.h"
#include "win/dialog.h"

namespace kiv
{

/// Modal. The table is a snapshot: it does not follow later frames.
class AreaMeas final : public win::Dialog
{
public:
    explicit AreaMeas(TextTable table);

private:
    void OnInitDialog() override;
    void OnSize(Size client) override;
    win::Reply OnNotify(NMHDR& notification) override;

    [[nodiscard]] TableList List() const;

    TextTable m_table;
};

} // namespace kiv
