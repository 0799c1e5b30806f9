// Writes a long file in large blocks, and shows how far it has come.
#pragma once

#include "base/file.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace kiv
{

class Shell;

/// Append to Buffer() and call Continue() after each row. An existing file is replaced only by a successful Commit.
class BlockWriter
{
public:
    explicit BlockWriter(const std::filesystem::path& path);

    std::string& Buffer() { return m_buffer; }

    /// Writes the buffer out when it is full. False once the file has failed, so that a long loop can end early.
    bool Continue() { return m_buffer.size() > kFlushAbove ? Flush() : m_file.Ok(); }

    [[nodiscard]] bool Commit() { return Flush() && m_file.Commit(); }

private:
    static constexpr std::size_t kCapacity = 1 << 20;
    static constexpr std::size_t kFlushAbove = 999'000;

    bool Flush();

    FileReplacement m_file;
    std::string m_buffer;
};

/// Keeps the progress bar open for the scope and moves it in thousandths of the rows to be written.
class RowProgress
{
public:
    RowProgress(Shell& shell, std::int64_t rowCount);
    ~RowProgress();
    RowProgress(const RowProgress&) = delete;
    RowProgress& operator=(const RowProgress&) = delete;

    void CountRow()
    {
        if (++m_rows >= m_nextMark)
            Show();
    }

private:
    void Show();

    Shell& m_shell;
    std::int64_t m_rowCount;
    std::int64_t m_rows = 0;
    std::int64_t m_nextMark = 0;
};

/// Tells the user that a file could not be written; with a box that holds nobody when the work is `unattended`.
void ShowCannotOverwrite(Shell& shell, const std::filesystem::path& path, bool unattended = false);

} // namespace kiv
