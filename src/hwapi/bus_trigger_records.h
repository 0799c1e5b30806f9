// The nine serial-bus trigger definitions inside the trigger record. They are byte-packed, so every field wider than
// a byte is Unaligned. In each mask a set bit must match the value and a clear bit matches anything.
#pragma once

#include "hwapi/wire_layout.h"

#include <array>
#include <cstdint>

namespace kiv
{

/// How the user typed a value, so that a dialog can show it the same way again.
enum class TextForm : std::int32_t
{
    Hex,
    Decimal,
    Binary,
    Character
};

// ---- I2C ----

enum class I2cAddressWidth : std::int32_t
{
    Bits7,
    Bits8,
    Bits10
};
enum class I2cAck : std::int32_t
{
    DontCare,
    Ack,
    Nack
};
enum class I2cDirection : std::int32_t
{
    ReadOrWrite,
    Read,
    Write
};

struct I2cTrigger
{
    static constexpr int kDataBytes = 4;
    static constexpr std::int32_t kMissingAckOn = 2;

    Reserved<4> reserved0{};
    Unaligned<std::int32_t> onStart;
    Unaligned<std::int32_t> onRestart;
    Unaligned<std::int32_t> onStop;
    Unaligned<std::int32_t> onMissingAck; ///< kMissingAckOn or 0
    Unaligned<std::int32_t> matchAddress;
    Unaligned<I2cAddressWidth> addressWidth;
    Reserved<4> reserved28{};
    Unaligned<std::int32_t> addressValue;
    Unaligned<std::int32_t> addressMask;
    Unaligned<TextForm> addressForm;
    Unaligned<I2cAck> addressAck;
    Unaligned<I2cDirection> direction;
    Unaligned<std::int32_t> matchData;
    Unaligned<std::int32_t> dataPosition; ///< 0: any offset; 1..255: the fixed offset plus one
    std::array<Unaligned<std::int32_t>, kDataBytes> dataValue;
    std::array<Unaligned<std::int32_t>, kDataBytes> dataMask;
    std::array<Unaligned<I2cAck>, kDataBytes> dataAck;
    std::array<Unaligned<TextForm>, kDataBytes> dataForm;
    Reserved<42> reserved124{};
};
static_assert(sizeof(I2cTrigger) == 166 && offsetof(I2cTrigger, addressValue) == 32);
static_assert(offsetof(I2cTrigger, dataValue) == 60 && offsetof(I2cTrigger, dataForm) == 108);

// ---- CAN ----

enum class CanInput : std::int32_t
{
    Low,
    High
};
enum class CanCondition : std::int32_t
{
    StartOfFrame,
    EndOfFrame,
    DataFrame,
    RemoteFrame,
    ErrorFrame,
    OverloadFrame,
    BitStuffingError,
    AnyError,
    SrrError,
    DelimiterError,
    CrcError,
    AckError,
    EndOfFrameError,
    Id11,
    Id29,
    Data,
    Id11AndData,
    Id29AndData,
};

struct CanTrigger
{
    static constexpr int kDataBytes = 8;

    Reserved<4> reserved0{};
    Unaligned<std::int32_t> bitRate; ///< bit/s; 0 when never stored
    Unaligned<CanInput> input;
    Unaligned<std::int32_t> noBitStuffing;
    Unaligned<CanCondition> condition;
    Unaligned<std::int32_t> idValue;
    Unaligned<std::int32_t> idMask;
    Unaligned<TextForm> idForm;
    Unaligned<std::int32_t> dataCount;
    std::array<Unaligned<std::int32_t>, kDataBytes> dataValue;
    std::array<Unaligned<std::int32_t>, kDataBytes> dataMask;
    std::array<Unaligned<TextForm>, kDataBytes> dataForm;
    Reserved<32> reserved132{};
};
static_assert(sizeof(CanTrigger) == 164 && offsetof(CanTrigger, condition) == 16);
static_assert(offsetof(CanTrigger, dataValue) == 36 && offsetof(CanTrigger, dataForm) == 100);

// ---- UART ----

enum class UartParity : std::int32_t
{
    None,
    Odd,
    Even,
    Mark,
    Space
};
enum class UartCondition : std::int32_t
{
    DataAnywhere,
    DataAfterBreak,
    Break,
    EveryStartBit,
    ParityError
};
enum class UartItemKind : std::int32_t
{
    Hex,
    Decimal,
    Binary,
    StringCharacter,
    Character
};

struct UartTrigger
{
    static constexpr int kMaxItems = 16;

    Reserved<4> reserved0{};
    Unaligned<std::int32_t> bitRate;       ///< bit/s; 0 when never stored
    Unaligned<std::int32_t> dataBits;      ///< 4..16
    Unaligned<std::int32_t> stopBitsIndex; ///< 0..7: 1 to 4.5 stop bits in steps of a half
    Unaligned<UartParity> parity;
    Unaligned<std::int32_t> idleLow;
    Unaligned<UartCondition> condition;
    Unaligned<std::int32_t> itemCount;
    Unaligned<std::int32_t> bypass; ///< characters skipped after the break, 0..239
    std::array<Unaligned<std::int32_t>, kMaxItems> itemValue;
    std::array<Unaligned<std::int32_t>, kMaxItems> itemMask;
    std::array<Unaligned<UartItemKind>, kMaxItems> itemKind;
    Reserved<76> reserved228{};
};
static_assert(sizeof(UartTrigger) == 304 && offsetof(UartTrigger, condition) == 24);
static_assert(offsetof(UartTrigger, itemValue) == 36 && offsetof(UartTrigger, itemKind) == 164);

// ---- LIN ----

enum class LinCondition : std::int32_t
{
    StartOfFrame,
    DataFrame,
    WakeUp,
    EndOfFrame,
    Sync,
    StopError,
    ParityError,
    SyncError,
    ChecksumError,
    EnhancedChecksumError,
    IdMatch,
    DataMatch,
    IdAndDataMatch,
};

struct LinTrigger
{
    static constexpr int kDataBytes = 4;

    Reserved<4> reserved0{};
    Unaligned<std::int32_t> bitRate; ///< bit/s; 0 when never stored
    Unaligned<std::int32_t> idleLow;
    Unaligned<LinCondition> condition;
    Reserved<8> reserved16{};
    Unaligned<std::int32_t> idValue;
    Unaligned<std::int32_t> idMask;
    std::array<Unaligned<std::int32_t>, kDataBytes> dataValue;
    std::array<Unaligned<std::int32_t>, kDataBytes> dataMask;
    Reserved<44> reserved64{};
};
static_assert(sizeof(LinTrigger) == 108 && offsetof(LinTrigger, idValue) == 24 && offsetof(LinTrigger, dataMask) == 48);

// ---- PROFIBUS ----

/// The `condition` of the PROFIBUS, ARINC 429 and USB triggers when they match data. Any other value is a copy of
/// the error (or CRC) bits to trigger on.
inline constexpr std::int32_t kTriggerOnData = 1;

enum class ProfibusFormat : std::uint16_t
{
    Sd1,
    Sd2,
    Sd3,
    Sd4,
    Sc
};

struct ProfibusTrigger
{
    static constexpr int kDataBytes = 8;
    static constexpr int kMinIdleBits = 2;

    // Bits of `errors`.
    static constexpr std::int32_t kAddressError = 0x02;
    static constexpr std::int32_t kLengthError = 0x04;
    static constexpr std::int32_t kEndDelimiterError = 0x08;
    static constexpr std::int32_t kStartDelimiterError = 0x10;
    static constexpr std::int32_t kChecksumError = 0x20;
    static constexpr std::int32_t kParityError = 0x40;
    static constexpr std::int32_t kAllErrors = 0x7E;

    Reserved<4> reserved0{};
    std::uint8_t initialised = 0; ///< 1 once the dialog was closed with OK
    std::array<std::uint8_t, kDataBytes> dataMask{};
    std::array<std::uint8_t, kDataBytes> dataValue{};
    Unaligned<std::int32_t> dataOffset;
    Unaligned<std::int32_t> dataCount;
    std::uint8_t anyOffset = 0;
    std::array<std::uint8_t, 8> headerMask{}; ///< DA, SA, FC, DSAP, SSAP
    std::array<std::uint8_t, 8> headerValue{};
    Unaligned<ProfibusFormat> format;
    Unaligned<std::uint16_t> idleIndex; ///< idle bits less kMinIdleBits, 0..31
    Unaligned<std::int32_t> condition;  ///< kTriggerOnData or the error bits
    Unaligned<std::int32_t> errors;
    std::uint8_t oddParity = 0;
    std::uint8_t idleHigh = 0;
    Unaligned<std::int32_t> headerCount; ///< header bytes of the chosen format
    Unaligned<std::int32_t> bitRate;     ///< bit/s
    Reserved<42> reserved68{};
};
static_assert(sizeof(ProfibusTrigger) == 110 && offsetof(ProfibusTrigger, headerMask) == 30);
static_assert(offsetof(ProfibusTrigger, condition) == 50 && offsetof(ProfibusTrigger, bitRate) == 64);

// ---- ARINC 429 ----

enum class ArincComparison : std::int32_t
{
    Equal,
    NotEqual,
    Greater,
    Less,
    InRange,
    OutOfRange
};

struct ArincTrigger
{
    static constexpr int kDataBits = 20;
    static constexpr std::uint8_t kCompareBothBits = 3; ///< `sdiMask` or `ssmMask` when the field is compared

    // Bits of `errors`.
    static constexpr std::int32_t kParityError = 2;
    static constexpr std::int32_t kPacketSizeError = 4;
    static constexpr std::int32_t kGapError = 8;
    static constexpr std::int32_t kAllErrors = 14;

    Reserved<4> reserved0{};
    std::uint8_t initialised = 0; ///< 1 once the dialog was closed with OK
    std::uint8_t sdiValue = 0;
    std::uint8_t sdiMask = 0;
    Unaligned<std::int32_t> dataValue;
    Unaligned<std::int32_t> dataMask;
    std::uint8_t ssmValue = 0;
    std::uint8_t ssmMask = 0;
    Reserved<4> reserved17{};
    Unaligned<ArincComparison> labelComparison;
    std::uint8_t labelValue = 0; ///< the lower bound of a range
    std::uint8_t labelMask = 0;  ///< the upper bound of a range
    Reserved<1> reserved27{};
    std::uint8_t oddParity = 0;
    Unaligned<std::int32_t> condition; ///< kTriggerOnData or the error bits
    Unaligned<std::int32_t> errors;
    Unaligned<std::uint16_t> gapBits;
    Unaligned<std::int32_t> bitRate; ///< bit/s
    Reserved<20> reserved43{};
};
static_assert(sizeof(ArincTrigger) == 63 && offsetof(ArincTrigger, labelComparison) == 21);
static_assert(offsetof(ArincTrigger, condition) == 29 && offsetof(ArincTrigger, bitRate) == 39);

// ---- MIL-STD-1553 ----

enum class MilCondition : std::int32_t
{
    Data,
    ErrorFrame,
    TimeGap
};
enum class MilWordType : std::int32_t
{
    Command,
    Data,
    Status
};

/// The 16 bits of a word above its parity bit, which is bit 0.
struct MilWordPattern
{
    Unaligned<std::int32_t> value;
    Unaligned<std::int32_t> mask;
};

struct MilTrigger
{
    // Bits of `errors`.
    static constexpr std::int32_t kParityError = 1;
    static constexpr std::int32_t kDataFormatError = 2;
    static constexpr std::int32_t kManchesterError = 4;

    // Bits of `gapChecks`.
    static constexpr std::int32_t kGapLonger = 1;
    static constexpr std::int32_t kGapShorter = 2;

    Reserved<4> reserved0{};
    std::uint8_t initialised = 0;        ///< 1 once the dialog was closed with OK
    std::array<MilWordPattern, 3> words; ///< in the order of MilWordType
    Reserved<5> reserved29{};
    Unaligned<MilCondition> condition;
    Unaligned<MilWordType> wordType;
    Unaligned<std::int32_t> errors;
    Unaligned<std::int32_t> gapChecks;
    Reserved<4> reserved50{};
    Unaligned<std::int32_t> shorterGapBits;
    Unaligned<std::int32_t> longerGapBits;
    Reserved<14> reserved62{};
};
static_assert(sizeof(MilTrigger) == 76 && offsetof(MilTrigger, condition) == 34);
static_assert(offsetof(MilTrigger, shorterGapBits) == 54);

// ---- USB 1.1 ----

enum class UsbTriggerPid : std::int32_t
{
    Any,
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
enum class UsbComparison : std::int32_t
{
    Equal,
    NotEqual,
    AtMost,
    AtLeast,
    InRange,
    NotInRange
};
enum class UsbTriggerSpeed : std::uint8_t
{
    Full,
    Low,
    Auto
};

struct UsbTrigger
{
    static constexpr int kDataBytes = 4;

    // Bits of `errors`.
    static constexpr std::int32_t kPidError = 1 << 6;
    static constexpr std::int32_t kCrc5Error = 1 << 7;
    static constexpr std::int32_t kCrc16Error = 1 << 8;
    static constexpr std::int32_t kEopError = 1 << 9;
    static constexpr std::int32_t kBitStuffingError = 1 << 10;
    static constexpr std::int32_t kAllErrors = 0x7C0;

    // Bits of `crcChecks`.
    static constexpr std::int32_t kMatchCrc5 = 1 << 11;
    static constexpr std::int32_t kMatchCrc16 = 1 << 12;
    static constexpr std::int32_t kAllCrcChecks = kMatchCrc5 | kMatchCrc16;

    Reserved<4> reserved0{};
    std::uint8_t initialised = 0; ///< 1 once the dialog was closed with OK
    std::array<std::uint8_t, kDataBytes> dataMask{};
    std::array<std::uint8_t, kDataBytes> dataValue{};
    Unaligned<std::int32_t> dataOffset;
    Unaligned<std::int32_t> dataCount;
    std::uint8_t fixedOffset = 0;
    std::uint8_t addressValue = 0; ///< or the lower bound
    std::uint8_t addressMask = 0;  ///< or the upper bound
    Unaligned<std::uint16_t> frameMask;
    Unaligned<std::uint16_t> frameValue;
    std::uint8_t endpointValue = 0;
    std::uint8_t endpointMask = 0;
    Unaligned<std::uint16_t> crc16;
    std::uint8_t crc5 = 0;
    Unaligned<UsbTriggerPid> pid;
    Unaligned<UsbComparison> addressComparison;
    UsbTriggerSpeed speed = UsbTriggerSpeed::Full;
    Unaligned<std::int32_t> condition; ///< kTriggerOnData, the error bits or the CRC bits
    Unaligned<std::int32_t> errors;
    Unaligned<std::int32_t> crcChecks;
    Reserved<28> reserved54{};
};
static_assert(sizeof(UsbTrigger) == 82 && offsetof(UsbTrigger, frameMask) == 24);
static_assert(offsetof(UsbTrigger, pid) == 33 && offsetof(UsbTrigger, condition) == 42);

// ---- SPI ----

enum class SpiCondition : std::int32_t
{
    Start,
    Data
};
enum class SpiDataFormat : std::int32_t
{
    Hex,
    Ascii
};

struct SpiTrigger
{
    static constexpr int kDataWords = 16;
    static constexpr int kGuardStepNs = 8;

    Reserved<4> reserved0{};
    std::array<Unaligned<std::uint16_t>, kDataWords> dataValue;
    std::array<Unaligned<std::uint16_t>, kDataWords> dataMask;
    Unaligned<std::int32_t> dataOffsetBits;
    Reserved<2> reserved72{};
    std::uint8_t fixedOffset = 0;
    Unaligned<std::int32_t> guardCode; ///< the frame guard time is (guardCode + 1) * kGuardStepNs
    Unaligned<std::int32_t> wordBits;  ///< 1..31; 0 counts as 8
    Reserved<5> reserved83{};
    std::uint8_t latchOnFallingEdge = 0;
    std::uint8_t defaultsApplied = 0; ///< set by the dialog's "Default"; no control shows it
    Unaligned<SpiCondition> condition;
    Unaligned<SpiDataFormat> dataFormat;
    std::uint8_t lsbFirst = 0;
    Reserved<72> reserved99{};
};
static_assert(sizeof(SpiTrigger) == 171 && offsetof(SpiTrigger, guardCode) == 75);
static_assert(offsetof(SpiTrigger, latchOnFallingEdge) == 88 && offsetof(SpiTrigger, lsbFirst) == 98);

} // namespace kiv
