// The instrument's automatic measurements: brings the readouts up to date after each frame and keeps their statistics.
#pragma once

#include "analysis/core/measure/engine.h"
#include "analysis/core/text_table.h"
#include "instrument/readouts.h"

#include <mutex>
#include <string>

namespace kiv
{

class HardwareLibrary;
class Shell;
struct Instrument;

/// Any thread may call any operation, except where noted.
class Measurements
{
public:
    Measurements(Instrument& instrument, Shell& shell, HardwareLibrary& hardware);

    /// Starts over with the channels of the present units and every type switched on. Call it whenever the number of
    /// units is set: at start-up, for a reviewed waveform file (without statistics), and on the return from one.
    void Configure(bool withStatistics = true);

    /// Measures the visible part of the frame and writes the computed readout texts. Call it without the drawing lock.
    /// When that is busy it does not wait, but asks the new-data timer to measure instead.
    void UpdateMeasurements();
    /// TIMER_NEW_DATA: measures the frame again if that was asked for, and has new texts shown.
    void OnNewDataTimer();

    /// User-interface thread: writes the computed texts of the list entries that name this reference slot.
    void MeasureRef(int slot);
    /// User-interface thread: whether either list has changed since the last MeasureRef.
    [[nodiscard]] bool ListsChangedSinceMeasureRef() const;

    void ResetStatistics();

    /// The current value from the last update, with its unit, or "---".
    [[nodiscard]] std::string GetValueText(int channel, MeasType type) const;
    /// User-interface thread: one row per entry of the first list, with its current value and its statistics.
    [[nodiscard]] TextTable StatisticsTable() const;

private:
    void MeasureFrame(int step);
    void ReadMonitor();
    void PublishTexts();

    Instrument& m_instrument;
    Shell& m_shell;
    HardwareLibrary& m_hardware;

    mutable std::mutex m_engineLock; ///< Guards m_Measure. Taken after the drawing lock.
    YbMeasurement m_Measure;

    MeasList m_iMeasureDone{};
    MeasList m_iMeasureTagDone{};
};

/// The odd step at which about ten samples per screen column are measured.
int ScreenMeasureStep(const Instrument& instrument);

/// The samples of the frame that were recorded around its trigger, without the margins of the buffers.
SampleRange RecordedRange(const Instrument& instrument);

/// Every named type on every shown channel over the marked area, at full resolution. Takes the drawing lock.
TextTable MeasureArea(const Instrument& instrument);

} // namespace kiv
