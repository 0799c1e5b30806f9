// Where things are in the main window, in client pixels. Unlike in a Windows rectangle, the right column and the bottom
// row of the large areas belong to them.
// Written on the user-interface thread; workers read rectangles to invalidate them.
#pragma once

#include "base/geometry.h"
#include "hwapi/channels.h"
#include "instrument/panel_state.h"
#include "instrument/references.h"

#include <array>
#include <cstdint>

namespace kiv
{

inline constexpr int kMinWinSize = 2;
inline constexpr int kMaxWinSize = 7;
inline constexpr int kDefaultWinSize = 5;

// The large areas, all derived from the layout scale.
struct Layout
{
    using PerScale = std::array<int, 10>;

    // W and H: the columns and rows of the waveform grid.
    int Columns() const { return m_rcWave.right - m_rcWave.left + 1; }
    int Rows() const { return m_rcWave.bottom - m_rcWave.top + 1; }

    std::int32_t iWinSize = kDefaultWinSize; // the layout scale
    int screenWidth = 1024;                  // of the monitor; picks the scale when the stored one is unusable
    PerScale m_iScaleWidth{};                // client size at each scale
    PerScale m_iScaleHeight{};
    PerScale m_iFontHeight{};

    // Set by ComputeLayout.
    Rect m_rcWindow{};   // the client area
    Rect m_rcScope{};    // the grid with its labels and readouts
    Rect m_rcWave{};     // the grid: 10 divisions across, 8 down, or 6 above the zoom window
    Rect m_rcWaveFull{}; // the grid before it is shortened for the zoom window
    Rect m_rcZoomWave{};

    // Set by the display when the window is sized.
    Rect m_rcHorzBar{};      // the scroll bar
    Rect m_rcHorzBarPaint{}; // the same, wide enough for a thumb that stands out
    Rect m_rcPanel{};
    std::array<Rect, kPanelCellCount> m_rcPanelCell{};
    PerChannel<Rect> channelButtons{};
    Rect mathButton{};
    Rect fftButton{};
    Rect knob{};
    Rect sizeGrip{};
    Rect m_rcEventCount{}; // the TRIGGER page's scroll bar
};

// Where the last painting put the texts and handles that the pointer can hit.
struct HitAreas
{
    PerChannel<Rect> channelScaleText{};
    Rect levelAText{};
    Rect levelBText{};
    Rect newUpdateText{};
    Rect triggerPositionText{};
    Rect timeBaseText{};
    Rect runStateText{};
    Rect sampleRateText{};
    Rect pageTitle{};
    Rect infoText{};

    PerChannel<Rect> groundMarker{};
    std::array<Rect, kRefSlotCount> referenceMarker{};
    Rect mathMarker{};
    std::array<Rect, 2> spectrumMarker{}; // on the linear scale, on the decibel scales
    Rect timeScaleMarker{};
    Rect triggerPositionMarker{};
    Rect levelAMarker{};
    Rect levelBMarker{};
    std::array<Rect, 2> timeCursor{};
    std::array<Rect, 2> voltCursor{};
};

// The object under the pressed button. Groups are numbered upwards from their first member.
enum class DragMode
{
    None = 0,
    SizeGrip = 1,
    Window = 2,
    Waveform = 3,
    TriggerPosition = 4,
    LevelA = 5,
    LevelB = 6,
    GroundMarker = 7,     // + channel
    ReferenceMarker = 19, // + slot
    MathMarker = 31,
    SpectrumMarker = 32, // + 1 on the decibel scales
    TimeCursor = 37,     // + line
    VoltCursor = 39,     // + line
    ChannelButton = 44,  // + channel
    Thumb = 56,
    SkinButton = 61,
    PanelItem = 65, // + item
    MathButton = 75,
    FftButton = 76,
    TimeScaleMarker = 77,
};

constexpr DragMode operator+(DragMode first, int member)
{
    return static_cast<DragMode>(static_cast<int>(first) + member);
}

// The number of `mode` within the group that begins at `first`; outside 0..count-1 when it is no member.
constexpr int operator-(DragMode mode, DragMode first)
{
    return static_cast<int>(mode) - static_cast<int>(first);
}

// What the pointer handling shares with the painting.
struct PointerState
{
    Atomic<DragMode> m_iDragMode;
    Point m_ptLast{};             // the last position seen
    Rect m_rcPressed{};           // the button or item drawn pressed
    bool m_fRegionSelect = false; // an area is being marked with the right button
    Rect m_rcRegion{};            // from the press to the pointer; not normalised
    Rect m_rcRegionText{};
    bool m_fNoWindowDrag = false;
    bool m_fTimeZoom = false; // switched by each right click on the time-zoom key
    bool m_fVoltZoom = false; // and on the volt-zoom key
};

} // namespace kiv
