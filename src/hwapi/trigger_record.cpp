#include "hwapi/trigger_record.h"

#include <cstring>

namespace kiv
{
namespace
{

/// Some adjacent bits of a word that hold a T.
template <typename T>
struct BitField
{
    int shift;
    int width;

    constexpr std::uint32_t Mask() const { return ((1u << width) - 1) << shift; }

    /// The bits of `value` in the word.
    constexpr std::uint32_t Bits(T value) const { return (static_cast<std::uint32_t>(value) << shift) & Mask(); }

    template <typename Word>
    T Of(Word word) const
    {
        return static_cast<T>((static_cast<std::uint32_t>(word) & Mask()) >> shift);
    }

    template <typename Word>
    void Set(Word& word, T value) const
    {
        word = static_cast<Word>((static_cast<std::uint32_t>(word) & ~Mask()) | Bits(value));
    }
};

constexpr BitField<TriggerSlope> kSlope{0, 2};
constexpr BitField<TriggerInput> kSourceA{4, 2};
constexpr BitField<TriggerInput> kSourceB{6, 2};
constexpr BitField<int> kSourceUnit{16, 4};
constexpr BitField<TimeComparison> kWidthComparison{0, 2};
constexpr BitField<PulsePolarity> kWidthPolarity{2, 2};
constexpr BitField<PatternLogic> kPatternLogic{0, 2};
constexpr std::array<BitField<bool>, 2> kPatternInverts{{{2, 1}, {3, 1}}};
constexpr std::array<BitField<bool>, 2> kStateInverts{{{0, 1}, {1, 1}}};
constexpr BitField<bool> kStateEitherEdge{2, 1};
constexpr BitField<bool> kTransitionFalls{0, 1};
constexpr BitField<TimeComparison> kTransitionComparison{1, 2};
constexpr BitField<ClockEdge> kSetupEdge{0, 2};
constexpr BitField<ClockEdge> kHoldEdge{4, 2};

// The runt condition counts in threes: the polarity, plus 3 * (comparison + 1) while the width condition is on.
constexpr int kPolarities = 3;

// The largest condition words that the accessors write; their fields begin at bit 0 and leave no gaps.
constexpr std::int32_t kLargestWidthCondition =
    kWidthComparison.Bits(TimeComparison::NotEqual) | kWidthPolarity.Bits(PulsePolarity::Either);
constexpr std::int32_t kLargestRuntCondition =
    (static_cast<int>(TimeComparison::NotEqual) + 1) * kPolarities + static_cast<int>(PulsePolarity::Either);
constexpr std::int32_t kLargestPatternCondition =
    kPatternLogic.Mask() | kPatternInverts[0].Mask() | kPatternInverts[1].Mask();
constexpr std::int32_t kLargestStateCondition =
    kStateInverts[0].Mask() | kStateInverts[1].Mask() | kStateEitherEdge.Mask();
constexpr std::int32_t kLargestTransitionCondition = kTransitionFalls.Mask() | kTransitionComparison.Mask();
static_assert(kLargestWidthCondition == 11 && kLargestRuntCondition == 14 && kLargestPatternCondition == 15 &&
              kLargestStateCondition == 7 && kLargestTransitionCondition == 7);

int InputIndex(TriggerInput input)
{
    return input == TriggerInput::Second ? 1 : 0;
}

void CheckSource(TriggerRecord& record, int unitCount)
{
    constexpr TriggerInput kNoInput{0};
    if (record.SourceUnit() >= unitCount || record.SourceA() == kNoInput)
        record.source = TriggerRecord::kDefaultSource;
    if (record.SourceB() == kNoInput)
        record.SetSourceB(TriggerInput::Second);
}

} // namespace

TriggerLevelUse LevelsOf(TriggerType type)
{
    using enum TriggerType;
    switch (type)
    {
    case Video:
        return {false, false, false};
    case Pattern:
    case State:
    case SetupHold:
    case BTrigger:
    case BEvent:
    case I2c:
    case Usb:
    case Spi:
        return {true, true, false};
    case Runt:
    case Transition:
    case Window:
    case Arinc429:
    case MilStd1553:
        return {true, true, true};
    default:
        return {true, false, false};
    }
}

TriggerSlope TriggerRecord::Slope() const
{
    return kSlope.Of(source);
}

void TriggerRecord::SetSlope(TriggerSlope slope)
{
    kSlope.Set(source, slope);
}

TriggerInput TriggerRecord::SourceA() const
{
    return kSourceA.Of(source);
}

void TriggerRecord::SetSourceA(TriggerInput input)
{
    kSourceA.Set(source, input);
}

TriggerInput TriggerRecord::SourceB() const
{
    return kSourceB.Of(source);
}

void TriggerRecord::SetSourceB(TriggerInput input)
{
    kSourceB.Set(source, input);
}

int TriggerRecord::SourceUnit() const
{
    return kSourceUnit.Of(source);
}

void TriggerRecord::SetSourceUnit(int unit)
{
    kSourceUnit.Set(source, unit);
}

TimeComparison TriggerRecord::WidthComparison() const
{
    return kWidthComparison.Of(widthCondition);
}

void TriggerRecord::SetWidthComparison(TimeComparison comparison)
{
    kWidthComparison.Set(widthCondition, comparison);
}

PulsePolarity TriggerRecord::WidthPolarity() const
{
    return kWidthPolarity.Of(widthCondition);
}

void TriggerRecord::SetWidthPolarity(PulsePolarity polarity)
{
    kWidthPolarity.Set(widthCondition, polarity);
}

PatternLogic TriggerRecord::Logic() const
{
    return kPatternLogic.Of(patternCondition);
}

void TriggerRecord::SetLogic(PatternLogic logic)
{
    kPatternLogic.Set(patternCondition, logic);
}

bool TriggerRecord::StateClocksOnEitherEdge() const
{
    return kStateEitherEdge.Of(stateCondition);
}

void TriggerRecord::SetStateClocksOnEitherEdge(bool on)
{
    kStateEitherEdge.Set(stateCondition, on);
}

bool TriggerRecord::TransitionFalls() const
{
    return kTransitionFalls.Of(transitionCondition);
}

void TriggerRecord::SetTransitionFalls(bool falls)
{
    kTransitionFalls.Set(transitionCondition, falls);
}

TimeComparison TriggerRecord::TransitionComparison() const
{
    return kTransitionComparison.Of(transitionCondition);
}

void TriggerRecord::SetTransitionComparison(TimeComparison comparison)
{
    kTransitionComparison.Set(transitionCondition, comparison);
}

ClockEdge TriggerRecord::SetupEdge() const
{
    return kSetupEdge.Of(setupHoldCondition);
}

void TriggerRecord::SetSetupEdge(ClockEdge edge)
{
    kSetupEdge.Set(setupHoldCondition, edge);
}

ClockEdge TriggerRecord::HoldEdge() const
{
    return kHoldEdge.Of(setupHoldCondition);
}

void TriggerRecord::SetHoldEdge(ClockEdge edge)
{
    kHoldEdge.Set(setupHoldCondition, edge);
}

bool TriggerRecord::PatternInverts(int sourceIndex) const
{
    return kPatternInverts.at(sourceIndex).Of(patternCondition);
}

void TriggerRecord::SetPatternInverts(int sourceIndex, bool on)
{
    kPatternInverts.at(sourceIndex).Set(patternCondition, on);
}

bool TriggerRecord::StateInverts(int sourceIndex) const
{
    return kStateInverts.at(sourceIndex).Of(stateCondition);
}

void TriggerRecord::SetStateInverts(int sourceIndex, bool on)
{
    kStateInverts.at(sourceIndex).Set(stateCondition, on);
}

int TriggerRecord::SourceChannel() const
{
    return ChannelOf(SourceUnit(), InputIndex(SourceA()));
}

int TriggerRecord::SourceBChannel() const
{
    return ChannelOf(SourceUnit(), InputIndex(SourceB()));
}

std::optional<int> TriggerRecord::LevelChannel(TriggerInput input) const
{
    if (input == TriggerInput::External)
        return std::nullopt;
    return ChannelOf(SourceUnit(), InputIndex(input));
}

void TriggerRecord::SetSourceChannel(int channel)
{
    SetSourceUnit(UnitOf(channel));
    SetSourceA(InputOf(channel) == 0 ? TriggerInput::First : TriggerInput::Second);
}

PulsePolarity TriggerRecord::RuntPolarity() const
{
    return static_cast<PulsePolarity>(runtCondition % kPolarities);
}

void TriggerRecord::SetRuntPolarity(PulsePolarity polarity)
{
    runtCondition = runtCondition / kPolarities * kPolarities + static_cast<int>(polarity);
}

bool TriggerRecord::HasRuntWidth() const
{
    return runtCondition >= kPolarities;
}

TimeComparison TriggerRecord::RuntComparison() const
{
    return HasRuntWidth() ? static_cast<TimeComparison>(runtCondition / kPolarities - 1) : TimeComparison::Less;
}

void TriggerRecord::SetRuntComparison(TimeComparison comparison)
{
    runtCondition = (static_cast<int>(comparison) + 1) * kPolarities + runtCondition % kPolarities;
}

void TriggerRecord::ClearRuntWidth()
{
    runtCondition %= kPolarities;
}

bool TriggerRecord::operator==(const TriggerRecord& other) const
{
    return std::memcmp(this, &other, sizeof other) == 0;
}

TriggerRecord DefaultTriggerRecord(bool onBoardCal)
{
    TriggerRecord record;
    if (onBoardCal)
        record.recordLength = 10'000;
    return record;
}

void CheckLoadedTrigger(TriggerRecord& record, const TriggerLimits& limits)
{
    using R = TriggerRecord;
    constexpr std::uint32_t kUnusedFlags = 0xF000'0000;
    // Far beyond anything the panel sets, yet small enough that sums of such values cannot overflow.
    constexpr std::int64_t kMaxMagnitude = 100'000'000'000'000'000;

    const R defaults = DefaultTriggerRecord(limits.onBoardCal);
    const auto keepWithin = [&]<typename T>(T R::* field, std::type_identity_t<T> low, std::type_identity_t<T> high) {
        if (record.*field < low || record.*field > high)
            record.*field = defaults.*field;
    };

    record.SetFlag(kUnusedFlags | R::kCalibrationCapture, false);
    CheckSource(record, limits.unitCount);
    keepWithin(&R::type, TriggerType::Edge, limits.basicTriggersOnly ? TriggerType::Width : TriggerType::Spi);
    keepWithin(&R::levelUv, -kMaxMagnitude, kMaxMagnitude);
    keepWithin(&R::bufferLength, 1, R::kMaxBufferLength);
    keepWithin(&R::sampleRate, 0, kMaxMagnitude);
    keepWithin(&R::positionPs, -kMaxMagnitude, kMaxMagnitude);
    keepWithin(&R::mode, TriggerMode::Auto, TriggerMode::Single);
    keepWithin(&R::captureMode, AcquireMode::Sample, AcquireMode::HighResolution);
    keepWithin(&R::equivalentTime, 0, 1);
    keepWithin(&R::videoMode, VideoMode::ScanLine, VideoMode::EvenField);
    keepWithin(&R::recordLength, R::kMinRecordLength, R::kMaxRecordLength);
    keepWithin(&R::delayPs, -kMaxMagnitude, kMaxMagnitude);
    keepWithin(&R::videoLine, 0, R::kMaxVideoLine);
    keepWithin(&R::filter, TriggerFilter::None, TriggerFilter::NoiseReject);
    keepWithin(&R::holdOffOn, 0, 1);
    keepWithin(&R::holdOffTicks, 1, R::kMaxHoldOffTicks);
    keepWithin(&R::widthCondition, 0, kLargestWidthCondition);
    keepWithin(&R::qualifierPs, 0, kMaxMagnitude);
    keepWithin(&R::runtCondition, 0, kLargestRuntCondition);
    keepWithin(&R::patternCondition, 0, kLargestPatternCondition);
    keepWithin(&R::stateCondition, 0, kLargestStateCondition);
    keepWithin(&R::timeoutLevel, TimeoutLevel::High, TimeoutLevel::Either);
    keepWithin(&R::transitionCondition, 0, kLargestTransitionCondition);
    keepWithin(&R::setupPs, 0, kMaxMagnitude);
    keepWithin(&R::holdPs, 0, kMaxMagnitude);
    keepWithin(&R::bTriggerEdges, EdgePair::RiseRise, EdgePair::FallFall);
    keepWithin(&R::bEventEdges, EdgePair::RiseRise, EdgePair::FallFall);
    keepWithin(&R::bEventIndex, 0, R::kMaxEventCount - 1);
    keepWithin(&R::windowCondition, WindowCondition::Exit, WindowCondition::Enter);
    record.setupHoldCondition &= static_cast<std::int32_t>(kSetupEdge.Mask() | kHoldEdge.Mask());
}

} // namespace kiv
