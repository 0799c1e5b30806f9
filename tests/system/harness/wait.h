// Waiting for a condition instead of for a time.
#pragma once

#include <chrono>
#include <functional>
#include <string_view>

namespace kiv::test
{

/// Generous, because a busy machine must not fail a test; a passing test never waits this long.
inline constexpr std::chrono::seconds kPatience{60};

/// Polls until the condition holds. Throws, which fails the test, when the time is up or a program under test has
/// crashed. Messages sent to the test's own windows are handled meanwhile.
void WaitUntil(std::string_view what, const std::function<bool()>& condition,
               std::chrono::seconds patience = kPatience);

/// Waits until `find` gives something that converts to true, and returns that.
template <class Find>
auto WaitFor(std::string_view what, Find find, std::chrono::seconds patience = kPatience)
{
    decltype(find()) found{};
    WaitUntil(what, [&] { return static_cast<bool>(found = find()); }, patience);
    return found;
}

} // namespace kiv::test
