// Edit controls that check, colour or step what they hold. A dialog attaches one with `Subclass(Item(id))`.
#pragma once

#include "win/window.h"

namespace kiv
{

/// Sent to the parent of a checking edit: wParam is an `EditEvent`, lParam the control's window.
inline constexpr UINT UM_EDIT_EVENT = WM_USER + 5;

enum class EditEvent
{
    /// The text changed and is a complete, valid pattern.
    PatternComplete = 0,
    FocusGained = 1,
    FocusLost = 2,
    /// A number changed, or a pattern changed and is incomplete or invalid.
    Changed = 3,
};

/// What the two checking edits share: red text while it is invalid, and reports to the parent.
class CheckingEdit : public win::Window
{
public:
    bool IsValid() const { return m_isValid; }

protected:
    virtual void OnTextChanged() = 0;
    win::Reply OnChildNotify(const win::Message& message) override;

    void SetValid(bool valid);
    void Report(EditEvent event) const;

private:
    bool m_isValid = true;
};

/// A decimal number within a range.
class cNumberEdit : public CheckingEdit
{
public:
    void SetRange(double upper, double lower);

private:
    void OnTextChanged() override;

    double m_upper = 1e12;
    double m_lower = -1e12;
};

/// A bit pattern in binary, hex or decimal. It adds the "b" or "h" by itself when the digits are all there, and a
/// suffix typed right after that goes over the added one.
class cInputEdit : public CheckingEdit
{
public:
    void SetWidth(int bitCount) { m_bitCount = bitCount; }
    int BitCount() const { return m_bitCount; }

private:
    void OnTextChanged() override;
    win::Reply OnMessage(const win::Message& message) override;
    win::Reply OnChildNotify(const win::Message& message) override;

    int m_bitCount = 0;
    /// The field has just completed the text with its suffix, which the user may be about to type as well.
    bool m_suffixAdded = false;
};

/// A number that the wheel steps at the digit left of the caret. The parent hears of each step as EN_KILLFOCUS.
class MyMouseWheelEdit : public win::Window
{
public:
    void SetMinStep(double step) { m_minimumStep = step; }

private:
    win::Reply OnMessage(const win::Message& message) override;
    void Step(int notches);

    double m_minimumStep = 1.0;
};

/// On white and at first in black, whatever the system's colours are.
class CColorEdit : public win::Window
{
public:
    void SetTextColour(Colour colour);

private:
    win::Reply OnChildNotify(const win::Message& message) override;

    Colour m_textColour = kBlack;
};

} // namespace kiv
