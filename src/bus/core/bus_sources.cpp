#include "bus/core/bus_sources.h"

#include "base/arithmetic.h"
#include "hwapi/decoder_protocols.h"
#include "instrument/instrument.h"

#include <algorithm>
#include <array>

namespace kiv
{
namespace
{

constexpr int kDefaultCanRate = 500'000;
constexpr int kDefaultUartRate = 9600;

template <class Fields>
Fields FieldsOf(const Instrument& instrument)
{
    return LoadFields<Fields>(instrument.decode.Decode[0][Fields::kBus]);
}

/// A line whose threshold is given at the probe tip.
LineSource PageLine(const Instrument& instrument, int bit, int channel, std::int64_t thresholdUv, bool invert = false)
{
    const int probe = instrument.devices.HasChannel(channel) ? instrument.channels.iProbe[channel] : 1;
    return {bit, channel, thresholdUv / std::max(probe, 1), invert};
}

/// A three-level signal: line 0 at the higher of its two levels, line 1 at the lower.
std::vector<LineSource> BipolarLines(const Instrument& instrument, int channel, std::int64_t aUv, std::int64_t bUv)
{
    return {PageLine(instrument, 0, channel, std::max(aUv, bUv)), PageLine(instrument, 1, channel, std::min(aUv, bUv))};
}

LineSource TriggerLine(const Instrument& instrument, int bit, int channel, const PerChannel<std::int64_t>& levels)
{
    if (!instrument.devices.HasChannel(channel))
        return {bit, channel};
    return {bit, channel, SaturatingSub(levels[channel], instrument.channels.iuvVofs[channel])};
}

/// The trigger's source at level A.
LineSource SingleTriggerLine(const Instrument& instrument, bool invert)
{
    LineSource line = TriggerLine(instrument, 0, instrument.KvTrig.SourceChannel(), instrument.channels.i64VoltThres);
    line.invert = invert;
    return line;
}

/// The trigger's source at level A, and the other channel of its unit at level B.
std::vector<LineSource> PairOfTriggerLines(const Instrument& instrument)
{
    const TriggerRecord& trigger = instrument.KvTrig;
    const int first = ChannelOf(trigger.SourceUnit(), trigger.SourceA() == TriggerInput::First ? 0 : 1);
    return {TriggerLine(instrument, 0, first, instrument.channels.i64VoltThres),
            TriggerLine(instrument, 1, PartnerOf(first), instrument.channels.i64VoltThresB)};
}

int RateOr(int rate, int fallback)
{
    return rate != 0 ? rate : fallback;
}

BusSource DecodeArinc429(const Instrument& instrument)
{
    const auto arinc = FieldsOf<Arinc429DecodeFields>(instrument);
    return {BipolarLines(instrument, arinc.source, arinc.levelAUv, arinc.levelBUv),
            ProtocolWords::Of(Arinc429Protocol{.leg = arinc.leg,
                                               .rate = arinc.rate,
                                               .toleranceIndex = arinc.toleranceIndex,
                                               .equipmentIndex = arinc.equipmentIndex,
                                               .format = arinc.format})};
}

BusSource DecodeCan(const Instrument& instrument)
{
    if (FollowsTrigger(instrument, Bus::Can, TriggerType::Can))
    {
        const CanTrigger& can = instrument.KvTrig.can;
        return {{SingleTriggerLine(instrument, can.input != CanInput::Low)},
                ProtocolWords::Of(
                    CanProtocol{.bitRate = RateOr(can.bitRate, kDefaultCanRate), .noBitStuffing = can.noBitStuffing})};
    }
    const auto can = FieldsOf<CanDecodeFields>(instrument);
    const int rate = can.bitRate < 0 ? 0 : RateOr(can.bitRate, kDefaultCanRate);
    return {{PageLine(instrument, 0, can.source, can.thresholdUv, can.input != CanInput::Low)},
            ProtocolWords::Of(CanProtocol{.bitRate = rate, .noBitStuffing = can.noBitStuffing})};
}

BusSource DecodeDpAux(const Instrument& instrument)
{
    const auto aux = FieldsOf<DpAuxDecodeFields>(instrument);
    return {.lines = {PageLine(instrument, 0, aux.source, aux.thresholdUv)},
            .protocol = ProtocolWords::Of(DpAuxProtocol{aux.format}),
            .closing = false};
}

BusSource DecodeI2C(const Instrument& instrument)
{
    const auto i2c = FieldsOf<I2cDecodeFields>(instrument);
    const auto protocolFor = [&i2c]<class Width>(Width width) {
        const int bits = width == Width::Bits8 ? 8 : width == Width::Bits10 ? 10 : 7;
        return ProtocolWords::Of(I2cProtocol{.addressBits = bits, .format = i2c.format});
    };
    if (FollowsTrigger(instrument, Bus::I2c, TriggerType::I2c))
        return {PairOfTriggerLines(instrument), protocolFor(instrument.KvTrig.i2c.addressWidth.Get())};
    return {{PageLine(instrument, 0, i2c.sclSource, i2c.sclThresholdUv),
             PageLine(instrument, 1, i2c.sdaSource, i2c.sdaThresholdUv)},
            protocolFor(i2c.addressMode)};
}

BusSource DecodeLin(const Instrument& instrument)
{
    const auto lin = FieldsOf<LinDecodeFields>(instrument);
    const bool follows = FollowsTrigger(instrument, Bus::Lin, TriggerType::Lin);
    const int rate = follows ? instrument.KvTrig.lin.bitRate.Get() : lin.bitRate;
    return {
        {follows ? SingleTriggerLine(instrument, false) : PageLine(instrument, 0, lin.source, lin.thresholdUv)},
        ProtocolWords::Of(LinProtocol{.bitRate = std::max(rate, 0), .version = lin.version, .checksum = lin.checksum})};
}

BusSource DecodeMilStd1553(const Instrument& instrument)
{
    const auto mil = FieldsOf<MilStd1553DecodeFields>(instrument);
    return {BipolarLines(instrument, mil.source, mil.levelAUv, mil.levelBUv),
            ProtocolWords::Of(MilStd1553Protocol{.busPair = mil.busPair,
                                                 .responseFromIndex = mil.responseFromIndex,
                                                 .responseToIndex = mil.responseToIndex,
                                                 .minimumGapIndex = mil.minimumGapIndex,
                                                 .toleranceIndex = mil.toleranceIndex,
                                                 .format = mil.format})};
}

BusSource DecodeProfibus(const Instrument& instrument)
{
    const auto profibus = FieldsOf<ProfibusDecodeFields>(instrument);
    return {{PageLine(instrument, 0, profibus.source, profibus.thresholdUv, profibus.startBitHigh != 0)},
            ProtocolWords::Of(ProfibusProtocol{.autoDetect = profibus.autoDetect,
                                               .bitRate = profibus.bitRate,
                                               .msbFirst = profibus.msbFirst,
                                               .format = profibus.format})};
}

BusSource DecodeSpi(const Instrument& instrument)
{
    const auto spi = FieldsOf<SpiDecodeFields>(instrument);
    const SpiProtocol protocol{.wires = spi.wiring == SpiWiring::TwoWire     ? 2
                                        : spi.wiring == SpiWiring::ThreeWire ? 3
                                                                             : 4,
                               .wordBits = spi.wordBits,
                               .mosiEdge = spi.mosiEdge,
                               .misoEdge = spi.misoEdge,
                               .csActiveLow = spi.csActiveLow,
                               .msbFirst = spi.msbFirst,
                               .guardTime = spi.guardTime,
                               .format = spi.format};

    // In the order in which the wirings add them.
    std::vector lines = {PageLine(instrument, protocol.clockLine, spi.clockSource, spi.clockThresholdUv),
                         PageLine(instrument, protocol.mosiLine, spi.mosiSource, spi.mosiThresholdUv),
                         PageLine(instrument, protocol.csLine, spi.csSource, spi.csThresholdUv),
                         PageLine(instrument, protocol.misoLine, spi.misoSource, spi.misoThresholdUv)};
    lines.resize(static_cast<std::size_t>(protocol.wires));
    return {lines, ProtocolWords::Of(protocol)};
}

BusSource DecodeUart(const Instrument& instrument)
{
    const auto page = FieldsOf<UartDecodeFields>(instrument);
    if (FollowsTrigger(instrument, Bus::Uart, TriggerType::Uart))
    {
        const UartTrigger& uart = instrument.KvTrig.uart;
        return {{SingleTriggerLine(instrument, uart.idleLow != 0)},
                ProtocolWords::Of(UartProtocol{.bitRate = RateOr(uart.bitRate, kDefaultUartRate),
                                               .dataBits = uart.dataBits,
                                               .parity = uart.parity,
                                               .stopBitsIndex = uart.stopBitsIndex,
                                               .format = page.format})};
    }
    return {{PageLine(instrument, 0, page.source, page.thresholdUv, page.idleLow != 0)},
            ProtocolWords::Of(UartProtocol{.autoDetect = page.autoDetect,
                                           .bitRate = page.bitRate,
                                           .dataBits = page.dataBits,
                                           .parity = page.parity,
                                           .stopBitsIndex = page.stopBitsIndex,
                                           .format = page.format})};
}

BusSource DecodeUsb(const Instrument& instrument)
{
    const auto usb = FieldsOf<UsbDecodeFields>(instrument);
    const auto protocol = ProtocolWords::Of(UsbProtocol{
        .speed = usb.speed, .reportFormat = usb.reportFormat, .markedPid = usb.markedPid, .format = usb.format});
    if (FollowsTrigger(instrument, Bus::Usb, TriggerType::Usb))
        return {PairOfTriggerLines(instrument), protocol};
    return {{PageLine(instrument, 0, usb.dPlusSource, usb.dPlusThresholdUv),
             PageLine(instrument, 1, usb.dMinusSource, usb.dMinusThresholdUv)},
            protocol};
}

} // namespace

BusSource SourceOf(const Instrument& instrument, Bus bus)
{
    static constexpr std::array<BusSource (*)(const Instrument&), kBusCount> kSourceCallbacks = {
        DecodeArinc429,   DecodeCan,      DecodeDpAux, DecodeI2C,  DecodeLin,
        DecodeMilStd1553, DecodeProfibus, DecodeSpi,   DecodeUart, DecodeUsb,
    };
    return kSourceCallbacks.at(static_cast<std::size_t>(bus) - 1)(instrument);
}

bool FollowsTrigger(const Instrument& instrument, Bus bus, TriggerType busTrigger)
{
    return instrument.decode.Decode[0][bus].sameAsTrigger != 0 && instrument.KvTrig.type == busTrigger;
}

} // namespace kiv
