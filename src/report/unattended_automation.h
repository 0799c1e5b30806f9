// Whether the Office automation calls of a thread are made for a report that a remote command asked for.
#pragma once

namespace kiv
{

class Shell;

/// For its life, the boxes of failed automation calls on this thread hold nobody (Shell::ShowNotice): nobody need be
/// at the instrument to answer them. Without a shell, they wait for their OK as usual.
class UnattendedAutomation
{
public:
    explicit UnattendedAutomation(Shell* shell);
    ~UnattendedAutomation();
    UnattendedAutomation(const UnattendedAutomation&) = delete;
    UnattendedAutomation& operator=(const UnattendedAutomation&) = delete;

    /// The shell of this thread's unattended calls, or null.
    static Shell* Current();

private:
    Shell* m_outer;
};

} // namespace kiv
