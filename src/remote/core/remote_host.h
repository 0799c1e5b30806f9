// What the remote commands need of the main window beyond the instrument and the front panel: the window of the
// registered client, the command monitor, and the few operations that live above the panel.
#pragma once

#include "analysis/core/measure/types.h"
#include "files/core/waveform/wave_text.h"
#include "instrument/messages.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace kiv
{

/// The `dwData` of the WM_COPYDATA blocks that go to the client. Peers rely on the numbers.
enum class ReplyKind : std::uintptr_t
{
    Text = 0,    ///< the text with its NUL
    Samples = 3, ///< 16-bit codes, little-endian, without a header
};

/// All on the user-interface thread.
class RemoteHost
{
public:
    virtual ~RemoteHost() = default;

    /// Sends the block to the registered client and returns when it has taken it; without a client it goes nowhere.
    virtual void SendToClient(ReplyKind kind, std::span<const std::byte> data) = 0;

    /// A new row of the command monitor, if it exists, shown or hidden.
    virtual void LogCommand(std::string_view text) = 0;
    /// The "Return" column of the monitor's last row, if the monitor exists.
    virtual void LogReturn(std::string_view text) = 0;

    /// Every setting back to its default, channel names kept, sent to the units and repainted.
    virtual void ResetToDefaults() = 0;
    /// Writes a range of a channel present as a waveform text file, without a word to the user.
    virtual void SaveWaveText(const std::filesystem::path& file, int channel, WaveRange range) = 0;

    /// Sizes the main window, without moving it, to the layout at the scale now set.
    virtual void FitWindowToLayout() = 0;
    /// The value of the main measurement engine's last finished pass, with its unit, or "---".
    [[nodiscard]] virtual std::string MeasuredText(int channel, MeasType type) const = 0;
    /// Reads a waveform text file into a reference slot (0..3), measures it and makes it the active one. A file that
    /// is missing or refused changes nothing.
    virtual void LoadReference(int slot, std::string_view path) = 0;
    /// Handles the main window's queued messages of this kind, and those that they queue again, until none is left,
    /// answering what other threads send the window meanwhile. Work that waits for the capture thread by queueing its
    /// message again has then been done before the next command runs. Gives up after a few seconds.
    virtual void RunQueued(UserMessage message) = 0;
    /// Answers what other threads send the main window, and runs nothing that is queued, until the condition holds:
    /// for work of the capture thread that the next command must find done. Gives up after a few seconds.
    virtual void WaitFor(const std::function<bool()>& done) = 0;
};

} // namespace kiv
