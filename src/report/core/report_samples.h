// The samples that the Excel report writes: the live frame without its margins, or the roll-mode recording.
#pragma once

#include "instrument/frame_view.h"
#include "report/core/report_csv.h"

#include <optional>

namespace kiv
{

class LogMapFile;
struct Instrument;

/// Which samples a report offers and how far apart they lie. Taken while capture is stopped.
struct ReportRecord
{
    bool isRoll = false;
    SampleRange all;                 ///< the record without the capture's margins
    std::int64_t periodPs = 1;       ///< of the frame
    std::int64_t screenPoints = 0;   ///< samples across the ten divisions
    std::int64_t screenCentrePs = 0; ///< the time at the middle of the screen, from the record's middle
    std::int64_t triggerScreenCentrePs = 0;
};

/// Empty in roll mode when no recording is open, since there is nothing to read then.
std::optional<ReportRecord> DescribeReportRecord(const Instrument& instrument, const LogMapFile& log);

/// The frame's channels in microvolts at the probe tip.
class FrameReportSamples final : public ReportSamples
{
public:
    /// Valid while the frame is.
    explicit FrameReportSamples(const Instrument& instrument);

    int ColumnCount() const override { return m_frame.ChannelCount(); }
    bool HasData(int column) const override;
    std::int64_t Microvolts(int column, std::int64_t index) const override;
    std::int64_t Picoseconds(std::int64_t index) const override;

private:
    FrameView m_frame;
    PerChannel<ChannelCalibration> m_calibration{};
    std::int64_t m_middle;
    std::int64_t m_periodPs;
};

/// The first unit's two channels of a roll-mode recording; times run up to 0 at the newest sample.
class RollReportSamples final : public ReportSamples
{
public:
    RollReportSamples(const Instrument& instrument, const LogMapFile& log);

    int ColumnCount() const override { return kChannelsPerUnit; }
    bool HasData(int) const override { return true; }
    std::int64_t Microvolts(int column, std::int64_t index) const override;
    std::int64_t Picoseconds(std::int64_t index) const override;

private:
    const LogMapFile& m_log;
    std::array<double, kChannelsPerUnit> m_zeroCode{};
    std::array<double, kChannelsPerUnit> m_baseUv{};
    std::array<double, kChannelsPerUnit> m_gainUv{};
    std::int64_t m_last;
    std::int64_t m_periodPs;
};

} // namespace kiv
