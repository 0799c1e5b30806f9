// The selected view, and the scroll bar's thumb that shows which part of the record is on the screen.
#include "instrument/view_geometry.h"

#include "base/arithmetic.h"
#include "instrument/instrument.h"
#include "instrument/sample_rate.h"
#include "instrument/shell.h"

#include <algorithm>

namespace kiv
{
namespace
{

constexpr int kThumbOverhang = 30;

// What the scroll bar moves: a window of `span` within `duration`, all in picoseconds.
struct Scrolled
{
    std::int64_t span;
    std::int64_t duration;
    std::int64_t& position;

    bool FitsScreen() const { return span >= duration; }

    int ToBarPixels(const Rect& bar, std::int64_t time) const
    {
        constexpr std::int64_t kFarthest = ColumnScale::kFarthestColumn;
        return static_cast<int>(std::clamp(MulDiv(bar.Width(), time, duration), -kFarthest, kFarthest));
    }
    std::int64_t ToTime(const Rect& bar, int pixels) const { return MulDiv(pixels, duration, bar.Width()); }
};

// A thumb too narrow to grab is drawn wider, centred on its true place.
struct ThumbSize
{
    ThumbSize(const Rect& bar, const Scrolled& scrolled)
        : trueWidth(scrolled.ToBarPixels(bar, scrolled.span)), width(std::max(trueWidth, bar.Width() / 50))
    {
    }

    bool IsWidened() const { return width > trueWidth; }
    int Overhang() const { return (width - trueWidth) / 2; }

    int trueWidth;
    int width;
};

// The selected reference's own values, or else the view's position within the given record.
Scrolled ScrolledOf(Instrument& instrument, std::int64_t timeDiv, std::int64_t duration)
{
    const Selection selection = instrument.view.m_iSelect;
    if (!selection.IsReference())
        return {MakeColumnScale(instrument, timeDiv).span, duration, instrument.view.m_i64HorzPos};

    RefSlot& slot = instrument.references.slots[selection.ReferenceSlot()];
    return {MakeColumnScale(instrument, slot.TimeDiv).span, SaturatingMul(2, slot.Reach()), slot.HorzOrigin};
}

void PlaceThumb(Rect& thumb, int left, int width)
{
    thumb.left = left;
    thumb.right = left + width;
}

Rect ReferenceTravel(const Rect& bar)
{
    return bar.Inflated(-((bar.Width() + 1) / 25 / 2), 0);
}

// The trigger point is at the bar's right end.
void PlaceRollThumb(Instrument& instrument, const Scrolled& scrolled, const ThumbSize& size)
{
    const Rect& bar = instrument.layout.m_rcHorzBar;
    const int right = bar.right - scrolled.ToBarPixels(bar, scrolled.position) + size.Overhang();
    PlaceThumb(instrument.view.m_rcThumb, right - size.width, size.width);
    PositionFromScrollBar(instrument);
}

void PlaceTriggeredThumb(Instrument& instrument, const Scrolled& scrolled, const ThumbSize& size)
{
    const Rect& bar = instrument.layout.m_rcHorzBar;
    const int triggerPoint = HasTriggerAtSixteenth(instrument) ? bar.left + (bar.Width() + 1) / 16 : bar.Centre().x;
    const int left = triggerPoint - scrolled.ToBarPixels(bar, scrolled.position) - size.width / 2;
    PlaceThumb(instrument.view.m_rcThumb, size.IsWidened() ? left : std::max(left, bar.left), size.width);
}

void SizeSpectrumThumb(Instrument& instrument)
{
    const Rect& bar = instrument.layout.m_rcHorzBar;
    const SpectrumState& spectrum = instrument.spectrum;
    ViewState& view = instrument.view;

    const std::int64_t pixels = std::int64_t{bar.Width() + 1} * (instrument.layout.Columns() + 1);
    const std::int64_t zoomedPoints = std::int64_t{spectrum.fftSize} * spectrum.m_iFftZoomNum;
    const std::int64_t shown = SaturateCast<int>(MulDiv(2 * pixels, spectrum.m_iFftZoomDen, zoomedPoints));
    const std::int64_t wanted = shown + 2 * (view.m_rcThumbRange.left - bar.left);

    const int width = static_cast<int>(std::min<std::int64_t>(wanted, bar.Width()));
    const int left = wanted > bar.Width() ? bar.left : std::min(view.m_rcThumb.left, bar.right - width);
    PlaceThumb(view.m_rcThumb, left, width);
}

void FollowRollThumb(Instrument& instrument, const Scrolled& scrolled)
{
    const Rect& bar = instrument.layout.m_rcHorzBar;
    Rect& thumb = instrument.view.m_rcThumb;
    const ThumbSize size(bar, scrolled);

    if (instrument.pointer.m_iDragMode == DragMode::Thumb)
        scrolled.position = scrolled.ToTime(bar, bar.right - (thumb.right - size.Overhang()));

    const std::int64_t oldest = scrolled.duration - scrolled.span;
    if (scrolled.position > oldest)
        PlaceThumb(thumb, size.IsWidened() ? instrument.view.m_rcThumbRange.left : bar.left, thumb.Width());
    scrolled.position = std::clamp<std::int64_t>(scrolled.position, 0, oldest);
}

void FollowTriggeredThumb(const Instrument& instrument, const Scrolled& scrolled)
{
    const Rect& bar = instrument.layout.m_rcHorzBar;

    // One of this many parts of the record lies before the trigger.
    const int parts = HasTriggerAtSixteenth(instrument) ? 16 : 2;
    const int distance = bar.left + bar.Width() / parts - instrument.view.m_rcThumb.Centre().x;
    const std::int64_t hidden = scrolled.duration - scrolled.span;
    scrolled.position = std::clamp(scrolled.ToTime(bar, distance), MulDiv(-hidden, parts - 1, parts), hidden / parts);
}

void SavePosition(ViewState& view)
{
    SavedPositions& saved = view.m_i64SavedPos;
    if (view.m_iSelect.IsSpectrum())
    {
        view.m_iFftBarLeft = view.m_rcThumb.left;
        saved.spectrum = view.m_i64HorzPos;
    }
    else if (view.m_iSelect.IsReference())
        saved.reference[view.m_iSelect.ReferenceSlot()] = view.m_i64HorzPos;
    else
        saved.channel = view.m_i64HorzPos;
}

void EnterSpectrumView(ViewState& view, const Rect& bar)
{
    view.m_i64HorzPos = view.m_i64SavedPos.spectrum;
    if (view.m_iSelect.IsSpectrum() || view.m_iSelect.IsReference())
        return;
    view.m_rcThumbRange = bar;
    view.m_rcThumb.left = std::max(view.m_iFftBarLeft, bar.left);
}

void EnterReferenceView(Instrument& instrument, int slot)
{
    instrument.references.m_iRefState[slot] = RefState::Selected;
    instrument.view.m_i64HorzPos = instrument.view.m_i64SavedPos.reference[slot];
    instrument.view.m_rcThumbRange = ReferenceTravel(instrument.layout.m_rcHorzBar);
}

} // namespace

bool SetViewMode(Instrument& instrument, Shell& shell, Selection selection)
{
    ViewState& view = instrument.view;
    SavePosition(view);
    if (selection.IsChannel())
        view.m_i64HorzPos = view.m_i64SavedPos.channel;
    else if (selection.IsSpectrum())
        EnterSpectrumView(view, instrument.layout.m_rcHorzBar);
    else if (selection.IsReference())
        EnterReferenceView(instrument, selection.ReferenceSlot());
    else
        return false;

    view.m_iSelect = selection;
    RecalcViewWindow(instrument, shell);
    shell.Invalidate(instrument.layout.m_rcHorzBarPaint);
    shell.UpdateNow();
    return true;
}

void RecalcViewWindow(Instrument& instrument, Shell& shell)
{
    if (instrument.view.m_iSelect.IsSpectrum())
    {
        SizeSpectrumThumb(instrument);
        shell.Invalidate(instrument.layout.m_rcHorzBarPaint);
        return;
    }
    const std::int64_t duration = instrument.roll.m_fRollMode ? SaturatingMul(instrument.timeBase.m_i64SamplePeriod,
                                                                              instrument.roll.m_iRollLength.load())
                                                              : ViewedRecordDuration(instrument);
    SetViewWindow(instrument, instrument.timeBase.i64TimeDiv, duration);
}

void SetViewWindow(Instrument& instrument, std::int64_t timeDiv, std::int64_t duration)
{
    ViewState& view = instrument.view;
    if (view.m_iSelect.IsSpectrum())
        return;

    const Rect& bar = instrument.layout.m_rcHorzBar;
    const Scrolled scrolled = ScrolledOf(instrument, timeDiv, duration);
    const bool rollView = instrument.roll.m_fRollMode && !view.m_iSelect.IsReference();
    view.m_rcThumbRange = view.m_iSelect.IsReference() ? ReferenceTravel(bar) : bar;

    if (scrolled.FitsScreen() || (rollView && !instrument.run.IsInStop()))
    {
        scrolled.position = 0;
        PlaceThumb(view.m_rcThumb, bar.left, bar.Width());
        return;
    }

    const ThumbSize size(bar, scrolled);
    view.m_rcThumbRange = view.m_rcThumbRange.Inflated(size.Overhang(), 0);
    if (rollView)
        PlaceRollThumb(instrument, scrolled, size);
    else
        PlaceTriggeredThumb(instrument, scrolled, size);
}

void PositionFromScrollBar(Instrument& instrument)
{
    const Scrolled scrolled =
        ScrolledOf(instrument, instrument.timeBase.i64TimeDiv, GetRecordDuration(instrument, Of::Record));
    if (scrolled.FitsScreen())
        scrolled.position = 0;
    else if (instrument.roll.m_fRollMode)
        FollowRollThumb(instrument, scrolled);
    else
        FollowTriggeredThumb(instrument, scrolled);
    instrument.run.RequestMeasurement();
}

void InvalidateWide(Shell& shell, const Rect& area)
{
    shell.Invalidate(area.Inflated(kThumbOverhang, 0));
}

} // namespace kiv
