#include "widgets/edits.h"

#include "base/parse.h"
#include "widgets/core/pattern_entry.h"
#include "widgets/core/wheel_step.h"
#include "win/controls.h"

namespace kiv
{
namespace
{

bool IsNotification(const win::Message& message, int code)
{
    return message.id == WM_COMMAND && HIWORD(message.wParam) == code;
}

// The answer to WM_CTLCOLOREDIT, which a read-only or disabled edit does not send.
LRESULT Paint(const win::Message& request, Colour text, Colour background)
{
    const auto dc = reinterpret_cast<HDC>(request.wParam);
    SetTextColor(dc, text);
    SetBkColor(dc, background);
    SetDCBrushColor(dc, background);
    return win::Param(GetStockObject(DC_BRUSH));
}

} // namespace

win::Reply CheckingEdit::OnChildNotify(const win::Message& message)
{
    constexpr Colour kInvalid = Rgb(255, 0, 0);
    if (message.id == WM_CTLCOLOREDIT)
        return Paint(message, m_isValid ? kBlack : kInvalid, win::SystemColour(COLOR_WINDOW));
    if (IsNotification(message, EN_CHANGE))
        OnTextChanged();
    else if (IsNotification(message, EN_KILLFOCUS))
        Report(EditEvent::FocusLost);
    return {};
}

void CheckingEdit::SetValid(bool valid)
{
    if (std::exchange(m_isValid, valid) != valid)
        Invalidate();
}

void CheckingEdit::Report(EditEvent event) const
{
    Parent().Send(UM_EDIT_EVENT, event, Hwnd());
}

void cNumberEdit::SetRange(double upper, double lower)
{
    m_upper = upper;
    m_lower = lower;
    OnTextChanged();
}

void cNumberEdit::OnTextChanged()
{
    const double value = LeadingDouble(Text());
    SetValid(value >= m_lower && value <= m_upper);
    if (HasFocus())
        Report(EditEvent::Changed);
}

void cInputEdit::OnTextChanged()
{
    if (m_bitCount == 0)
    {
        Report(EditEvent::Changed);
        return;
    }
    if (!HasFocus())
    {
        SetValid(true); // the dialog has written the text, so an earlier typing error is gone
        return;
    }

    m_suffixAdded = false;
    const PatternEntry entry = JudgePatternEntry(Text(), m_bitCount);
    if (entry.withSuffix)
    {
        // The caret stays behind what was typed, before the suffix.
        const win::Edit edit(Hwnd());
        const int caret = edit.Selection().second;
        SetText(*entry.withSuffix); // comes back here with the suffix in place
        edit.Select(caret, caret);
        m_suffixAdded = true;
        return;
    }
    SetValid(entry.valid);
    Report(entry.valid && entry.complete ? EditEvent::PatternComplete : EditEvent::Changed);
}

win::Reply cInputEdit::OnMessage(const win::Message& message)
{
    if (message.id == WM_CHAR && std::exchange(m_suffixAdded, false) && message.wParam < 0x80)
    {
        const win::Edit edit(Hwnd());
        const auto [start, end] = edit.Selection();
        if (start == end &&
            TypesOverAddedSuffix(Text(), static_cast<std::size_t>(end), static_cast<char>(message.wParam)))
        {
            edit.Select(end + 1, end + 1);
            return 0;
        }
    }
    return CheckingEdit::OnMessage(message);
}

win::Reply cInputEdit::OnChildNotify(const win::Message& message)
{
    if (IsNotification(message, EN_SETFOCUS))
        Report(EditEvent::FocusGained);
    return CheckingEdit::OnChildNotify(message);
}

win::Reply MyMouseWheelEdit::OnMessage(const win::Message& message)
{
    if (message.id != WM_MOUSEWHEEL)
        return Window::OnMessage(message);
    const Point pointer = win::UnpackPoint(message.lParam);
    if (ClientRect().Contains(ToClient(pointer)) || ClientRect().Contains(pointer))
        Step(GET_WHEEL_DELTA_WPARAM(message.wParam) / WHEEL_DELTA);
    return 0;
}

void MyMouseWheelEdit::Step(int notches)
{
    const win::Edit edit(Hwnd());
    const SteppedNumber stepped = StepAtCaret(Text(), edit.Selection().second, notches, m_minimumStep);
    SetText(stepped.text);
    Parent().Send(WM_COMMAND, MAKEWPARAM(Id(), EN_KILLFOCUS), Hwnd());
    edit.Select(stepped.caret, stepped.caret);
}

void CColorEdit::SetTextColour(Colour colour)
{
    m_textColour = colour;
    Invalidate();
}

win::Reply CColorEdit::OnChildNotify(const win::Message& message)
{
    return message.id == WM_CTLCOLOREDIT ? win::Reply(Paint(message, m_textColour, kWhite)) : std::nullopt;
}

} // namespace kiv
