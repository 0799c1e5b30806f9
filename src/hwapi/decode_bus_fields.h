// What each bus keeps in the bus-specific part of its DecodeBusSettings block. These layouts are stored in the
// environment file byte for byte. Any field may hold any value: the file is outside input.
//
// A source is a channel number (0 = CH1). A threshold is in microvolts at the probe tip.
#pragma once

#include "hwapi/bus_trigger_records.h"
#include "hwapi/decode_records.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace kiv
{

// How decoded values are written. Decoders take anything else, Unset included, as Hex.
enum class DataFormat : std::int32_t
{
    Unset = -1,
    Hex,
    Dec,
    Bin,
    Ascii
};

enum class Arinc429Leg : std::int32_t
{
    A,
    B
};
enum class Arinc429Rate : std::int32_t
{
    Low12500,
    Low14500,
    High100000
};
enum class I2cAddressMode : std::int32_t
{
    Bits7,
    Bits8,
    Bits10
};
enum class LinVersion : std::int32_t
{
    V1_2,
    V2_0,
    V2_1
};
enum class LinChecksum : std::int32_t
{
    Classic,
    Enhanced
};
enum class MilBusPair : std::int32_t
{
    Primary,
    Secondary
};
enum class SpiWiring : std::int32_t
{
    FourWire,
    ThreeWire,
    TwoWire
};
enum class SpiEdge : std::uint8_t
{
    Rising,
    Falling
};
enum class UsbSpeed : std::int32_t
{
    Low,
    Full,
    Auto
};
enum class UsbReportFormat : std::int32_t
{
    Bytes8,
    Bytes16
};
enum class UsbMarkedPid : std::int32_t
{
    Sof,
    Setup,
    In,
    Out,
    Data0,
    Data1,
    Ack,
    Nak,
    Stall,
    Pre
};

// The bit of an `initialised` field that says the bus's page has filled the block.
inline constexpr std::int32_t kDecodeInitialisedBit = 1;

// A tolerance index k means k + 1 per cent.
inline constexpr int kToleranceChoices = 20;

// A MIL-STD-1553 time index k means k + 4 microseconds.
inline constexpr int kMilTimeChoices = 9;
inline constexpr int kMilShortestTimeUs = 4;

// The SPI frame guard time: a 30-bit number below a 2-bit unit.
enum class SpiGuardUnit : std::uint32_t
{
    Nanoseconds,
    Microseconds,
    Milliseconds,
    Seconds
};

#pragma pack(push, 1)

struct SpiGuardTime
{
    static constexpr int kUnitShift = 30;
    static constexpr std::uint32_t kNumberMask = (1U << kUnitShift) - 1;

    static constexpr SpiGuardTime Of(std::uint32_t number, SpiGuardUnit unit)
    {
        return {(number & kNumberMask) | (static_cast<std::uint32_t>(unit) << kUnitShift)};
    }
    constexpr std::uint32_t Number() const { return word & kNumberMask; }
    constexpr SpiGuardUnit Unit() const { return static_cast<SpiGuardUnit>(word >> kUnitShift); }

    std::uint32_t word;
};

struct Arinc429DecodeFields
{
    static constexpr Bus kBus = Bus::Arinc429;
    std::int32_t source;
    Arinc429Leg leg;
    std::int64_t levelAUv;
    std::int64_t levelBUv;
    Arinc429Rate rate;
    std::int32_t toleranceIndex;
    std::int32_t equipmentIndex; // position in the equipment list, not the identifier
    DataFormat format;
    std::int32_t initialised;
};

struct CanDecodeFields
{
    static constexpr Bus kBus = Bus::Can;
    std::int32_t source;
    CanInput input;
    std::int32_t bitRate; // bit/s; negative: automatic, with the last manual rate as its magnitude
    std::int32_t noBitStuffing;
    std::int64_t thresholdUv;
};

struct DpAuxDecodeFields
{
    static constexpr Bus kBus = Bus::DpAux;
    std::int64_t thresholdUv;
    std::int32_t source;
    DataFormat format;
    std::uint8_t initialised;
};

struct I2cDecodeFields
{
    static constexpr Bus kBus = Bus::I2c;
    std::int32_t sclSource;
    std::int32_t sdaSource;
    std::int64_t sclThresholdUv;
    std::int64_t sdaThresholdUv;
    std::int64_t unused;
    I2cAddressMode addressMode;
    DataFormat format;
};

struct LinDecodeFields
{
    static constexpr Bus kBus = Bus::Lin;
    std::int32_t source;
    std::int32_t bitRate; // bit/s; 0: automatic
    LinVersion version;
    LinChecksum checksum;
    std::int64_t thresholdUv;
};

struct MilStd1553DecodeFields
{
    static constexpr Bus kBus = Bus::MilStd1553;
    std::int32_t source;
    std::int64_t levelAUv;
    std::int64_t levelBUv;
    MilBusPair busPair;
    std::int32_t toleranceIndex;
    std::int32_t responseFromIndex;
    std::int32_t responseToIndex;
    std::int32_t minimumGapIndex;
    DataFormat format;
    std::int32_t initialised;
};

struct ProfibusDecodeFields
{
    static constexpr Bus kBus = Bus::Profibus;
    std::int32_t source;
    std::int32_t autoDetect;
    std::int32_t startBitHigh;
    std::int32_t bitRate; // bit/s; 0: not set
    std::int32_t msbFirst;
    std::int64_t thresholdUv;
    std::int64_t unused;
    DataFormat format;
};

struct SpiDecodeFields
{
    static constexpr Bus kBus = Bus::Spi;
    std::int64_t clockThresholdUv;
    std::int64_t csThresholdUv;
    std::int64_t mosiThresholdUv;
    std::int64_t misoThresholdUv;
    std::int32_t clockSource;
    std::int32_t csSource;
    std::int32_t mosiSource;
    std::int32_t misoSource;
    SpiWiring wiring;
    std::int32_t wordBits; // 4 to 39
    SpiEdge mosiEdge;
    SpiEdge misoEdge;
    std::uint8_t csActiveLow;
    DataFormat format;
    std::uint8_t msbFirst;
    SpiGuardTime guardTime;
};

struct UartDecodeFields
{
    static constexpr Bus kBus = Bus::Uart;
    std::int32_t source;
    std::int32_t autoDetect;
    std::int32_t idleLow;
    std::int32_t bitRate;  // bit/s; 0: not set
    std::int32_t dataBits; // 4 to 16
    UartParity parity;
    std::int32_t stopBitsIndex; // k means 1 + k / 2 stop bits, up to 4.5
    std::int64_t thresholdUv;
    std::int64_t unused;
    DataFormat format;
};

struct UsbDecodeFields
{
    static constexpr Bus kBus = Bus::Usb;
    std::int64_t dPlusThresholdUv;
    std::int64_t dMinusThresholdUv;
    std::int32_t dPlusSource;
    std::int32_t dMinusSource;
    UsbSpeed speed;
    UsbReportFormat reportFormat;
    UsbMarkedPid markedPid;
    std::int32_t clearedByDecode; // no page uses it
    DataFormat format;
    std::uint8_t initialised;
};

#pragma pack(pop)

// The bus-specific fields of a block, by value: `auto uart = LoadFields<UartDecodeFields>(block);`
template <class Fields>
Fields LoadFields(const DecodeBusSettings& block)
{
    static_assert(sizeof(Fields) <= sizeof block.busFields);
    Fields fields;
    std::memcpy(&fields, block.busFields.data(), sizeof fields);
    return fields;
}

// Writes them back; the bytes behind the bus's last field stay as they are.
template <class Fields>
void StoreFields(DecodeBusSettings& block, const Fields& fields)
{
    static_assert(sizeof(Fields) <= sizeof block.busFields);
    std::memcpy(block.busFields.data(), &fields, sizeof fields);
}

// Offsets within the whole block, as the environment file has them.
#define KIV_BLOCK_OFFSET(Fields, member) (offsetof(DecodeBusSettings, busFields) + offsetof(Fields, member))
static_assert(KIV_BLOCK_OFFSET(Arinc429DecodeFields, levelAUv) == 120);
static_assert(KIV_BLOCK_OFFSET(Arinc429DecodeFields, initialised) == 152);
static_assert(KIV_BLOCK_OFFSET(CanDecodeFields, thresholdUv) == 128);
static_assert(KIV_BLOCK_OFFSET(DpAuxDecodeFields, initialised) == 128);
static_assert(KIV_BLOCK_OFFSET(I2cDecodeFields, format) == 148);
static_assert(KIV_BLOCK_OFFSET(LinDecodeFields, thresholdUv) == 128);
static_assert(KIV_BLOCK_OFFSET(MilStd1553DecodeFields, levelAUv) == 116);
static_assert(KIV_BLOCK_OFFSET(MilStd1553DecodeFields, initialised) == 156);
static_assert(KIV_BLOCK_OFFSET(ProfibusDecodeFields, thresholdUv) == 132);
static_assert(KIV_BLOCK_OFFSET(ProfibusDecodeFields, format) == 148);
static_assert(KIV_BLOCK_OFFSET(SpiDecodeFields, format) == 171);
static_assert(KIV_BLOCK_OFFSET(SpiDecodeFields, guardTime) == 176);
static_assert(KIV_BLOCK_OFFSET(UartDecodeFields, thresholdUv) == 140);
static_assert(KIV_BLOCK_OFFSET(UartDecodeFields, format) == 156);
static_assert(KIV_BLOCK_OFFSET(UsbDecodeFields, initialised) == 156);
#undef KIV_BLOCK_OFFSET

} // namespace kiv
