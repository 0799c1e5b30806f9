// Views of the standard controls, as `Item<Kind>(id)` returns them. Indexes count from 0, and -1 is none.
#pragma once

#include "win/window_ref.h"

#include <commctrl.h>
#include <utility>

namespace kiv::win
{

/// A push button, check box or radio button.
class Button : public WindowRef
{
public:
    using WindowRef::WindowRef;

    bool IsChecked() const { return Send(BM_GETCHECK) == BST_CHECKED; }
    void Check(bool checked = true) const { Send(BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED); }
};

class Edit : public WindowRef
{
public:
    using WindowRef::WindowRef;

    void LimitLength(int characters) const { Send(EM_SETLIMITTEXT, characters); }
    void SetReadOnly(bool readOnly) const { Send(EM_SETREADONLY, readOnly); }
    /// Start and end, in UTF-16 units; they are equal for a bare caret.
    std::pair<int, int> Selection() const;
    void Select(int start, int end) const { Send(EM_SETSEL, start, end); }
    void SelectAll() const { Select(0, -1); }
    void ReplaceSelection(std::string_view text) const { Send(EM_REPLACESEL, FALSE, ToWide(text).c_str()); }
};

/// List boxes and combo boxes do the same with different message numbers.
struct ListMessages
{
    UINT add, insert, remove, clear, count, selection, select, textLength, text;
};

template <ListMessages kMessages>
class TextList : public WindowRef
{
public:
    using WindowRef::WindowRef;

    /// Returns the new entry's index.
    int Add(std::string_view text) const { return static_cast<int>(Send(kMessages.add, 0, ToWide(text).c_str())); }
    void Insert(int index, std::string_view text) const { Send(kMessages.insert, index, ToWide(text).c_str()); }
    void Remove(int index) const { Send(kMessages.remove, index); }
    void Clear() const { Send(kMessages.clear); }
    /// Replaces the entries by a range of texts.
    template <class Texts>
    void Fill(const Texts& texts) const
    {
        Clear();
        for (const auto& text : texts)
            Add(text);
    }

    int Count() const { return static_cast<int>(Send(kMessages.count)); }
    int Selection() const { return static_cast<int>(Send(kMessages.selection)); }
    void Select(int index) const { Send(kMessages.select, index); }

    /// Empty for an index that the list lacks.
    std::string EntryText(int index) const
    {
        const LRESULT length = Send(kMessages.textLength, index);
        if (length <= 0)
            return {};
        std::wstring text(static_cast<size_t>(length), L'\0');
        Send(kMessages.text, index, text.data());
        return FromWide(text.c_str());
    }
};

using ListBox = TextList<ListMessages{LB_ADDSTRING, LB_INSERTSTRING, LB_DELETESTRING, LB_RESETCONTENT, LB_GETCOUNT,
                                      LB_GETCURSEL, LB_SETCURSEL, LB_GETTEXTLEN, LB_GETTEXT}>;
using ComboBox = TextList<ListMessages{CB_ADDSTRING, CB_INSERTSTRING, CB_DELETESTRING, CB_RESETCONTENT, CB_GETCOUNT,
                                       CB_GETCURSEL, CB_SETCURSEL, CB_GETLBTEXTLEN, CB_GETLBTEXT}>;

class Slider : public WindowRef
{
public:
    using WindowRef::WindowRef;

    void SetRange(int lowest, int highest) const
    {
        Send(TBM_SETRANGEMIN, FALSE, lowest);
        Send(TBM_SETRANGEMAX, TRUE, highest);
    }
    int Position() const { return static_cast<int>(Send(TBM_GETPOS)); }
    void SetPosition(int position) const { Send(TBM_SETPOS, TRUE, position); }
};

class Spin : public WindowRef
{
public:
    using WindowRef::WindowRef;

    void SetRange(int lowest, int highest) const { Send(UDM_SETRANGE32, lowest, highest); }
    int Position() const { return static_cast<int>(Send(UDM_GETPOS32)); }
    void SetPosition(int position) const { Send(UDM_SETPOS32, 0, position); }
};

class ScrollBar : public WindowRef
{
public:
    using WindowRef::WindowRef;

    void SetRange(int lowest, int highest, int page = 0) const;
    int Position() const { return GetScrollPos(m_window, SB_CTL); }
    void SetPosition(int position) const { SetScrollPos(m_window, SB_CTL, position, TRUE); }
    /// Where the thumb is while it is dragged, in all 32 bits.
    int TrackPosition() const;
};

class TabControl : public WindowRef
{
public:
    using WindowRef::WindowRef;

    void Add(std::string_view text) const;
    void SetTitle(int index, std::string_view text) const;
    int Selection() const { return static_cast<int>(Send(TCM_GETCURSEL)); }
    void Select(int index) const { Send(TCM_SETCURSEL, index); }
    /// The room for a page, in the coordinates of the control's parent.
    Rect PageArea() const;
};

/// A list view in report mode.
class ListView : public WindowRef
{
public:
    using WindowRef::WindowRef;

    void SetExtendedStyle(DWORD style) const { Send(LVM_SETEXTENDEDLISTVIEWSTYLE, 0, style); }
    void AddColumn(std::string_view title, int width, int alignment = LVCFMT_LEFT) const;
    int ColumnCount() const;
    /// Returns the new row's index.
    int AddRow(std::string_view text) const;
    int RowCount() const { return static_cast<int>(Send(LVM_GETITEMCOUNT)); }
    void Clear() const { Send(LVM_DELETEALLITEMS); }
    std::string CellText(int row, int column) const;
    void SetCellText(int row, int column, std::string_view text) const;
    /// The first selected row.
    int Selection() const { return static_cast<int>(Send(LVM_GETNEXTITEM, -1, LVNI_SELECTED)); }
    void Select(int row) const;
};

class TreeView : public WindowRef
{
public:
    using WindowRef::WindowRef;

    /// Appends a node; `data` is the caller's own.
    HTREEITEM Add(std::string_view text, HTREEITEM parent = TVI_ROOT, LPARAM data = 0) const;
    LPARAM DataOf(HTREEITEM node) const;
    void SetNodeText(HTREEITEM node, std::string_view text) const;
    void SetNodeImage(HTREEITEM node, int image) const;
    void Expand(HTREEITEM node) const { Send(TVM_EXPAND, TVE_EXPAND, node); }
    HTREEITEM Selection() const { return reinterpret_cast<HTREEITEM>(Send(TVM_GETNEXTITEM, TVGN_CARET)); }
    void Select(HTREEITEM node) const { Send(TVM_SELECTITEM, TVGN_CARET, node); }
};

class ToolTip : public WindowRef
{
public:
    using WindowRef::WindowRef;

    /// A tip window that lives as long as `owner`.
    static ToolTip CreateFor(WindowRef owner);
    /// Gives a control its tip, or a new one.
    void SetTip(WindowRef control, std::string_view text) const;
};

} // namespace kiv::win
