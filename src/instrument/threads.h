// How the program starts its threads. A thread's language decides in which language the boxes and dialogs that it
// opens appear, and a new thread has the system's, so each one first takes the language that the user chose.
#pragma once

#include "instrument/wo_sys.h"

#include <future>
#include <thread>
#include <utility>

namespace kiv
{

/// A thread that runs `job` in the current language. Throws as the std::thread constructor does.
template <class Job>
std::thread StartThread(Job job)
{
    return std::thread([job = std::move(job)]() mutable {
        woSys::ApplyLanguage();
        job();
    });
}

/// std::async on a thread of its own, in the current language.
template <class Job>
auto StartAsync(Job job)
{
    return std::async(std::launch::async, [job = std::move(job)]() mutable {
        woSys::ApplyLanguage();
        return job();
    });
}

} // namespace kiv
