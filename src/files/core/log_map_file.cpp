#include "files/core/log_map_file.h"

#include <algorithm>
#include <bit>

namespace kiv
{
namespace
{

static_assert(std::endian::native == std::endian::little, "the file's codes are used as they are read");

constexpr std::int64_t kSampleBytes = sizeof(std::int16_t);

constexpr std::int64_t RowLengthOf(std::int64_t fileSize)
{
    return fileSize / (LogMapFile::kRowCount * kSampleBytes);
}

} // namespace

bool LogMapFile::Open(const std::filesystem::path& path)
{
    Close();
    const std::scoped_lock lock(m_lock);
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    if (error || size == 0)
        return false;
    m_file.open(path, std::ios::binary);
    m_size = m_file.is_open() ? static_cast<std::int64_t>(size) : 0;
    return m_size != 0;
}

void LogMapFile::Close()
{
    const std::scoped_lock lock(m_lock);
    m_file.close();
    m_views = {};
    m_size = 0;
}

bool LogMapFile::IsOpen() const
{
    return GetSize() != 0;
}

std::int64_t LogMapFile::GetSize() const
{
    const std::scoped_lock lock(m_lock);
    return m_size;
}

std::int64_t LogMapFile::RowLength() const
{
    return RowLengthOf(GetSize());
}

std::int16_t LogMapFile::GetSample(int row, std::int64_t index) const
{
    const std::scoped_lock lock(m_lock);
    const auto codes = CodesFrom(row, index);
    return codes.empty() ? std::int16_t{0} : codes.front();
}

void LogMapFile::GetSamples(int row, std::int64_t first, std::span<std::int16_t> codes) const
{
    const std::scoped_lock lock(m_lock);
    while (!codes.empty())
    {
        const auto available = CodesFrom(row, first);
        const std::size_t count = std::clamp<std::size_t>(available.size(), 1, codes.size());
        if (available.empty())
            codes.front() = 0;
        else
            std::copy_n(available.begin(), count, codes.begin());
        codes = codes.subspan(count);
        first += static_cast<std::int64_t>(count);
    }
}

std::span<const std::int16_t> LogMapFile::CodesFrom(int row, std::int64_t index) const
{
    if (row < 0 || row >= kRowCount || index < 0 || index >= RowLengthOf(m_size))
        return {};
    const View& view = m_views[static_cast<std::size_t>(row)];
    const auto inView = [&] { return index >= view.first && index < view.first + std::ssize(view.codes); };
    if (!inView())
        Slide(row, index);
    if (!inView())
        return {};
    return std::span(view.codes).subspan(static_cast<std::size_t>(index - view.first));
}

void LogMapFile::Slide(int row, std::int64_t index) const
{
    const std::int64_t rowLength = RowLengthOf(m_size);
    View& view = m_views[static_cast<std::size_t>(row)];
    view.first = index - index % kViewSamples;
    view.codes.resize(static_cast<std::size_t>(std::min(kViewSamples, rowLength - view.first)));

    m_file.clear();
    m_file.seekg((row * rowLength + view.first) * kSampleBytes);
    m_file.read(reinterpret_cast<char*>(view.codes.data()),
                static_cast<std::streamsize>(std::span(view.codes).size_bytes()));
    view.codes.resize(static_cast<std::size_t>(m_file.gcount() / kSampleBytes));
}

} // namespace kiv
