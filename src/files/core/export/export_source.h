// The record that the exports write: the frame without its margins or, in roll mode, the recording.
#pragma once

#include "base/format.h"
#include "instrument/frame_view.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace kiv
{

class LogMapFile;

/// Samples are numbered as they lie in the frame's buffers, or from the start of the roll stream.
/// Valid while the frame is: under the drawing lock, or on the capture thread.
class ExportSource
{
public:
    ExportSource(const Instrument& instrument, const LogMapFile& log);

    bool IsRoll() const { return m_isRoll; }
    /// Two in roll mode.
    int ChannelCount() const { return m_channelCount; }
    /// The channel is on and was captured. Takes any number.
    bool IsExportable(int channel) const;

    std::int64_t First() const { return m_first; }
    std::int64_t End() const { return m_first + m_count; }
    std::int64_t Count() const { return m_count; }
    std::int64_t SampleRate() const { return m_sampleRate; }

    /// The sample's time from the trigger; in roll mode from the newest sample.
    double Seconds(std::int64_t index) const;
    std::int64_t Picoseconds(std::int64_t index) const;

    // For a channel below ChannelCount(). An index outside the buffer gives the nearest sample.

    std::int16_t Code(int channel, std::int64_t index) const;
    /// Code() for `codes.size()` consecutive samples; the fast way through a long recording.
    void Codes(int channel, std::int64_t first, std::span<std::int16_t> codes) const;
    /// Volts() of a code of the channel.
    double VoltsOf(int channel, std::int16_t code) const
    {
        return m_channels[channel].calibration.TipMicrovolts(code) * 1e-6;
    }
    /// Reading() of a code of the channel.
    double ReadingOf(int channel, std::int16_t code) const
    {
        return VoltsOf(channel, code) * m_channels[channel].readingPerVolt;
    }
    /// At the probe tip.
    double Volts(int channel, std::int64_t index) const;
    std::int64_t Microvolts(int channel, std::int64_t index) const;
    /// Volts, or milliamperes for a triggered frame's channel with a current probe.
    double Reading(int channel, std::int64_t index) const;
    /// The samples by which the text exports move the channel to make up for its unit's trigger offset.
    std::int64_t Shift(int channel) const { return m_channels[channel].shift; }

private:
    struct Channel
    {
        std::span<const std::int16_t> codes; ///< the buffer, or the roll ring
        ChannelCalibration calibration;
        double readingPerVolt = 1;
        std::int64_t shift = 0;
        bool exportable = false;
    };

    void DescribeFrame(const Instrument& instrument);
    void DescribeRoll(const Instrument& instrument);

    const LogMapFile* m_log; ///< null unless the samples come from a recording
    bool m_isRoll;
    int m_channelCount = 0;
    PerChannel<Channel> m_channels{};
    std::int64_t m_sampleRate = 1;
    std::int64_t m_first = 0;
    std::int64_t m_count = 0;
    std::int64_t m_originIndex = 0; ///< the sample that lies `m_originPs` from time 0
    std::int64_t m_originPs = 0;
};

/// The first line of QuickSave's and the reports' CSV files, whatever the number of channels.
inline constexpr std::string_view kMicrovoltCsvHeader = "Unit:ps, Unit:uV, Unit:uV\r\n";

/// One of their rows: the time, then `microvolts(column)` of each column, all as whole numbers.
template <class ColumnMicrovolts>
void AppendMicrovoltRow(std::string& out, std::int64_t timePs, int columns, ColumnMicrovolts microvolts)
{
    AppendInt(out, timePs);
    for (int column = 0; column < columns; ++column)
    {
        out += ',';
        AppendInt(out, static_cast<std::int64_t>(microvolts(column)));
    }
    out += "\r\n";
}

/// A row of the export's samples: every channel in microvolts, or 0 for one that is not exportable.
void AppendMicrovoltRow(std::string& out, const ExportSource& source, std::int64_t index, std::int64_t timePs);

} // namespace kiv
