#include "files/core/waveform/quick_save.h"

#include "base/encoding.h"
#include "base/format.h"
#include "base/local_time.h"
#include "files/core/block_writer.h"
#include "files/core/export/data_writers.h"
#include "files/core/waveform/wave_text.h"
#include "instrument/instrument.h"
#include "instrument/shell.h"

#include <system_error>
#include <utility>

namespace kiv
{
void QuickSaver::QuickSave()
{
    Instrument& instrument = m_links.instrument;
    LoggerState& logger = instrument.logger;
    logger.m_fLoggerIntervalDue = false;
    const std::string stamp = m_stamps.Next(SecondsNow());

    std::error_code ignored;
    std::filesystem::create_directories(instrument.files.m_strQuickSaveDir, ignored);
    if (logger.iLoggerFileType == QuickSaveFileType::Csv)
        SaveQuickCsv(stamp);
    else
    {
        for (int channel = 0; channel < instrument.devices.ChannelCount(); ++channel)
        {
            if (instrument.KvTrig.IsChannelOn(channel))
                SaveWaveText(channel, stamp);
        }
    }
    if (logger.m_iLoggerTrigMode == LoggerTrigMode::Interval)
        m_links.shell.StartTimer(TIMER_QUICKSAVE_INTERVAL, logger.iLoggerDuration);
}

void QuickSaver::SaveFailedFrame(int channel)
{
    std::error_code ignored;
    std::filesystem::create_directories(m_links.instrument.files.m_strQuickSaveDir, ignored);
    SaveWaveText(channel, m_stamps.Next(SecondsNow()));
}

void QuickSaver::SaveQuickCsv(std::string_view stamp)
{
    const Instrument& instrument = m_links.instrument;
    const std::filesystem::path path = instrument.files.m_strQuickSaveDir / PathFromUtf8(std::string(stamp) + ".csv");
    // The capture thread is the only writer of the frame, so it reads it without the lock.
    Report(path, WriteMicrovoltCsv(ExportSource(instrument, m_links.logMap), path));
}

void QuickSaver::SaveWaveText(int channel, std::string_view stamp)
{
    const Instrument& instrument = m_links.instrument;
    const std::filesystem::path path =
        instrument.files.m_strQuickSaveDir / PathFromUtf8(Format("CH%d_%s.kivw", channel + 1, stamp));
    // The hint line names each channel file as it is written, so that the user sees the logger at work.
    m_links.shell.StopTimer(TIMER_HINT);
    const bool saved = WriteWholeRecord(instrument, path, channel);
    if (saved)
        ShowHint(Format("File Saved: %s", PathToUtf8(path)));
    else
        Report(path, saved);
}

void QuickSaver::Report(const std::filesystem::path& path, bool saved)
{
    if (saved)
        return;
    // The logger goes on with the next frame; the user sees what was lost in the hint line.
    m_links.shell.Beep(BoxStyle::Error);
    ShowHint(Format("File Save Failed: %s", PathToUtf8(path)));
}

void QuickSaver::ShowHint(std::string text)
{
    m_links.instrument.display.m_wszInfo.Set(std::move(text));
    m_links.shell.StartTimer(TIMER_HINT, kHintPeriodMs);
}

} // namespace kiv
