#include "base/file.h"

#include "base/format.h"

#include <atomic>
#include <chrono>
#include <fstream>
#include <new>
#include <optional>
#include <string>
#include <thread>
#include <utility>

#include <unistd.h>
#ifndef _WIN32
#include <cerrno>
#include <csignal>
#endif

namespace kiv
{
namespace
{

namespace fs = std::filesystem;

constexpr std::size_t kWriteBufferSize = 256 * 1024;

// The three things that the standard library leaves to each C library.
#ifdef _WIN32
std::FILE* OpenForWriting(const fs::path& path)
{
    return _wfopen(path.c_str(), L"wbN"); // N: a program that we launch must not inherit it.
}

bool SeekTo(std::FILE* file, std::uint64_t offset)
{
    return fseeko64(file, static_cast<std::int64_t>(offset), SEEK_SET) == 0;
}

bool SyncToDisk(std::FILE* file)
{
    return _commit(_fileno(file)) == 0;
}
#else
std::FILE* OpenForWriting(const fs::path& path)
{
    return std::fopen(path.c_str(), "wb");
}

bool SeekTo(std::FILE* file, std::uint64_t offset)
{
    return fseeko(file, static_cast<off_t>(offset), SEEK_SET) == 0;
}

bool SyncToDisk(std::FILE* file)
{
    return fsync(fileno(file)) == 0;
}
#endif

bool WriteAll(std::FILE* file, ByteView bytes)
{
    return bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
}

bool MayBeReplaced(const fs::path& target)
{
    std::error_code ignored;
    const fs::file_status status = fs::status(target, ignored);
    if (!fs::exists(status))
        return target.has_filename();
    return fs::is_regular_file(status) && (status.permissions() & fs::perms::owner_write) != fs::perms::none;
}

// A replacement is written under "~kiv<process>-<serial>.tmp", both numbers in hexadecimal, so that what a killed
// save leaves behind can be told from the user's own files.
constexpr std::string_view kReplacementPrefix = "~kiv";
constexpr std::string_view kReplacementSuffix = ".tmp";

/// A name that no other thread or process is using. Short, since the target's path may be near the length limit.
fs::path TemporaryBeside(const fs::path& target)
{
    static std::atomic<unsigned> serial = 0;
    return target.parent_path() / Format("%s%X-%X%s", kReplacementPrefix, getpid(), serial++, kReplacementSuffix);
}

bool IsHexadecimal(std::string_view text)
{
    return !text.empty() && text.size() <= 8 && text.find_first_not_of("0123456789ABCDEF") == std::string_view::npos;
}

/// The process that wrote a replacement of that name, if it is one.
std::optional<unsigned long> WriterOf(const fs::path& file)
{
    const std::string name = file.filename().string();
    if (!name.starts_with(kReplacementPrefix) || !name.ends_with(kReplacementSuffix))
        return std::nullopt;
    const std::string_view numbers = std::string_view(name).substr(
        kReplacementPrefix.size(), name.size() - kReplacementPrefix.size() - kReplacementSuffix.size());
    const std::size_t dash = numbers.find('-');
    if (dash == std::string_view::npos || !IsHexadecimal(numbers.substr(0, dash)) ||
        !IsHexadecimal(numbers.substr(dash + 1)))
        return std::nullopt;
    return std::stoul(std::string(numbers.substr(0, dash)), nullptr, 16);
}

#ifdef _WIN32
bool NoProcessRuns(unsigned long)
{
    return false;
}
std::atomic<ProcessCheck> s_isRunning = NoProcessRuns;
#else
bool ProcessRuns(unsigned long processId)
{
    // Zero and negative ids would ask for groups of processes.
    const auto id = static_cast<pid_t>(processId);
    return id > 0 && static_cast<unsigned long>(id) == processId && (kill(id, 0) == 0 || errno == EPERM);
}
std::atomic<ProcessCheck> s_isRunning = ProcessRuns;
#endif

// A program that is still writing one holds it open, and an open file cannot be removed on Windows; between closing
// it and renaming it, only its running process tells. The ones of this process may be open on another thread, where
// they can be removed.
void RemoveIfStale(const fs::directory_entry& entry)
{
    std::error_code ignored;
    const std::optional<unsigned long> writer = WriterOf(entry.path());
    if (writer && *writer != static_cast<unsigned long>(getpid()) && !s_isRunning.load()(*writer) &&
        entry.is_regular_file(ignored))
        fs::remove(entry.path(), ignored);
}

template <class Container>
std::optional<Container> ReadInto(const fs::path& path, std::uint64_t limit)
{
    std::error_code ignored;
    if (fs::is_directory(path, ignored))
        return std::nullopt;
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    const std::streamoff length = file.tellg();
    Container content;
    if (length < 0 || std::cmp_greater(length, limit) || std::cmp_greater(length, content.max_size()))
        return std::nullopt;
    try
    {
        content.resize(static_cast<std::size_t>(length));
    }
    catch (const std::bad_alloc&)
    {
        return std::nullopt;
    }
    if (!file.seekg(0).read(reinterpret_cast<char*>(content.data()), static_cast<std::streamsize>(length)))
        return std::nullopt;
    return content;
}

} // namespace

std::optional<Bytes> ReadWholeFile(const fs::path& path, std::uint64_t limit)
{
    return ReadInto<Bytes>(path, limit);
}

std::optional<std::string> ReadWholeText(const fs::path& path, std::uint64_t limit)
{
    return ReadInto<std::string>(path, limit);
}

bool PathExists(const fs::path& path)
{
    std::error_code ignored;
    return fs::exists(path, ignored);
}

void SetProcessCheck(ProcessCheck isRunning)
{
    s_isRunning = isRunning;
}

void RemoveStaleReplacements(const fs::path& folder, FolderDepth depth)
{
    std::error_code ignored;
    if (depth == FolderDepth::WithSubfolders)
    {
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder, ignored))
            RemoveIfStale(entry);
    }
    else
    {
        for (const fs::directory_entry& entry : fs::directory_iterator(folder, ignored))
            RemoveIfStale(entry);
    }
}

FileReplacement::FileReplacement(fs::path target) : m_target(std::move(target))
{
    if (!MayBeReplaced(m_target))
        return;
    RemoveStaleReplacements(m_target.parent_path().empty() ? "." : m_target.parent_path(), FolderDepth::Folder);
    fs::path temporary = TemporaryBeside(m_target);
    m_file.reset(OpenForWriting(temporary));
    if (!m_file)
        return;
    m_temporary = std::move(temporary);
    std::setvbuf(m_file.get(), nullptr, _IOFBF, kWriteBufferSize);
}

FileReplacement::~FileReplacement()
{
    m_file.reset();
    std::error_code ignored;
    if (!m_temporary.empty())
        fs::remove(m_temporary, ignored);
}

bool FileReplacement::Write(ByteView bytes)
{
    if (Require(Ok() && WriteAll(m_file.get(), bytes)))
        m_length += bytes.size();
    return Ok();
}

bool FileReplacement::WriteAt(std::uint64_t offset, ByteView bytes)
{
    const bool inside = offset <= m_length && bytes.size() <= m_length - offset;
    std::FILE* file = m_file.get();
    return Require(Ok() && inside && SeekTo(file, offset) && WriteAll(file, bytes) && SeekTo(file, m_length));
}

bool FileReplacement::Commit()
{
    if (!Require(Ok() && std::fflush(m_file.get()) == 0 && SyncToDisk(m_file.get())))
        return false;
    if (std::fclose(m_file.release()) != 0)
        return false;
    if (!RenameOver(m_temporary, m_target))
        return false;
    m_temporary.clear();
    return true;
}

bool FileReplacement::Require(bool succeeded)
{
    if (!succeeded)
        m_file.reset();
    return succeeded;
}

bool RenameOver(const fs::path& from, const fs::path& to)
{
    // On Windows a file that is open without the right to delete it can be neither replaced nor moved; readers hold
    // one for a few milliseconds, a busy machine's for longer. Beyond this the lock is taken to be meant.
    constexpr auto kPatience = std::chrono::seconds(1);
    constexpr auto kPause = std::chrono::milliseconds(20);
    const auto giveUp = std::chrono::steady_clock::now() + kPatience;
    for (;;)
    {
        std::error_code error;
        fs::rename(from, to, error);
        if (!error)
            return true;
        // Nothing to wait for once the new file itself has gone.
        if (!PathExists(from) || std::chrono::steady_clock::now() >= giveUp)
            return false;
        std::this_thread::sleep_for(kPause);
    }
}

bool WriteWholeFile(const fs::path& path, ByteView bytes)
{
    FileReplacement file(path);
    return file.Write(bytes) && file.Commit();
}

bool WriteWholeFile(const fs::path& path, std::string_view text)
{
    return WriteWholeFile(path, AsBytes(text));
}

} // namespace kiv
