#include "files/core/waveform/save_stamps.h"

#include "base/format.h"
#include "base/local_time.h"

namespace kiv
{

std::string SaveStamps::Next(std::int64_t secondsSince1970)
{
    m_sameSecondCounter = secondsSince1970 == m_previousSaveTime ? m_sameSecondCounter + 1 : 0;
    m_previousSaveTime = secondsSince1970;
    return FormatLocalTime(secondsSince1970, "%Y-%m-%d_%H-%M-%S_") + Format("%03d", m_sameSecondCounter);
}

} // namespace kiv
