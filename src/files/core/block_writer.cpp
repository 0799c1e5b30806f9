#include "files/core/block_writer.h"

#include "base/encoding.h"
#include "instrument/shell.h"

namespace kiv
{

BlockWriter::BlockWriter(const std::filesystem::path& path) : m_file(path)
{
    m_buffer.reserve(kCapacity);
}

bool BlockWriter::Flush()
{
    m_file.Write(m_buffer);
    m_buffer.clear();
    return m_file.Ok();
}

namespace
{

constexpr std::int64_t kProgressSteps = 1000;

} // namespace

RowProgress::RowProgress(Shell& shell, std::int64_t rowCount)
    : m_shell(shell), m_rowCount(std::max<std::int64_t>(rowCount, 1))
{
    m_shell.SendProgress(ProgressOp::Open);
    m_shell.SendProgress(ProgressOp::SetRange, kProgressSteps << 16);
    Show();
}

RowProgress::~RowProgress()
{
    m_shell.SendProgress(ProgressOp::Close);
}

void RowProgress::Show()
{
    // In 128-bit-free arithmetic: a row count of billions times a thousand still fits 64 bits.
    const std::int64_t step = std::min(m_rows * kProgressSteps / m_rowCount, kProgressSteps);
    m_shell.SendProgress(ProgressOp::SetPosition, step);
    m_nextMark = step >= kProgressSteps ? INT64_MAX : ((step + 1) * m_rowCount + kProgressSteps - 1) / kProgressSteps;
}

void ShowCannotOverwrite(Shell& shell, const std::filesystem::path& path, bool quoted)
{
    const std::string name = PathToUtf8(path);
    const std::string text = quoted ? "\"" + name + "\" Can't Overwrite!" : name + " Can't Overwrite!";
    shell.ShowMessage(text, BoxStyle::Topmost | BoxStyle::Error);
}

} // namespace kiv
