// The owner of a Windows socket, which is closed at the end of its life.
#pragma once

#include <winsock2.h>

#include "win/handle.h"

namespace kiv::win
{

namespace closers
{
inline void Socket(SOCKET socket)
{
    closesocket(socket);
}
} // namespace closers

/// INVALID_SOCKET stands for none, since 0 is a socket like any other.
using Socket = Owned<SOCKET, closers::Socket, INVALID_SOCKET>;

} // namespace kiv::win
