#include "files/logger_dialog.h"

#include "base/format.h"
#include "base/parse.h"
#include "files/export_ids.h"
#include "instrument/wo_sys.h"

#include <array>
#include <utility>

namespace kiv
{
namespace
{

constexpr std::array<std::pair<int, TextId>, 10> kControlTexts{{
    {IDC_EVERY_SAMPLING, TextId::LoggerEverySampling},
    {IDC_EVERY_TRIGGER, TextId::LoggerEveryTrigger},
    {IDC_AT_INTERVAL, TextId::LoggerAtInterval},
    {IDC_INTERVAL_LABEL, TextId::LoggerIntervalLabel},
    {IDC_EXCLUDE_TIMEOUT, TextId::LoggerExcludeTimeout},
    {IDC_QUICK_LOG, TextId::LoggerQuickLog},
    {IDC_FORMAT_LABEL, TextId::LoggerFileFormat},
    {IDOK, TextId::Start},
    {IDCANCEL, TextId::DialogCancel},
    {IDC_APPLY, TextId::LoggerApply},
}};

} // namespace

Logger::Logger(LoggerState& logger, bool rollMode, TriggerMode triggerMode)
    : Dialog(IDD_LOGGER), m_logger(logger), m_rollMode(rollMode), m_triggerMode(triggerMode)
{
}

void Logger::OnInitDialog()
{
    SetText(woSys::LoadText(TextId::LoggerCaption));
    for (const auto& [id, text] : kControlTexts)
        Item(id).SetText(woSys::LoadText(text));
    Item(IDC_LOG_INTERVAL).SetText(Format("%d", m_logger.iLoggerDuration));
    Item<win::Button>(IDC_QUICK_LOG).Check(m_logger.fLoggerQuick);
    Item<win::Button>(IDC_EXCLUDE_TIMEOUT).Check(m_logger.fLoggerExTimeOut);

    bool table = m_logger.iLoggerFileType != QuickSaveFileType::WaveformText;
    if (m_rollMode)
    {
        // Roll mode records every sample into a logger file.
        Item<win::Button>(IDC_EVERY_SAMPLING).Check();
        for (const int id : {IDC_EVERY_TRIGGER, IDC_AT_INTERVAL, IDC_INTERVAL_LABEL, IDC_LOG_INTERVAL})
            Item(id).Enable(false);
        Item(IDC_FORMAT_WAVEFORM).SetText("LOG(Binary)");
        Item(IDC_FORMAT_TABLE).SetText("TXT");
        table = m_logger.iRollLoggerFileType == RollLoggerFileType::Text;
    }
    else
    {
        Item(IDC_EVERY_SAMPLING).Enable(false);
        const bool autoMode = m_triggerMode == TriggerMode::Auto;
        Item<win::Button>(autoMode ? IDC_AT_INTERVAL : IDC_EVERY_TRIGGER).Check();
        Item(IDC_AT_INTERVAL).Enable(autoMode);
    }
    Item<win::Button>(table ? IDC_FORMAT_TABLE : IDC_FORMAT_WAVEFORM).Check();
}

bool Logger::OnCommand(int id, int /*notification*/)
{
    if (id != IDC_APPLY)
        return false;
    Store();
    return true;
}

void Logger::OnOK()
{
    if (!Store())
        return;
    if (Item<win::Button>(IDC_EVERY_TRIGGER).IsChecked())
        m_logger.m_iLoggerTrigMode = LoggerTrigMode::EveryTrigger;
    else if (Item<win::Button>(IDC_AT_INTERVAL).IsChecked())
        m_logger.m_iLoggerTrigMode = LoggerTrigMode::Interval;
    EndDialog(IDOK);
}

bool Logger::Store()
{
    // A text that is no number reads as 0 and is refused like any interval that is too short.
    const std::int64_t interval = ParseInt(Item(IDC_LOG_INTERVAL).Text()).value_or(0);
    if (interval < LoggerState::kMinDurationMs)
    {
        ShowMessage(woSys::LoadText(TextId::LoggerIntervalTooShort));
        return false;
    }
    m_logger.iLoggerDuration = static_cast<std::int32_t>(std::min<std::int64_t>(interval, INT32_MAX));
    m_logger.fLoggerQuick = Item<win::Button>(IDC_QUICK_LOG).IsChecked();
    m_logger.fLoggerExTimeOut = Item<win::Button>(IDC_EXCLUDE_TIMEOUT).IsChecked();
    const bool table = Item<win::Button>(IDC_FORMAT_TABLE).IsChecked();
    if (m_rollMode)
        m_logger.iRollLoggerFileType = table ? RollLoggerFileType::Text : RollLoggerFileType::Binary;
    else
        m_logger.iLoggerFileType = table ? QuickSaveFileType::Csv : QuickSaveFileType::WaveformText;
    return true;
}

} // namespace kiv
