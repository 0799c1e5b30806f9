#include "kivrun/core/rig_file.h"

#include "base/encoding.h"
#include "base/file.h"
#include "base/format.h"

#include <cstdio>

namespace kiv::sim
{
namespace
{

constexpr std::uint64_t kLargestRig = 16 << 20;

} // namespace

RigFile::RigFile(std::filesystem::path path, Host host) : m_path(std::move(path))
{
    const Rig rig = m_path.empty() ? Rig{} : ReadFirstVersion();
    if (!rig.logFile.empty())
        m_log.open(m_path.parent_path() / PathFromUtf8(rig.logFile), std::ios::binary);
    host.log = [this](std::string_view line) {
        if (m_log.is_open())
            m_log << line << '\n' << std::flush;
    };
    m_simulator = std::make_unique<Simulator>(rig, rig.speed, std::move(host));
}

Rig RigFile::ReadFirstVersion()
{
    try
    {
        const std::optional<std::string> text = ReadWholeText(m_path, kLargestRig);
        if (!text)
            throw RigError("the file cannot be read");
        m_text = *text;
        return ParseRig(m_text);
    }
    catch (const RigError& error)
    {
        m_startError = Describe(error.what());
        return {};
    }
}

void RigFile::Refresh()
{
    if (m_path.empty())
        return;
    const std::lock_guard lock(m_mutex);
    std::optional<std::string> text = ReadWholeText(m_path, kLargestRig);
    // An editor that is saving the file leaves it missing or empty for a moment.
    if (!text || text->empty() || *text == m_text)
        return;
    m_text = std::move(*text);
    try
    {
        m_simulator->SetRig(m_text);
    }
    catch (const RigError& error)
    {
        std::fprintf(stderr, "%s\n", Describe(error.what()).c_str());
    }
}

void RigFile::StartWatching()
{
    if (m_path.empty())
        return;
    m_watcher = std::jthread([this](const std::stop_token& stop) {
        while (!stop.stop_requested())
        {
            Refresh();
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    });
}

std::string RigFile::Describe(std::string_view problem) const
{
    return Format("Rig %s: %s", PathToUtf8(m_path), problem);
}

} // namespace kiv::sim
