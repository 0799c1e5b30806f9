// The two data blocks of the CGI bridge: the instrument state that a remote viewer needs once, and each frame.
// Both are letter-coded (letters.h) between a leading CR LF and a closing NUL, and are the same in every build.
#pragma once

#include "instrument/instrument.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace kiv::web
{

/// Bytes of each block before the coding: 119808 + 4 + 96 + 16 + 16, and 4148 + the samples.
inline constexpr std::size_t kStateBytes = sizeof(CalibrationTables) + 4 + 96 + 16 + 16;
inline constexpr std::size_t kWaveformHeadBytes =
    kAcqParamBlockWireSize + 8 + 8 + 5 * 48 + sizeof(TriggerRecord) + 4 + 96 + 4 + 4;
static_assert(kWaveformHeadBytes == 4148);

/// The most samples per channel that a viewer takes over.
inline constexpr std::int32_t kMaxViewerSamples = 64 * 1024 * 1024;

std::string EncodeStateBlock(const Instrument& instrument);

/// Writes the frame in pieces, each taken under the drawing lock, so that no piece is copied from buffers that the
/// capture thread is replacing.
void WriteWaveformBlock(const Instrument& instrument, const std::function<void(std::string_view)>& write);

struct ServerState
{
    CalibrationTables calibration{};
    std::int32_t demo = 0;
    PerChannel<std::int64_t> levels{};
    FileVersion program{};
    FileVersion library{};
};

/// The state block as a viewer receives it, without its CR LF. Empty unless every field is there.
std::optional<ServerState> DecodeStateBlock(std::string_view body);

/// A frame from the server, checked: the settings are ones this copy can hold and the samples are all there.
struct ServerFrame
{
    AcqParamBlock block; // its buffer pointers are null
    std::int64_t samplePeriodPs = 0;
    std::int64_t timeDiv = 0;
    PerChannel<std::int32_t> voltDiv{}, ground{}, probe{};
    PerChannel<ProbeType> probeType{};
    PerChannel<std::int32_t> probeCurrent{};
    TriggerRecord trigger;
    std::int32_t currentChannel = 0;
    PerChannel<std::int64_t> levels{};
    std::int32_t decimation = 0;
    std::int32_t acquisitionWord = 0;
    std::string_view samples; ///< the letters of `channels` × block.sampleCount samples
    int channels = 0;
};

/// The waveform block without its CR LF, for a viewer with `localChannels` channels. Empty when anything is missing
/// or out of range.
std::optional<ServerFrame> DecodeWaveformBlock(std::string_view body, int localChannels);

/// Takes a checked frame over into the local state, under the drawing lock: the local buffers grow to its length.
/// False, with the frame dropped, when memory is short.
bool TakeOverFrame(Instrument& instrument, const ServerFrame& frame);

} // namespace kiv::web
