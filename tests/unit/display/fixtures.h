// What the display's tests share.
#pragma once

#include "display/core/screen_items.h"
#include "unit/support/instruments.h"

#include <algorithm>
#include <vector>

namespace kiv::test
{

/// Demo mode at 50 us per division, with 2000 of the 2048 samples on the screen: four to a column.
/// Both channels have 200 mV per division, which is 4 mV to a row, and their grounds on the centre line, row 266.
struct ShownFrame : DemoInstrument
{
    static constexpr int kCentreSample = 1024;

    explicit ShownFrame(const std::function<int(int channel, int index)>& millivolts = {})
    {
        timeBase.i64TimeDiv = 2'000'000;
        channels.imvVoltDiv.fill(200);
        channels.iGnd.fill(kScreenCentre);
        SetFrame(2048, 4'000'000, millivolts);
    }
};

/// Ten divisions of 1 ms with a value every 20 us, one to a column, at 1 V per division around the centre line.
inline void LoadReference(Instrument& instrument, int slot, const std::function<std::int64_t(int index)>& microvolts)
{
    RefSlot& reference = instrument.references.slots[slot];
    reference = {.TimeDiv = 100'000,
                 .VoltDiv = 1000,
                 .Ground = kScreenCentre,
                 .Start = -5'000'000'000,
                 .End = 4'980'000'000,
                 .Period = 20'000'000};
    for (int index = 0; index < 500; ++index)
        reference.Data.push_back(microvolts(index));
    instrument.references.m_iRefState[slot] = RefState::Selected;
}

inline std::vector<std::string> TextsOf(const std::vector<ScreenText>& placed)
{
    std::vector<std::string> texts(placed.size());
    std::ranges::transform(placed, texts.begin(), &ScreenText::text);
    return texts;
}

} // namespace kiv::test
