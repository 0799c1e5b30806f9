#include "app/files_wiring.h"

#include "app/kiv_dlg.h"
#include "hwapi/hardware_calls.h"
#include "instrument/view_geometry.h"
#include "panel/core/setting_steps.h"
#include "win/file_dialog.h"

namespace kiv
{
namespace
{

win::FileQuestion QuestionFor(const FileKind& kind)
{
    win::FileQuestion question;
    question.filter = kind.m_strExportFilter;
    question.defaultExtension = kind.m_strExportExt;
    question.proposedName = "*." + std::string(kind.m_strExportExt);
    return question;
}

std::optional<std::filesystem::path> FileOf(const std::optional<win::FileAnswer>& answer)
{
    return answer ? std::optional(answer->file) : std::nullopt;
}

} // namespace

FilesWiring::FilesWiring(CKivDlg& main)
    : Files({main.m_instrument, main.m_hardware, main.m_shell, main.m_LogMap, *this, *this, *this}), m_main(main)
{
    RouteExports();
}

// ---- FileControls ----

void FilesWiring::SetTimeDiv(std::int64_t timeDiv)
{
    Instrument& instrument = m_main.m_instrument;
    StepViewTimeBase(m_main.m_panel.Context(), Step::To(timeDiv));
    if (instrument.timeBase.i64TimeDiv == timeDiv || timeDiv < kSlowestTimeDiv || timeDiv > kFastestTimeDiv)
        return;

    // A stopped frame that would leave the screen empty at the new time base makes the panel refuse it; a recalled
    // setup takes effect all the same, and the next frame fills the screen.
    {
        const std::scoped_lock arming(instrument.armingLock);
        const std::scoped_lock drawing(instrument.m_hDrawSem);
        instrument.timeBase.i64TimeDiv = timeDiv;
        instrument.timeBase.m_i64SampleRate = instrument.timeBase.NominalRate();
        SendTimeDiv(m_main.m_hardware, timeDiv);
        RecalcViewWindow(instrument, m_main.m_shell);
    }
    instrument.view.m_fViewChanged = true;
    instrument.run.RequestRearm();
    m_main.m_shell.InvalidateAll();
}

void FilesWiring::SetVoltDiv(int channel, std::int32_t millivolts)
{
    m_main.m_panel.StepSetting(Scale::VoltDiv(channel), Step::To(millivolts));
}

void FilesWiring::SetGround(int channel, std::int32_t position)
{
    m_main.m_panel.StepSetting(Scale::Ground(channel), Step::To(position));
}

void FilesWiring::SetRelay(int unit, Relay relay, int value)
{
    m_main.m_acquisition.SetRelay(unit, relay, value);
}

void FilesWiring::ApplyTriggerType()
{
    m_main.m_panel.OnTriggerItem(TriggerItem::Type, static_cast<int>(m_main.m_instrument.KvTrig.type));
}

void FilesWiring::BuildPanelPage(std::optional<PanelPage> page)
{
    if (page)
        m_main.m_panel.BuildPanelPage(*page);
    else
        m_main.m_panel.BuildPanelPage();
}

bool FilesWiring::IsCaptureThreadAlive() const
{
    return m_main.m_acquisition.IsCaptureThreadAlive();
}

// ---- FileAnalysis ----

void FilesWiring::OnFrameLoaded()
{
    m_main.m_analysis.measurements.Configure(false);
    m_main.m_analysis.measurements.UpdateMeasurements();
}

void FilesWiring::MeasureRef(int slot)
{
    m_main.m_analysis.measurements.MeasureRef(slot);
}

// ---- FileWindows ----

std::optional<std::filesystem::path> FilesWiring::AskFileToSave(const FileKind& kind)
{
    return FileOf(win::AskFileToSave(m_main, QuestionFor(kind)));
}

std::optional<std::filesystem::path> FilesWiring::AskFileToOpen(const FileKind& kind)
{
    return FileOf(win::AskFileToOpen(m_main, QuestionFor(kind)));
}

} // namespace kiv
