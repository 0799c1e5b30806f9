// The "Hot-Key Settings" dialog, the prompt that records a key for it, and the prompt for a setup slot's key.
#pragma once

#include "panel/core/dialogs/hot_key_rows.h"
#include "win/dialog.h"

namespace kiv
{

/// Edits a copy of the user's bindings and writes them to `keys` on OK.
class HotKey final : public win::Dialog
{
public:
    explicit HotKey(HotKeys& keys);

    /// The text of a binding in the list.
    static std::string FormatKeyName(std::int32_t keyValue, std::int32_t modifiers);

    // What KeyRec answers; bit 8 of the key is the hardware button.
    std::int32_t m_iRecKey = 0;
    std::int32_t m_iRecState = 0;
    const HotKeyRows& Rows() const { return m_rows; }

private:
    void OnInitDialog() override;
    bool OnCommand(int id, int notification) override;
    void OnOK() override {} // Enter does not end the dialog
    void Record();
    void ShowRow(int row) const;

    win::ListView List() const;

    HotKeys& m_keys;
    HotKeyRows m_rows;
};

/// Waits for a key that no row has yet; "This is already in use!" for a second otherwise.
class KeyRec final : public win::Dialog
{
public:
    explicit KeyRec(HotKey& owner);

    int m_iMsgState = 0; ///< 1 while the warning is shown

private:
    bool OnPaint() override;
    void OnTimer(UINT_PTR id) override;
    bool PreTranslateMessage(MSG& message) override;
    void OnOK() override { OnKey(VK_RETURN); }
    void OnCancel() override { OnKey(VK_ESCAPE); }
    void OnKey(int key);

    HotKey& m_owner;
};

/// Asks for '1'..'9' or 'A'..'Z' and posts it to the main window as Command::SetupKey.
class PressKey final : public win::Dialog
{
public:
    explicit PressKey(win::WindowRef main);

private:
    bool OnPaint() override;
    bool PreTranslateMessage(MSG& message) override;

    win::WindowRef m_main;
};

} // namespace kiv
