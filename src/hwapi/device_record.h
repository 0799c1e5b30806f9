// What a unit tells about itself: its model, its identity and its factory calibration.
#pragma once

#include "hwapi/wire_layout.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

namespace kiv
{

/// The result of KivGetID. Any other value is a 100 MS/s unit with 64K samples that is calibrated by software.
enum class ModelCode : std::int32_t
{
    Demo = 0,
    OnBoard10K = 0x7A41,   ///< on-board calibration, one record length
    OnBoard64M = 0x7A53,   ///< on-board calibration, records of up to 128,000,000 samples
    Software50Ms = 0xABCC, ///< samples at 50 MS/s at most
    Software512K = 0xABCE,
    Software2M = 0xABCF,
};

constexpr bool HasOnBoardCal(ModelCode model)
{
    return model == ModelCode::OnBoard10K || model == ModelCode::OnBoard64M;
}

/// Units stack when they are of one model, or all calibrate themselves.
constexpr bool CanStack(ModelCode a, ModelCode b)
{
    return a == b || (HasOnBoardCal(a) && HasOnBoardCal(b));
}

struct DeviceRecord
{
    // The factory block counts only with both markers and a device ID that begins with the series letter.
    static constexpr std::int32_t kFactoryMarker1 = 0x4B495631;
    static constexpr std::int32_t kFactoryMarker2 = 0x43414C42;
    static constexpr char kSeriesLetter = 'R';

    // Values of `hardwareVersion` without a full factory block.
    static constexpr std::int32_t kNoFactoryValues = -1;
    static constexpr std::int32_t kThresholdsOnly = 0;

    std::int32_t hardwareVersion = 0; ///< also the kind of the factory block
    std::int32_t factoryMarker1 = 0;
    std::int32_t factoryMarker2 = 0;
    Reserved<32> reserved12{};
    std::array<char, 32> modelName{};        ///< read it with ModelName
    std::array<char, 16> deviceId{};         ///< read it with DeviceId
    std::array<std::int32_t, 2> offsetDac{}; ///< the threshold calibration of each channel
    std::array<std::int32_t, 2> gainCode{};
    std::int32_t stepMultiplier = 0;
    Reserved<8> reserved112{};
    std::int64_t calibrationTime = 0; ///< seconds since 1970
    /// Zero-level steps of the ranges 10000 mV; 5000, 500, 50; 2000, 200, 20; 1000, 100, 10; and 5, 2.
    std::array<std::array<std::int8_t, 4>, 5> zeroSteps{};
    Reserved<4> reserved148{};
    std::array<std::uint16_t, 8> thresholds{}; ///< the trigger comparator's calibration
    Reserved<8> reserved168{};
    std::int32_t firmwareVersion = 0; ///< also the hardware sub-kind
    std::int32_t stackPosition = 0;

    // The texts may fill their fields without a terminator.
    std::string_view ModelName() const { return {modelName.begin(), std::ranges::find(modelName, '\0')}; }
    std::string_view DeviceId() const { return {deviceId.begin(), std::ranges::find(deviceId, '\0')}; }
    void SetModelName(std::string_view name)
    {
        modelName = {};
        name.copy(modelName.data(), modelName.size());
    }
    void SetDeviceId(std::string_view id)
    {
        deviceId = {};
        id.copy(deviceId.data(), deviceId.size());
    }

    bool HasFactoryBlock() const
    {
        return factoryMarker1 == kFactoryMarker1 && factoryMarker2 == kFactoryMarker2 && deviceId[0] == kSeriesLetter;
    }

    /// The extended hardware of the units that are calibrated by software.
    bool IsVariant() const { return (hardwareVersion == 4 || hardwareVersion == 5) && firmwareVersion == 2; }

    /// The seventh letter of the model name, E or F, limits the trigger types.
    bool HasBasicTriggerLetter() const { return modelName[6] == 'E' || modelName[6] == 'F'; }
};

static_assert(sizeof(DeviceRecord) == 184 && offsetof(DeviceRecord, modelName) == 44);
static_assert(offsetof(DeviceRecord, offsetDac) == 92 && offsetof(DeviceRecord, calibrationTime) == 120);
static_assert(offsetof(DeviceRecord, thresholds) == 152 && offsetof(DeviceRecord, firmwareVersion) == 176);

} // namespace kiv
