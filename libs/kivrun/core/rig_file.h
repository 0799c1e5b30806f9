// A simulator that follows a rig file: the file is read again whenever it changes.
#pragma once

#include "kivrun/core/simulator.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace kiv::sim
{

class RigFile
{
public:
    /// An empty path gives demo mode, and so does a file that cannot be used; StartError then says why.
    /// The call log goes where the rig asks, not to `host`.
    RigFile(std::filesystem::path path, Host host);

    Simulator& GetSimulator() { return *m_simulator; }
    const std::string& StartError() const { return m_startError; }

    /// Applies the file if it has changed. A version with an error is reported on stderr and otherwise ignored.
    void Refresh();

    /// Between these two, a thread calls Refresh ten times a second.
    void StartWatching();
    void StopWatching() { m_watcher = {}; }

private:
    Rig ReadFirstVersion();
    std::string Describe(std::string_view problem) const;

    const std::filesystem::path m_path;
    std::string m_startError;
    std::ofstream m_log; ///< written under the simulator's lock
    std::unique_ptr<Simulator> m_simulator;
    std::mutex m_mutex; ///< guards m_text; taken before the simulator's lock
    std::string m_text;
    std::jthread m_watcher;
};

} // namespace kiv::sim
