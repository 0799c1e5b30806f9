// What remote control and web access share with the rest of the instrument. None of it is stored.
#pragma once

#include "instrument/sync.h"

#include <cstdint>

namespace kiv
{

enum class LockState
{
    None,
    Requested,
    Taken, // the capture loop has frozen a frame
};

struct RemoteState
{
    static constexpr std::uint8_t kWaveformReady = 0x80;

    // This copy is a remote viewer and mirrors its panel to a server.
    bool IsClient() const { return m_fClientOn && !m_fServerRole; }

    bool m_fVisa = false;                 // started by the bridge program
    Atomic<std::uint8_t> m_bRemoteStatus; // kWaveformReady from a frame's end until the next arming
    Atomic<LockState> m_iLockState;

    AtomicFlag m_fClientOn; // TCP/IP is on, in either role
    AtomicFlag m_fServerRole{true};
    AtomicFlag m_fClientStatePending; // the viewer has yet to fetch the server's state
    std::uint32_t m_dwServerIp = 0;
    int m_iWebPort = 81;
    int m_iClientPollMs = 500;
};

} // namespace kiv
