// The operations of the hardware library, KivRun.dll: the program's only way to the units.
#pragma once

#include "hwapi/acq_param_block.h"
#include "hwapi/device_record.h"
#include "hwapi/hardware_records.h"
#include "hwapi/roll_records.h"

#include <cstdint>
#include <span>

namespace kiv
{

/// What KivSetting sets, with the value and the data that each code takes. hardware_calls.h has typed forms.
enum class SettingCode : std::int32_t
{
    DemoGenerator = 0,          ///< generator 0 or 1; DemoGenBlock
    Trigger = 1,                ///< 0; TriggerRecord
    ScreenWidth = 2,            ///< pixels
    ScreenHeight = 3,           ///< pixels
    TimeDiv = 4,                ///< 0; int64 time base T
    VoltDivs = 5,               ///< 0; ChannelValues in mV
    SampleRate = 6,             ///< 0; int64 S/s
    Grounds = 7,                ///< 0; ChannelValues
    CaptureMode = 8,            ///< 0
    Decimation = 9,             ///< the factor
    AcquisitionWord = 10,       ///< the resolution of equivalent-time sampling
    StackOrder = 11,            ///< unit count; as many DeviceRecords with their stack positions
    VideoLine = 12,             ///< 0; VideoLineBlock
    UnitRemoved = 13,           ///< unit
    AdjustSampleRate = 15,      ///< the trigger record's flags; int64 S/s, lowered in place to a rate the unit has
    ShowGenerator = 102,        ///< unit; the main window's handle in place of the data
    GeneratorMethod = 103,      ///< unit; GeneratorCommand, of which only `method` is read
    GeneratorCalibration = 104, ///< 0; nanoseconds in place of the data
    Offsets = 109,              ///< 0 sets, 1 reads back; twelve int32 in microvolts
    Engineering = 110,          ///< 0 or 1
    ClockSource = 112,          ///< 0 internal, 1 external
    Probes = 113,               ///< 0; twelve int32 probe factors
    MainWindow = 115,           ///< the window's handle
    AdcBits = 116,              ///< 8, 12, 14, 15 or 16
};

/// What KivHwInfo answers or starts, with the data that each selector takes.
enum class InfoSelector : std::int32_t
{
    Device = 302,                    ///< DeviceRecord
    FrameCounter = 305,              ///< int32: frames taken so far
    Monitor = 306,                   ///< MonitorReadings
    ShowTemperature = 307,           ///< 0 or 1 in place of the data
    Calibrate = 805,                 ///< CalibrationRequest; returns when the run has ended, 0 on failure
    RollCalibration = 806,           ///< RollScale
    CalibrateInternal = 807,         ///< none
    RestoreFactoryCalibration = 808, ///< none
    CalibrationTime = 810,           ///< CalibrationTimeQuery; 0 on failure
    RollBlock = 811,                 ///< AcqParamBlock, of which the scales and the calibration are filled
    Voltmeter = 812,                 ///< DvmRequest; fills the readings, then posts kDvmUpdateMessage (channel, 0)

    // The high word of the extended selectors is the check value of the device family.
    UnitCount = 0x4B56'0001,    ///< int32
    ProductInfo = 0x4B56'0002,  ///< DeviceRecord
    DeviceHandle = 0x4B56'0003, ///< intptr_t: the system's handle of the unit
    TransferTime = 0x4B56'0004, ///< int32: milliseconds per MiB, 0 when unknown
};

/// The bits of KivRelay.
enum class Relay : std::int32_t
{
    Bandwidth1 = 0x8, ///< 0 full, 1 20 MHz, 2 100 MHz
    DcCoupling1 = 0x10,
    DcCoupling2 = 0x20,
    Auxiliary1 = 0x40,
    Auxiliary2 = 0x80,
    Bandwidth2 = 0x800,
    Attenuator1 = 0x1'0000, ///< the value is the volts per division in mV
    Attenuator2 = 0x2'0000,
};

constexpr Relay CouplingRelay(int channel)
{
    return InputOf(channel) == 0 ? Relay::DcCoupling1 : Relay::DcCoupling2;
}

constexpr Relay BandwidthRelay(int channel)
{
    return InputOf(channel) == 0 ? Relay::Bandwidth1 : Relay::Bandwidth2;
}

constexpr Relay AttenuatorRelay(int channel)
{
    return InputOf(channel) == 0 ? Relay::Attenuator1 : Relay::Attenuator2;
}

/// The 12-bit converters that KivThreshold sets on a unit that is calibrated by software.
enum class Dac : std::int32_t
{
    Offset1 = 1,
    Offset2 = 2,
    Comparator = 4,
    SecondComparator = 8
};
inline constexpr int kDacKind = 1;
inline constexpr int kMaxDacCode = 4095;

/// The two words of KivGetHwPara.
struct UnitStatus
{
    static constexpr std::uint32_t kBusy = 0x2; ///< in `busy`

    // Bits of `status`.
    static constexpr std::uint32_t kTriggered = 1 << 8; ///< on-board calibration only
    static constexpr std::uint32_t kStarted = 1 << 10;
    static constexpr std::uint32_t kFilling = 1 << 11; ///< still recording what lies before the trigger
    static constexpr std::uint32_t kArmed = 1 << 12;   ///< waiting for the trigger
    static constexpr std::uint32_t kRunStopKey = 1 << 13;

    std::uint32_t busy = 0;
    std::uint32_t status = 0;

    bool IsBusy() const { return (busy & kBusy) != 0; }
    bool Has(std::uint32_t statusBit) const { return (status & statusBit) != 0; }
};

inline constexpr int kReadHighResolution = 0xFFFF; ///< the flags of KivRead in that acquire mode
inline constexpr int kLedStopped = 0x4000;         ///< the pattern of KivLed while a stream is stopped
inline constexpr int kTemperatureStepsPerDegree = 16;

/// How many samples per channel KivRead delivers for a capture armed with `trigger`: its buffer length, except that
/// a record longer than the standard memory of 64K comes with 12 more samples per 500.
constexpr std::int32_t FrameSampleCount(const TriggerRecord& trigger, bool onBoardCal)
{
    constexpr std::int32_t kStandardMemory = 65536;
    const bool deep = !onBoardCal && trigger.bufferLength == kStandardMemory && trigger.recordLength > kStandardMemory;
    return deep ? trigger.recordLength / 500 * 512 : trigger.bufferLength;
}

// The messages that the library posts to the main window.
inline constexpr unsigned kDvmUpdateMessage = 0x422; ///< UM_DVM_UPDATE
inline constexpr unsigned kProgressMessage = 0x411;  ///< UM_PROGRESS

/// Units are 0..5 in stack order. Any thread may call any operation. A result of 0 means failure.
class HardwareLibrary
{
public:
    virtual ~HardwareLibrary() = default;

    virtual int KivInit() = 0;
    virtual void KivShutdown() = 0;
    /// False: there are no units, and the library runs its demo generators.
    virtual bool KivHasHw() = 0;
    virtual ModelCode KivGetID(int unit) = 0;
    /// Releases every unit beyond the first `unitCount`.
    virtual void KivReleaseMore(int unitCount) = 0;

    virtual int KivHwInfo(int unit, InfoSelector selector, void* data) = 0;
    /// Most settings take effect with the next KivCapture.
    virtual int KivSetting(SettingCode code, std::intptr_t value, void* data) = 0;
    /// On-board calibration: (unit, comparator 0 or 1, input 0 or 1, millivolts).
    /// Other units: (unit, a Dac, kDacKind, code).
    virtual int KivThreshold(int unit, int which, int kind, int value) = 0;
    virtual int KivRelay(int unit, Relay relay, int value) = 0;

    /// Arms all units. `afterAutoFrame` shortens the time for which Auto mode waits for a trigger.
    virtual int KivCapture(bool afterAutoFrame) = 0;
    /// Ends a capture under way. A finished frame can still be read.
    virtual void KivStop() = 0;
    virtual void KivForceTrig() = 0;
    virtual UnitStatus KivGetHwPara(int unit) = 0;
    /// Fills the block and the buffers that it points at; false, with nothing changed, when no frame is ready.
    /// Each buffer must hold FrameSampleCount samples.
    virtual bool KivRead(AcqParamBlock& block, int flags, int interpolation) = 0;

    /// Starts or ends the roll stream of a unit.
    virtual void KivFlyMode(int unit, bool on) = 0;
    /// Fills `buffer` with stream records and returns their number.
    virtual int KivGetFlyData(int unit, std::span<std::uint8_t> buffer) = 0;
    /// As KivGetFlyData for the demo generators: one sequenced record.
    virtual int KivGetDemoFlyData(std::span<std::uint8_t, roll_record::kSequencedBytes> buffer) = 0;

    virtual void KivLed(int unit, int pattern) = 0;
    /// Releases or sets the latch of a unit's Run/Stop key.
    virtual void KivClearHotKey(int unit) = 0;
    virtual void KivForceHotKey(int unit) = 0;
    /// Of the first unit, in 1/16 degree Celsius.
    virtual int KivTemperature() = 0;
    /// Writes a unit's factory block.
    virtual int KivWriteEEP(int unit, const DeviceRecord& record) = 0;
};

} // namespace kiv
