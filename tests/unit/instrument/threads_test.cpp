#include "instrument/threads.h"

#include <gtest/gtest.h>

#include <mutex>
#include <utility>
#include <vector>

namespace kiv
{
namespace
{

std::mutex g_lock; ///< guards g_applied
std::vector<std::pair<std::thread::id, Language>> g_applied;

class ThreadsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        woSys::ConnectThreadLanguage([](Language language) {
            const std::scoped_lock lock(g_lock);
            g_applied.emplace_back(std::this_thread::get_id(), language);
        });
    }
    void TearDown() override
    {
        woSys::ConnectThreadLanguage(nullptr);
        woSys::ApplyLanguage(Language::English);
        Forget();
    }

    /// Also before each thread, since an ended thread's id may come again.
    static void Forget()
    {
        const std::scoped_lock lock(g_lock);
        g_applied.clear();
    }

    /// The languages that the calling thread has been given so far.
    static std::vector<Language> GivenToThisThread()
    {
        const std::scoped_lock lock(g_lock);
        std::vector<Language> given;
        for (const auto& [thread, language] : g_applied)
            if (thread == std::this_thread::get_id())
                given.push_back(language);
        return given;
    }
};

TEST_F(ThreadsTest, AThreadHasTheLanguageChosenBeforeItsJobRuns)
{
    for (const Language language : {Language::ChineseSimplified, Language::Spanish})
    {
        woSys::ApplyLanguage(language);
        std::vector<Language> given;
        Forget();
        StartThread([&] { given = GivenToThisThread(); }).join();
        EXPECT_EQ(given, std::vector{language});
        Forget();
        EXPECT_EQ(StartAsync([] { return GivenToThisThread(); }).get(), std::vector{language});
    }
}

} // namespace
} // namespace kiv
