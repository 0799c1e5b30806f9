#include "app/core/hints.h"

#include "instrument/instrument.h"
#include "instrument/wo_sys.h"

#include <algorithm>

namespace kiv
{

void RotateHint(Instrument& instrument, unsigned randomNumber)
{
    // From three units on, the channels' scales need the line's room.
    constexpr int kMostUnits = 2;
    const bool wanted = instrument.display.m_fHintDisplayEnable && instrument.devices.m_iDevCount <= kMostUnits;
    const auto hint = static_cast<TextId>(static_cast<unsigned>(TextId::HintChannelKnob) + randomNumber % kHintCount);
    instrument.display.m_wszInfo.Update(
        [&](std::string& line) { line = wanted && line.empty() ? woSys::LoadText(hint) : ""; });
}

bool ClearHint(Instrument& instrument)
{
    bool cleared = false;
    instrument.display.m_wszInfo.Update([&](std::string& line) {
        for (unsigned index = 0; index < static_cast<unsigned>(kHintCount) && !cleared; ++index)
        {
            const auto hint = static_cast<TextId>(static_cast<unsigned>(TextId::HintChannelKnob) + index);
            cleared = std::ranges::any_of(kLanguages, [&](Language language) {
                return !line.empty() && line == woSys::LoadText(hint, language);
            });
        }
        if (cleared)
            line.clear();
    });
    return cleared;
}

} // namespace kiv
