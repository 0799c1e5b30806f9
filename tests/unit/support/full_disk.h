// Makes writes fail as they do on a full disk.
#pragma once

#include <csignal>

#include <sys/resource.h>

namespace kiv::test
{

/// While it lives, no file of this process can grow beyond `bytes`.
class FullDisk
{
public:
    explicit FullDisk(rlim_t bytes) : m_previousHandler(std::signal(SIGXFSZ, SIG_IGN))
    {
        getrlimit(RLIMIT_FSIZE, &m_previousLimit);
        const rlimit limit{bytes, m_previousLimit.rlim_max};
        setrlimit(RLIMIT_FSIZE, &limit);
    }

    ~FullDisk()
    {
        setrlimit(RLIMIT_FSIZE, &m_previousLimit);
        std::signal(SIGXFSZ, m_previousHandler);
    }

    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

private:
    void (*m_previousHandler)(int);
    rlimit m_previousLimit{};
};

} // namespace kiv::test
