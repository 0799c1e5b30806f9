#include "acquisition/core/roll/log_files.h"

#include "base/temporary_file.h"
#include "files/core/log_map_file.h"
#include "instrument/instrument.h"

namespace kiv
{

void LogFiles::SaveIfAsked()
{
    AtomicFlag& request = m_links.instrument.logger.m_fLogSaveRequest;
    if (!request)
        return;
    m_links.files.SaveLogFile(m_rawFile);
    request = false;
}

void LogFiles::LoadIfAsked()
{
    Instrument& instrument = m_links.instrument;
    if (!instrument.logger.m_fLogLoadRequest)
        return;
    if (!instrument.run.m_fStopped)
    {
        instrument.run.m_fRunStopRequest = true;
        return;
    }
    m_links.files.LoadLogFile(m_rawFile);
    instrument.logger.m_fLogLoadRequest = false;
}

const std::filesystem::path& LogFiles::Renew()
{
    Discard();
    m_rawFile = CreateTemporaryFile(m_links.instrument.files.g_szDataFolder, "KIV");
    return m_rawFile;
}

void LogFiles::Discard()
{
    m_links.logMap.Close();
    RemoveFile(m_rawFile);
    m_rawFile.clear();
}

} // namespace kiv
