#include "acquisition/core/roll/roll_recorder.h"

#include <algorithm>

#include "base/temporary_file.h"

namespace kiv
{
namespace
{

constexpr std::streamsize kSampleBytes = sizeof(std::int16_t);
constexpr std::int64_t kBlockLength = RollRecorder::kBlockSamples;

} // namespace

bool RollRecorder::Begin(const std::filesystem::path& blockFile)
{
    Discard();
    m_path = blockFile;
    m_count = 0;
    m_blocks.open(m_path, std::ios::binary | std::ios::in | std::ios::out | std::ios::trunc);
    return m_blocks.is_open();
}

bool RollRecorder::Append(std::span<const SamplePair> samples)
{
    for (const SamplePair& pair : samples)
    {
        const auto position = static_cast<std::size_t>(m_count++ % kBlockLength);
        m_pending[0][position] = pair[0];
        m_pending[1][position] = pair[1];
        if (position + 1 == kBlockSamples)
            WriteBlocks(kBlockSamples);
    }
    return m_blocks.good();
}

bool RollRecorder::Finish(const std::filesystem::path& rawFile)
{
    WriteBlocks(static_cast<std::size_t>(m_count % kBlockLength));
    std::ofstream raw(rawFile, std::ios::binary | std::ios::trunc);
    CopyChannel(0, raw);
    CopyChannel(1, raw);
    raw.close();

    const bool complete = m_blocks.good() && raw.good();
    Discard();
    if (!complete)
        RemoveFile(rawFile);
    return complete;
}

void RollRecorder::Discard()
{
    m_blocks.close();
    m_blocks.clear();
    RemoveFile(m_path);
    m_path.clear();
}

void RollRecorder::WriteBlocks(std::size_t samples)
{
    for (const Block& block : m_pending)
    {
        m_blocks.write(reinterpret_cast<const char*>(block.data()),
                       static_cast<std::streamsize>(samples) * kSampleBytes);
    }
}

void RollRecorder::CopyChannel(std::size_t channel, std::ostream& raw)
{
    m_blocks.seekg(0);
    for (std::int64_t first = 0; first < m_count && m_blocks.good() && raw.good(); first += kBlockLength)
    {
        // The last two blocks are shorter than the others.
        const auto bytes = static_cast<std::streamsize>(std::min(kBlockLength, m_count - first)) * kSampleBytes;
        for (Block& block : m_pending)
            m_blocks.read(reinterpret_cast<char*>(block.data()), bytes);
        raw.write(reinterpret_cast<const char*>(m_pending[channel].data()), bytes);
    }
}

} // namespace kiv
