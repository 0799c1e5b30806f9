#include "acquisition/core/raw_dump.h"

#include "base/file.h"
#include "base/format.h"
#include "base/local_time.h"

namespace kiv
{

void RawFrameDump::DumpRawFrame(std::span<const std::int16_t> codes, const std::filesystem::path& folder,
                                std::int64_t now)
{
    m_iDumpSeq = now == m_tLastDump ? m_iDumpSeq + 1 : 0;
    m_tLastDump = now;

    std::string name = "YBKIVRAW_" + FormatLocalTime(now, "%Y-%m-%d_%H-%M-%S");
    if (m_iDumpSeq != 0)
        AppendFormat(name, "_%d", m_iDumpSeq);

    FileReplacement file(folder / (name + ".raw"));
    std::string line;
    for (const std::int16_t code : codes)
    {
        line.clear();
        AppendInt(line, code);
        if (!file.Write(line.append("\r\n")))
            return;
    }
    std::ignore = file.Commit(); // a dump that cannot be written is not worth interrupting the capture for
}

std::filesystem::path RawDumpFolder(const std::filesystem::path& dataFolder)
{
    const std::filesystem::path drive = "D:\\";
    return PathExists(drive) ? drive : dataFolder;
}

} // namespace kiv
