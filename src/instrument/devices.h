// The units that make up the instrument and what their model allows. Fixed after start-up, except that reviewing a
// waveform file borrows the file's unit count and family.
#pragma once

#include "hwapi/channels.h"
#include "hwapi/device_record.h"
#include "hwapi/trigger_record.h"

#include <array>
#include <cstdint>

namespace kiv
{

// Major, minor, build, revision.
using FileVersion = std::array<std::int32_t, 4>;

struct Devices
{
    int ChannelCount() const { return m_iDevCount * kChannelsPerUnit; }
    bool HasChannel(int channel) const { return channel >= 0 && channel < ChannelCount(); }

    // The first unit speaks for the stack.
    bool IsOnBoardCal() const { return m_fOnBoardCal[0]; }
    bool IsVariant() const { return m_fUnitVariant[0]; }
    bool HasBasicTriggersOnly() const { return m_fModelSuffixEF[0]; }
    /// Units that trigger on buses let the AutoSet key's drop-down choose a bus set-up.
    bool OffersAutoSetKinds() const { return IsOnBoardCal() && !HasBasicTriggersOnly(); }

    // For CheckLoadedTrigger.
    TriggerLimits Limits() const { return {m_iDevCount, IsOnBoardCal(), HasBasicTriggersOnly()}; }

    int m_iDevCount = 1;
    PerUnit<DeviceRecord> m_DevRec{};
    bool m_fDemo = false;
    ModelCode m_iModelCode = ModelCode::Demo;
    PerUnit<bool> m_fOnBoardCal{};
    PerUnit<bool> m_fUnitVariant{};
    PerUnit<bool> m_fModelSuffixEF{true, true, true, true, true, true}; // only Edge, Video and Width are offered
    bool m_fHiResCapable = false;                                       // resolutions above 8 bits are offered
    std::int32_t m_iMemPoints = 65536;

    FileVersion m_iVerExe{};
    FileVersion m_iVerLib{};
};

} // namespace kiv
