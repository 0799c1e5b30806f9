// Ties the pointer, the wheel and the keys to the main window's messages: the portable handlers decide, this draws the
// rubber band, opens the menus, moves the window and holds the hidden key control.
#pragma once

#include "base/loan_desk.h"
#include "panel/core/keys.h"
#include "panel/core/pointer.h"
#include "panel/core/wheel.h"
#include "panel/key_edit.h"
#include "win/window.h"

namespace kiv
{

class CKivDlg;

class PointerWiring final : private KeyWindow
{
public:
    explicit PointerWiring(CKivDlg& main);

    /// Takes over the hidden edit, which the dialog's first tab stop gives the focus.
    void AttachKeyEdit();
    /// The hot-key dialog of the UTILITY page. True after OK.
    bool RunHotKeyDialog();

    /// A pop-up menu of the texts `first` to `last` of the string table, each greyed where its bit of `greyedMask` is
    /// set. A sender lends it here while it sends UM_STRING_MENU with the loan's ticket.
    struct RangeMenuRequest
    {
        std::uint32_t greyedMask;
        std::int32_t first;
        std::int32_t last;
    };
    LoanDesk<const RangeMenuRequest>& RangeMenus() { return m_rangeMenus; }

private:
    win::Reply OnLeftDown(const win::Message& message, bool isDoubleClick);
    win::Reply OnLeftUp(const win::Message& message);
    win::Reply OnRightDown(const win::Message& message);
    win::Reply OnRightUp(const win::Message& message);
    win::Reply OnMove(const win::Message& message);
    void OnWheelAt(const win::Message& message);
    void OnKey(const win::Message& message, bool isRelease);
    void OnFlingTick();
    void OnCursorsIntoView();
    void OnMeasureMenu(const win::Message& message);
    void OnRangeMenu(const win::Message& message);

    void ApplyPress(const PointerInput::Press& press);
    void ReleaseSizeGrip(Point point);
    void DrawRegion();
    void EraseRegion();
    void ShowAreaMenu();
    void RunPopup(HMENU menu, Point screenPoint, UINT flags);
    void FocusKeys() const;

    // KeyWindow
    std::filesystem::path ProgramFolder() const override;
    void OpenHelp(const std::filesystem::path& file) override;
    void SetTopMost(bool topMost) override;
    void ClickAt(Point point) override;
    void AskSetupKey() override;
    void ShowAwgCalibration() override;

    CKivDlg& m_main;
    PointerInput m_pointer;
    WheelInput m_wheel;
    KeyInput m_keys;
    KivKeyProc m_keyEdit;
    struct WindowDrag
    {
        Point pointer;      ///< on the screen, at the press
        Point windowOrigin; ///< the window's top-left corner then
    };
    WindowDrag m_windowDrag{};
    Rect m_bandShown{}; ///< normalised; empty when none is drawn
    Rect m_textShown{};
    LoanDesk<const RangeMenuRequest> m_rangeMenus;
};

} // namespace kiv
