// The "KIV" export: the frame as a binary waveform file.

#include "files/core/export/exports.h"
#include "files/core/waveform/kiv_file.h"

namespace kiv
{

void Exports::SaveKivFile()
{
    SaveKivFrame(m_links);
}

} // namespace kiv
