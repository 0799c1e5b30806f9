#include "app/core/hints.h"

#include "instrument/instrument.h"
#include "instrument/wo_sys.h"

namespace kiv
{
namespace
{

TextId HintAt(unsigned place)
{
    return static_cast<TextId>(static_cast<unsigned>(TextId::HintChannelKnob) + place);
}

} // namespace

void RotateHint(Instrument& instrument, unsigned randomNumber)
{
    // From three units on, the channels' scales need the line's room.
    constexpr int kMostUnits = 2;
    const bool wanted = instrument.display.m_fHintDisplayEnable && instrument.devices.m_iDevCount <= kMostUnits;
    const TextId hint = HintAt(randomNumber % kHintCount);
    instrument.display.m_wszInfo.Update(
        [&](std::string& line) { line = wanted && line.empty() ? woSys::LoadText(hint) : ""; });
}

void TranslateHint(Instrument& instrument)
{
    instrument.display.m_wszInfo.Update([](std::string& line) {
        for (unsigned place = 0; place < kHintCount; ++place)
        {
            for (const Language language : kLanguages)
            {
                if (line == woSys::LoadText(HintAt(place), language))
                {
                    line = woSys::LoadText(HintAt(place));
                    return;
                }
            }
        }
    });
}

} // namespace kiv
