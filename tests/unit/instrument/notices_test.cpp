#include "instrument/notices.h"

#include "unit/support/fake_shell.h"

#include <gmock/gmock.h>

#include <condition_variable>
#include <mutex>
#include <thread>

namespace kiv::test
{
namespace
{

/// Someone at the instrument who answers the boxes only when told to.
class LateUser
{
public:
    explicit LateUser(FakeShell& shell)
    {
        shell.onBox = [this](std::string_view) {
            std::unique_lock lock(m_lock);
            ++m_open;
            m_changed.notify_all();
            m_changed.wait(lock, [&] { return m_answering; });
        };
    }

    void WaitUntilOpen(int boxes)
    {
        std::unique_lock lock(m_lock);
        m_changed.wait(lock, [&] { return m_open == boxes; });
    }

    void AnswerAll()
    {
        const std::lock_guard lock(m_lock);
        m_answering = true;
        m_changed.notify_all();
    }

private:
    std::mutex m_lock; // guards the two below
    std::condition_variable m_changed;
    int m_open = 0;
    bool m_answering = false;
};

TEST(Notices, StayOpenWithoutHoldingWhoeverOpenedThem)
{
    FakeShell shell;
    LateUser user(shell);
    {
        Notices notices([&](const std::string& text, BoxStyle style, const std::string& caption) {
            shell.ShowMessage(text, style, caption);
        });
        EXPECT_FALSE(notices.AnyOpen());
        notices.Show("File Format Error!", BoxStyle::Ok, "KIV");
        notices.Show("FFT function not enabled!", BoxStyle::Error, "");
        user.WaitUntilOpen(2); // the second opened while the first was still unanswered
        EXPECT_TRUE(notices.AnyOpen());

        user.AnswerAll();
        while (notices.AnyOpen())
            std::this_thread::yield();
        notices.Show("File Load Error!", BoxStyle::Ok, "KIV"); // the answered ones are forgotten meanwhile
    } // and one left open is waited for
    EXPECT_THAT(shell.Log().boxes,
                testing::UnorderedElementsAre("File Format Error!", "FFT function not enabled!", "File Load Error!"));
}

} // namespace
} // namespace kiv::test
