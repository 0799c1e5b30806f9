#include "files/core/block_writer.h"

#include "base/encoding.h"
#include "instrument/shell.h"

namespace kiv
{
namespace
{

constexpr std::int64_t kProgressSteps = 1000;

} // namespace

BlockWriter::BlockWriter(const std::filesystem::path& path) : m_file(path)
{
    m_buffer.reserve(kCapacity);
}

bool BlockWriter::Flush()
{
    const bool written = m_file.Write(m_buffer);
    m_buffer.clear();
    return written;
}

RowProgress::RowProgress(Shell& shell, std::int64_t rowCount)
    : m_shell(shell), m_rowCount(std::max<std::int64_t>(rowCount, 1))
{
    m_shell.SendProgress(ProgressOp::Open);
    m_shell.SendProgress(ProgressOp::SetRange, kProgressSteps << 16);
}

RowProgress::~RowProgress()
{
    m_shell.SendProgress(ProgressOp::Close);
}

void RowProgress::Show()
{
    const std::int64_t step = std::min(m_rows * kProgressSteps / m_rowCount, kProgressSteps);
    m_shell.SendProgress(ProgressOp::SetPosition, static_cast<std::intptr_t>(step));
    m_nextMark = (step + 1) * m_rowCount / kProgressSteps;
}

void ShowCannotOverwrite(Shell& shell, const std::filesystem::path& path, bool unattended)
{
    shell.Tell(unattended, PathToUtf8(path) + " Can't Overwrite!", BoxStyle::Error);
}

} // namespace kiv
