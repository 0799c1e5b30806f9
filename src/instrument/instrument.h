// The whole state of the instrument, as far as more than one subsystem uses it.
//
// Threads. Settings are plain values that the user-interface thread edits (auto-set and calibration do so only while
// capture is stopped). The capture thread reads them as they come, and every edit that matters to a frame is followed
// by a re-arm request, so a frame taken in the middle of an edit is replaced at once. Whatever signals between threads
// is an Atomic, and texts that cross threads are Guarded.
//
// Lock order: armingLock, then m_hDrawSem, then a subsystem's own lock or a Guarded value. No lock is held across
// Shell::Send, UpdateNow, a dialog or a message box.
#pragma once

#include "instrument/acquisition_state.h"
#include "instrument/calibration_tables.h"
#include "instrument/channel_settings.h"
#include "instrument/devices.h"
#include "instrument/file_state.h"
#include "instrument/frame_state.h"
#include "instrument/hot_keys.h"
#include "instrument/panel_state.h"
#include "instrument/readouts.h"
#include "instrument/references.h"
#include "instrument/remote_state.h"
#include "instrument/screen_layout.h"
#include "instrument/view_state.h"

#include <mutex>

namespace kiv
{

// Members that begin with i, f, sa or str, and KvTrig, KvDemo and Decode, are stored under those names.
struct Instrument
{
    Devices devices;
    CalibrationState calibration;

    ChannelSettings channels;
    TimeBase timeBase;
    TriggerRecord KvTrig;
    TriggerOptions triggerOptions;
    AcquireSettings acquire;

    RunControl run;
    FrameState frame;
    RollState roll;
    ReviewState review;
    AutoSetState autoSet;

    Layout layout;
    HitAreas hitAreas;
    PointerState pointer;
    PanelState panel;
    HotKeys hotKeys;

    ViewState view;
    DisplayState display;
    Cursors cursors;
    MathState math;
    SpectrumState spectrum;

    MeasureState measure;
    References references;
    PassFailState passFail;
    DecodeState decode;

    FileState files;
    LoggerState logger;
    PrintOptions print;
    RemoteState remote;
    EngineeringState engineering;

    bool fOnlineUpdate = true; // only stored

    // Held from the first to the last library call of one arming, or of one sending of the acquisition settings.
    // Taken before the drawing lock.
    mutable std::recursive_mutex armingLock;

    // The drawing lock. It guards `frame`, the reference slots' values and the roll view: the capture thread holds it
    // while it reads or rewrites a frame, and everyone else while they look at one. Taken after the arming lock and
    // before the measurement and decode locks.
    mutable std::recursive_mutex m_hDrawSem;
};

// False when `page` is shown and roll mode or the logger locks its item (taken modulo 10) out.
bool IsPanelItemEnabled(const Instrument& instrument, PanelPage page, int item);

// Points the frame description at the sample buffers; an on-board unit that interleaves has one buffer for both of its
// channels. Hold the drawing lock.
void AttachSampleBuffers(Instrument& instrument);

} // namespace kiv
