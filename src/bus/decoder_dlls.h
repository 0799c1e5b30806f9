// Loads the bus decoder libraries from the program's folder.
#pragma once

#include "bus/core/decode_bridge.h"
#include "win/handle.h"

#include <array>

namespace kiv
{

/// Keeps the libraries loaded for its life. One that is missing only makes its bus unavailable.
class DecoderDlls
{
public:
    DecoderDlls();

    DecoderTable EntryPoints() const;

private:
    std::array<win::Library, kDecodeBlockCount> m_modules;
};

} // namespace kiv
