// Values that threads share, in forms that the plain state structs can hold and still be copied.
#pragma once

#include <atomic>
#include <mutex>
#include <utility>

namespace kiv
{

// A std::atomic that copies by value.
template <typename T>
class Atomic : public std::atomic<T>
{
public:
    constexpr Atomic(T value = T{}) noexcept : std::atomic<T>(value) {}
    Atomic(const Atomic& other) noexcept : std::atomic<T>(other.load()) {}

    Atomic& operator=(const Atomic& other) noexcept { return *this = other.load(); }
    Atomic& operator=(T value) noexcept
    {
        this->store(value);
        return *this;
    }
};

using AtomicFlag = Atomic<bool>;

// A value too large for an atomic (texts, paths) behind a lock of its own. That lock comes last in the lock order:
// nothing else is taken while it is held.
template <typename T>
class Guarded
{
public:
    Guarded() = default;
    Guarded(const Guarded& other) : m_value(other.Get()) {}

    Guarded& operator=(const Guarded& other)
    {
        Set(other.Get());
        return *this;
    }

    T Get() const
    {
        const std::lock_guard lock(m_mutex);
        return m_value;
    }

    void Set(T value)
    {
        const std::lock_guard lock(m_mutex);
        m_value = std::move(value);
    }

    // Calls edit(T&) under the lock. `edit` must be short and must take no other lock.
    template <typename Edit>
    void Update(Edit&& edit)
    {
        const std::lock_guard lock(m_mutex);
        std::forward<Edit>(edit)(m_value);
    }

private:
    mutable std::mutex m_mutex;
    T m_value{};
};

} // namespace kiv
