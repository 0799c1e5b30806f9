// The screen on a window of the test's own, with a made-up frame and no capture thread.
#pragma once

#include "analysis/core/measurements.h"
#include "analysis/core/pass_fail.h"
#include "analysis/core/shared_fft.h"
#include "bus/core/decode_bridge.h"
#include "display/screen.h"
#include "files/core/log_map_file.h"
#include "unit/support/instruments.h"
#include "win/image.h"
#include "win/window.h"

#include <cmath>
#include <numbers>
#include <stdexcept>

namespace kiv::test
{

class ScreenStage : private FailedFrameStore
{
public:
    /// Every channel shows five cycles of a sine wave, two divisions high and with some noise on it.
    explicit ScreenStage(int winSize = kDefaultWinSize, int unitCount = 1) : scope(unitCount)
    {
        scope.KvTrig.flags = 0;
        scope.timeBase.i64TimeDiv = 1'000'000;
        scope.SetFrame(14'096, 10'000'000, [](int channel, int index) {
            return static_cast<int>(200 * std::sin(2 * std::numbers::pi * (index + 150 * channel) / 2000)) +
                   index * 7919 % 9;
        });
        scope.frame.m_fNewData = true;
        if (!screen.CreateResources() || !window.Create({.style = WS_POPUP | WS_VISIBLE}))
            throw std::runtime_error("no window for the screen");
        Resize(winSize);
    }

    void Resize(int winSize)
    {
        scope.layout.iWinSize = winSize;
        screen.FitWindow(window);
    }

    void Paint()
    {
        window.Invalidate(false);
        screen.OnPaint(window);
    }

    const win::GdiPlus gdiPlus;
    OnBoardInstrument scope;
    SharedFft fft{scope.spectrum};
    Measurements measurements{scope, scope.shell, scope.hardware};
    PassFailTest passFail{scope, scope.shell, *this};
    const DecoderTable noDecoders{};
    DecodeBridge decoder{scope, scope.shell, noDecoders};
    LogMapFile log;
    Screen screen{scope, scope.shell, scope.hardware, {fft, measurements, passFail, decoder, log}};
    win::Window window;

private:
    void SaveFailedFrame(int) override {}
};

} // namespace kiv::test
