// What the screen shows and how: selection, horizontal position, drawing options, cursors, math and spectrum.
#pragma once

#include "base/geometry.h"
#include "instrument/references.h"
#include "instrument/selection.h"
#include "instrument/sync.h"

#include <array>
#include <cstdint>
#include <string>

namespace kiv
{

inline constexpr int kDivisionsAcross = 10;
inline constexpr int kDivisionsDown = 8;

// Vertical positions are in screen units, counted from the bottom of the grid.
inline constexpr std::int32_t kUnitsPerDivision = 2000;
inline constexpr std::int32_t kScreenUnits = kDivisionsDown * kUnitsPerDivision;
inline constexpr std::int32_t kScreenCentre = kScreenUnits / 2;

// The horizontal position that each view had when it was left, in picoseconds.
struct SavedPositions
{
    std::int64_t channel = 0;
    std::int64_t spectrum = 0;
    std::array<std::int64_t, kRefSlotCount> reference{};
};

struct ViewState
{
    Selection m_iSelect;
    std::int64_t m_i64HorzPos = 0; // picoseconds; the reference column shows minus this time
    SavedPositions m_i64SavedPos;

    Rect m_rcThumb{};
    Rect m_rcThumbRange{};     // how far the thumb may travel
    int m_iFftBarLeft = 0;     // the thumb's left edge when the spectrum view was left
    AtomicFlag m_fViewChanged; // asks the capture loop to repaint the scroll bar

    // With the zoom window on, time-base steps zoom into the record, which stays at the rate it had.
    bool m_fZoom = false;
    std::int64_t m_i64ZoomRate = 0;
    std::int64_t m_i64ZoomTimeDiv = 0;

    // First and last sample of the marked area.
    int m_iAreaStart = 0;
    int m_iAreaEnd = 0;
};

enum class DrawType : std::int32_t
{
    Vectors,
    Dots,
};

enum class GridType : std::int32_t
{
    Dotted,
    Solid,
    None,
};

inline constexpr std::int32_t kEndless = -1;     // a persistence or envelope that is never cleared
inline constexpr std::int32_t kAllChannels = -1; // as a channel mask

struct DisplayState
{
    DrawType iDrawType = DrawType::Vectors;
    GridType iGridType = GridType::Dotted;
    bool fQuickDraw = true;
    bool fSinX = true;
    std::int32_t iDpo = 0;
    std::int32_t iPersistenceSrc = kAllChannels;
    std::int32_t iPersistence = 0; // drawings kept on screen: 0, 2 to 1024, or kEndless
    bool fShowCapCnt = false;
    bool m_fTimeBarEnable = false;
    std::int32_t m_iTimeBarGnd = kScreenCentre;
    bool m_fHintDisplayEnable = true;

    int m_iCursorColor = 14;      // colour-table index: yellow
    Atomic<int> m_iEnvCount2;     // drawings since the persistence image was cleared; store 0 to clear it
    AtomicFlag m_fClearWave;      // the traces are hidden until the next frame
    AtomicFlag skinChanged{true}; // the background must be composed again
    AtomicFlag printing;          // a hard copy or preview is rendering: the screen is not composed
    bool m_fTopMost = false;
    Guarded<std::string> m_wszInfo; // the hint or status line
    std::string temperatureText;    // engineering mode
};

enum class CursorMode : std::int32_t
{
    Independent,
    Track,
};

enum class CursorFunc : std::int32_t
{
    Off,
    Vertical,   // the time pair
    Horizontal, // the voltage pair
    All,
};

enum class TimeCursorUnit : std::int32_t
{
    Time,
    Frequency,
};

enum class VoltCursorUnit : std::int32_t
{
    Volt,
    Ire,
};

struct Cursors
{
    bool ShowsTimePair() const { return iCursorFunc == CursorFunc::Vertical || iCursorFunc == CursorFunc::All; }
    bool ShowsVoltPair() const { return iCursorFunc == CursorFunc::Horizontal || iCursorFunc == CursorFunc::All; }

    CursorMode iCursorMode = CursorMode::Independent;
    CursorFunc iCursorFunc = CursorFunc::Off;
    TimeCursorUnit iVertUnit = TimeCursorUnit::Time;
    VoltCursorUnit iHorzUnit = VoltCursorUnit::Volt;
    std::array<std::int64_t, 2> i64CsrTime{}; // picoseconds from the trigger
    std::array<std::int32_t, 2> m_iCsrVolt{}; // screen units from the centre line

    // Which lines are the active ones: the time pair's two, then the voltage pair's two.
    std::array<bool, 4> m_fCsrLast{true, false, true, false};
};

enum class MathFunction : std::int32_t
{
    Off,
    Xy,
    Add,
    Subtract,
    Multiply,
    Divide,
    Abs,
    Sqrt,
    Log,
    Ln,
    Exp,
    Integral,
};

// What becomes of the channel traces while a math function is on.
enum class ShowMath : std::int32_t
{
    WithChannels,
    HideChannels,
    HideChannelsInXy,
};

struct MathState
{
    MathFunction iMath = MathFunction::Off;
    std::int32_t iMathSrcA = 0;
    std::int32_t iMathSrcB = 1;
    ShowMath iShowMath = ShowMath::WithChannels;

    std::int32_t m_iMathVoltDiv = 16000; // eight times the thousandths of a unit per division
    std::int32_t m_iMathPos = kScreenCentre;
};

enum class FftType : std::int32_t
{
    Linear,
    DbV,
    Dbm,
};

inline constexpr int kFftWindowCount = 9;

struct SpectrumState
{
    bool IsOn() const { return m_iFftSrc != 0; }
    int SourceChannel() const { return m_iFftSrc - 1; }

    // The baseline of the scale in use, in screen units.
    std::int32_t& Baseline() { return iFFTType == FftType::Linear ? m_iFftPosA : m_iFftPosB; }
    std::int32_t Baseline() const { return iFFTType == FftType::Linear ? m_iFftPosA : m_iFftPosB; }

    // The zoom and scale with which the spectrum is switched on.
    void ResetView()
    {
        m_iFftZoomNum = 2;
        m_iFftZoomDen = 1;
        m_dFftScale = 32.0;
    }

    FftType iFFTType = FftType::Linear;
    std::int32_t iFFTWindow = 0;

    int m_iFftSrc = 0; // channel counted from 1; 0 is off
    int m_iFftZoomNum = 2;
    int m_iFftZoomDen = 1;
    double m_dFftScale = 32.0;
    std::int32_t m_iFftPosA = 0;
    std::int32_t m_iFftPosB = kScreenCentre;
    int m_iFftMarkerX = 0;     // column of the readout marker, from the grid's left edge
    Atomic<int> fftSize{2048}; // points of the last transform, published by whoever runs the engine
};

// Colours on paper and in reports.
struct PrintOptions
{
    bool fWordInvert = true;
    bool fPrintInvert = true;
    bool fPreviewInvert = true;
    bool fPrintSmart = true;
    bool fPreviewSmart = true;
};

} // namespace kiv
