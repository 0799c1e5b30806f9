#include "acquisition/core/autoset/bus_setup.h"

#include "hwapi/decode_bus_fields.h"
#include "instrument/instrument.h"

#include <algorithm>

namespace kiv
{
namespace
{

std::int64_t LevelAtTipUv(const Instrument& instrument, int channel)
{
    return instrument.channels.i64VoltThres[channel] * instrument.channels.iProbe[channel];
}

/// Makes the bus of `Fields` the one that is decoded, with the settings that `edit` gives it.
template <typename Fields, typename Edit>
void Decode(Instrument& instrument, Edit edit)
{
    instrument.decode.iCurDecode[0] = Fields::kBus;
    DecodeBusSettings& block = instrument.decode.Decode[0][Fields::kBus];
    block.sameAsTrigger = 0;
    auto fields = LoadFields<Fields>(block);
    edit(fields);
    StoreFields(block, fields);
}

void SetUpCan(Instrument& instrument, const TriggerSignal& signal)
{
    CanTrigger& trigger = instrument.KvTrig.can;
    trigger.condition = CanCondition::StartOfFrame;
    Decode<CanDecodeFields>(instrument, [&](CanDecodeFields& fields) {
        fields.source = signal.channel;
        fields.thresholdUv = LevelAtTipUv(instrument, signal.channel);
        if (!signal.bitRate)
            return;
        trigger.bitRate = fields.bitRate = *signal.bitRate;
        trigger.input = fields.input = signal.idlesLow ? CanInput::High : CanInput::Low;
    });
}

void SetUpI2c(Instrument& instrument, const TriggerSignal& signal)
{
    const int data = PartnerOf(signal.channel);
    instrument.KvTrig.i2c = {};
    instrument.KvTrig.i2c.matchAddress = 1; // with an empty mask: any address
    instrument.KvTrig.SetSourceB(InputOf(data) == 0 ? TriggerInput::First : TriggerInput::Second);
    Decode<I2cDecodeFields>(instrument, [&](I2cDecodeFields& fields) {
        fields.sclSource = signal.channel;
        fields.sdaSource = data;
        fields.sclThresholdUv = LevelAtTipUv(instrument, signal.channel);
        fields.sdaThresholdUv = LevelAtTipUv(instrument, data);
        fields.addressMode = I2cAddressMode::Bits7;
    });
}

void SetUpUart(Instrument& instrument, const TriggerSignal& signal)
{
    UartTrigger& trigger = instrument.KvTrig.uart;
    trigger.condition = UartCondition::DataAnywhere;
    Decode<UartDecodeFields>(instrument, [&](UartDecodeFields& fields) {
        fields.source = signal.channel;
        fields.thresholdUv = LevelAtTipUv(instrument, signal.channel);
        if (!signal.bitRate)
            return;
        trigger.bitRate = fields.bitRate = *signal.bitRate;
        trigger.idleLow = fields.idleLow = signal.idlesLow;
    });
}

struct BusKind
{
    AutoSetKind kind;
    TriggerType type;
    void (*setUp)(Instrument&, const TriggerSignal&);
    bool usesRestLevel;
    int bitsAfterTrigger; ///< that the screen is to show at least; the trigger lies in its middle
};

constexpr std::array kBusKinds{
    BusKind{AutoSetKind::Can, TriggerType::Can, SetUpCan, true, 48},
    BusKind{AutoSetKind::I2c, TriggerType::I2c, SetUpI2c, false, 32},
    BusKind{AutoSetKind::Uart, TriggerType::Uart, SetUpUart, true, 16},
};

/// The fastest time base whose screen is longer than `spanPs`.
std::int64_t TimeDivShowing(const TimeDivTable& table, std::int64_t spanPs)
{
    constexpr std::int64_t kForImplausibleRates = 50'000'000;
    const auto fitting =
        std::ranges::find_if(table, [&](std::int64_t timeDiv) { return SpanFromTimeBase(timeDiv) > spanPs; });
    if (fitting == table.begin())
        return kForImplausibleRates;
    return fitting == table.end() ? table.back() : *fitting;
}

} // namespace

bool NeedsRestLevel(AutoSetKind kind)
{
    const auto bus = std::ranges::find(kBusKinds, kind, &BusKind::kind);
    return bus != kBusKinds.end() && bus->usesRestLevel;
}

void SetUpTrigger(Instrument& instrument, const TriggerSignal& signal)
{
    const auto bus = std::ranges::find(kBusKinds, instrument.autoSet.m_iAutoSetKind, &BusKind::kind);
    const bool isBus = bus != kBusKinds.end();
    instrument.KvTrig.SetSourceChannel(signal.channel);
    instrument.KvTrig.type = isBus ? bus->type : TriggerType::Edge;
    instrument.decode.m_fDecodeOn = isBus;
    if (!isBus)
        return;

    bus->setUp(instrument, signal);
    if (signal.bitRate)
    {
        const std::int64_t spanPs = 2 * bus->bitsAfterTrigger * PeriodOfRate(*signal.bitRate);
        instrument.timeBase.i64TimeDiv = TimeDivShowing(ActiveTimeDivTable(instrument), spanPs);
    }
}

} // namespace kiv
