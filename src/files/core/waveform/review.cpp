#include "files/core/waveform/review.h"

#include "instrument/frame_view.h"
#include "instrument/instrument.h"
#include "instrument/shell.h"

#include <fstream>
#include <mutex>

namespace kiv
{
namespace
{

constexpr std::string_view kCaption = "KIV";

// Puts the live configuration aside, once for any number of files reviewed one after the other.
void KeepLiveConfiguration(Instrument& instrument)
{
    ReviewState& review = instrument.review;
    if (review.m_bReviewSaved)
        return;
    review.m_iSavedDevCount = instrument.devices.m_iDevCount;
    review.m_i64SavedTimeDiv = instrument.timeBase.i64TimeDiv;
    review.m_SavedTrig = instrument.KvTrig;
    review.m_fSavedOnBoardCal = instrument.devices.m_fOnBoardCal[0];
    review.m_bReviewSaved = true;
}

// The position of the trigger in samples, and the period of the frame.
void PlaceTrigger(Instrument& instrument)
{
    TimeBase& timeBase = instrument.timeBase;
    const AcqParamBlock& block = LiveFrameView(instrument).Block();
    timeBase.m_i64SamplePeriod = PeriodOfRate(block.sampleRate);
    timeBase.m_i64SampleRate = block.sampleRate;
    const std::int64_t samples = instrument.KvTrig.positionPs / timeBase.m_i64SamplePeriod;
    timeBase.iNewTrPos =
        static_cast<std::int32_t>(std::clamp<std::int64_t>(samples, -block.sampleCount, block.sampleCount));
}

} // namespace

void WaveformReview::LoadKivFile()
{
    Instrument& instrument = m_links.instrument;
    if (instrument.roll.m_fRollMode || m_waiting)
        return;
    std::filesystem::path path = std::exchange(instrument.files.m_strImportPath, {});
    // A remote request names its file, and nobody need be there to answer why it was not loaded.
    const bool unattended = !path.empty();
    if (path.empty())
    {
        const std::optional<std::filesystem::path> asked = m_links.windows.AskFileToOpen(kKivFileKind);
        if (!asked)
            return;
        path = *asked;
    }

    std::ifstream file(path, std::ios::binary);
    if (!file)
    {
        m_links.shell.Tell(unattended, "File Load Error!", BoxStyle::Ok, kCaption);
        return;
    }
    m_waiting = ReadKivFile(file, instrument);
    if (!m_waiting)
    {
        m_links.shell.Tell(unattended, "File Format Error!", BoxStyle::Ok, kCaption);
        return;
    }
    m_pause.Begin();
    OnReviewFile();
}

void WaveformReview::OnReviewFile()
{
    if (!m_waiting)
        return;
    if (!m_pause.IsReached())
        return m_links.shell.Post(UM_REVIEW_FILE);

    KivFile file = std::move(*m_waiting);
    m_waiting.reset();
    Show(file);
    m_pause.EndStopped();
}

void WaveformReview::Show(KivFile& file)
{
    Instrument& instrument = m_links.instrument;
    {
        const std::scoped_lock arming(instrument.armingLock);
        const std::scoped_lock drawing(instrument.m_hDrawSem);
        RunControl& run = instrument.run;
        run.m_fStopped = true;
        run.m_iRunState = RunState::Stop;
        KeepLiveConfiguration(instrument);

        instrument.frame.m_fFrameValid = false;
        instrument.devices.m_iDevCount = file.unitCount;
        instrument.devices.m_fOnBoardCal[0] = true;
        instrument.acquire.iHwBits = file.iHwBits;
        StorePlainSettings(instrument, file.setup);
        instrument.timeBase.i64TimeDiv = file.setup.i64TimeDiv;
        instrument.channels.imvVoltDiv = file.setup.iVoltDiv;
        instrument.cursors = file.cursors;
        instrument.measure.iMeasureTag = file.iMeasureTag;
        instrument.measure.iMeasure = file.iMeasure;
        instrument.view.m_iSelect = Selection::Channel(file.setup.iCurCh);

        FrameState& frame = instrument.frame;
        frame.Adopt(std::move(file.buffers), file.block);
        PlaceTrigger(instrument);
        frame.m_fFrameValid = true;
        frame.m_fNewData = true;
        frame.MarkChanged();
        instrument.display.m_fClearWave = false;
        instrument.view.m_fViewChanged = true;
    }
    m_links.analysis.OnFrameLoaded();
    m_links.controls.BuildPanelPage(PanelPage::Trigger);
    m_links.shell.InvalidateAll();
}

} // namespace kiv
