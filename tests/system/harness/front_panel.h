// Works the front panel of a running program with the pointer, at the window size of a first start.
#pragma once

#include "instrument/messages.h"
#include "instrument/panel_state.h"
#include "system/harness/input.h"
#include "system/harness/program.h"

namespace kiv::test
{

class FrontPanel
{
public:
    /// Waits until the program is ready.
    explicit FrontPanel(const Program& program) : m_program(program), m_main(program.WaitUntilReady()) {}

    win::WindowRef Main() const { return m_main; }
    /// Where item 0..9 is drawn.
    static Rect ItemArea(int item) { return Rect::At({557, 67 + 40 * item}, {86, 40}); }

    void ClickButton(Command command, MouseButton button = MouseButton::Left) const;
    void ShowPage(PanelPage page) const;
    void ClickItem(int item, MouseButton button = MouseButton::Left) const;

    /// Waits for a pop-up list.
    win::WindowRef List() const;
    /// Clicks a row of the open list, which has `rowCount` of them, and waits for it to close.
    void ClickRow(int row, int rowCount) const;
    /// Clicks an item and then a row of its list.
    void Choose(int item, int row, int rowCount) const;

private:
    const Program& m_program;
    win::WindowRef m_main;
};

} // namespace kiv::test
