// The small records that travel with single setting codes and information selectors of the hardware library.
#pragma once

#include "hwapi/channels.h"
#include "hwapi/wire_layout.h"

#include <array>
#include <atomic>
#include <cstdint>

namespace kiv
{

/// A window handle, as the portable code carries it.
using WindowHandle = std::intptr_t;

enum class DemoWaveform : std::int32_t
{
    Sine,
    Square,
    Triangle,
    Tv,
    Ground
};
enum class DemoSpecial : std::int32_t
{
    None,
    Jitter,
    AddFrequency,
    SubtractFrequency,
    Duty
};

/// One of the two signal generators of demo mode. The defaults are those of the first.
struct DemoGenBlock
{
    std::int32_t generatorWord = 1;
    std::int32_t frequencyHz = 1'280'000;
    std::int32_t levelMv = 0;
    std::int32_t amplitudeMv = 1500; ///< peak to peak
    DemoWaveform waveform = DemoWaveform::Sine;
    std::int32_t secondWord = 0;
    DemoSpecial special = DemoSpecial::Jitter;
    std::int32_t dutyPercent = 0; ///< used with DemoSpecial::Duty
    Reserved<32> reserved32{};
};
static_assert(sizeof(DemoGenBlock) == 64 && offsetof(DemoGenBlock, special) == 24);

inline constexpr std::array<DemoGenBlock, 2> kDefaultDemoGenerators{{{}, {.frequencyHz = 3'579'000}}};

/// One value for each of the first `count` channels.
struct ChannelValues
{
    std::int32_t count = 0;
    PerChannel<std::int32_t> values{};
};

/// The video standard that the scan-line trigger counts by.
struct VideoLineBlock
{
    std::int32_t linesPerFrame = 525;
    Reserved<4> reserved4{};
    std::int64_t linePeriodPs = 63'555'579;
};
static_assert(sizeof(VideoLineBlock) == 16);

/// The data of SettingCode::GeneratorMethod.
struct GeneratorCommand
{
    static constexpr std::int32_t kEnterCalibration = 3;
    static constexpr std::int32_t kLeaveCalibration = 4;

    std::int32_t method = 0;
    std::int32_t argument = 0;
};

/// The extremes of a unit's two inputs in raw converter codes (0 to 2^bits - 1).
struct MonitorReadings
{
    struct Extremes
    {
        std::int32_t maximum = 0;
        std::int32_t minimum = 0;
    };

    std::int32_t inputMask = 3;
    std::array<Extremes, kChannelsPerUnit> inputs{};
    std::int32_t frequencyWord = 0; ///< times 2000 it is a time base T that shows a few periods
};
static_assert(sizeof(MonitorReadings) == 24);

/// The calibration of the roll stream: a sample s means (s - zeroCode) * gainMv + baseMv millivolts, the gain
/// being divided by 256 above 8 bits.
struct RollScale
{
    std::array<double, kChannelsPerUnit> zeroCode{};
    std::array<double, kChannelsPerUnit> baseMv{};
    std::array<double, kChannelsPerUnit> gainMv{};
};
static_assert(sizeof(RollScale) == 48);

/// The data of InfoSelector::Calibrate.
struct CalibrationRequest
{
    WindowHandle window = 0;                 ///< receives the progress
    const std::atomic<bool>* stop = nullptr; ///< set by the program to abort
};

/// The data of InfoSelector::CalibrationTime.
struct CalibrationTimeQuery
{
    std::int32_t request = 1;
    Reserved<4> reserved4{};
    std::int64_t time = 0; ///< seconds since 1970
};
static_assert(sizeof(CalibrationTimeQuery) == 16);

/// The voltmeter's accumulators over raw converter codes. All zero: no data.
struct DvmReadings
{
    struct Counter
    {
        std::int32_t ticks = 0; ///< in ClockTickPs
        std::int32_t edges = 0; ///< one more than the whole periods
    };
    static constexpr int kSamplesPerCount = 4;

    Reserved<4> reserved0{};
    Counter triggerCounter;                       ///< counter 1
    Counter signalCounter;                        ///< counter 2
    std::int32_t sampleCount = 0;                 ///< samples summed, divided by kSamplesPerCount
    std::array<std::uint8_t, 6> codeSum{};        ///< little-endian
    std::array<std::uint8_t, 7> squaredCodeSum{}; ///< little-endian
    Reserved<27> reserved37{};

    std::uint64_t CodeSum() const { return Widen(codeSum); }
    std::uint64_t SquaredCodeSum() const { return Widen(squaredCodeSum); }
    void SetSums(std::uint64_t codes, std::uint64_t squaredCodes)
    {
        std::memcpy(codeSum.data(), &codes, codeSum.size());
        std::memcpy(squaredCodeSum.data(), &squaredCodes, squaredCodeSum.size());
    }

private:
    static std::uint64_t Widen(std::span<const std::uint8_t> bytes)
    {
        std::uint64_t value = 0;
        std::memcpy(&value, bytes.data(), bytes.size());
        return value;
    }
};
static_assert(sizeof(DvmReadings) == 64 && offsetof(DvmReadings, codeSum) == 24);

/// The data of InfoSelector::Voltmeter.
struct DvmRequest
{
    const void* owner = nullptr; ///< the main window object; the library does not look at it
    DvmReadings* readings = nullptr;
    std::int32_t channel = 0;
};

} // namespace kiv
