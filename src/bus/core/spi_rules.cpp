#include "bus/core/spi_rules.h"

#include "bus/core/bus_dialog_rules.h"
#include "instrument/instrument.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace kiv
{
namespace
{

constexpr std::int64_t kHighestThresholdUv = std::int64_t{kSpiThresholdHighestMv} * 1000;
constexpr int kGuardStepNs = SpiTrigger::kGuardStepNs;
constexpr int kFrameBits = 2048;
constexpr std::array<std::string_view, 4> kGuardUnits = {"ns", "us", "ms", "s"};

std::int32_t ChannelOr1(std::int32_t channel, int channelCount)
{
    return channel >= 0 && channel < channelCount ? channel : 0;
}

} // namespace

void RepairSpiPage(SpiDecodeFields& page, int channelCount)
{
    page.clockSource = ChannelOr1(page.clockSource, channelCount);
    page.mosiSource = ChannelOr1(page.mosiSource, channelCount);
    page.csSource = ChannelOr1(page.csSource, channelCount);
    page.misoSource = ChannelOr1(page.misoSource, channelCount);
    if (channelCount <= 2)
    {
        if (page.clockSource == page.mosiSource)
            page.mosiSource = page.clockSource == 0 ? 1 : 0;
        page.csSource = 0;
        page.misoSource = 0;
        page.wiring = SpiWiring::TwoWire;
    }
    else if (page.clockSource == 0 && page.mosiSource == 0 && page.csSource == 0 && page.misoSource == 0)
    {
        page.clockSource = 1;
        page.mosiSource = 2;
        page.misoSource = 3;
    }
    if (page.wiring < SpiWiring::FourWire || page.wiring > SpiWiring::TwoWire)
        page.wiring = SpiWiring::TwoWire;
    const auto within = [](std::int64_t thresholdUv) {
        return std::clamp<std::int64_t>(thresholdUv, 0, kHighestThresholdUv);
    };
    page.clockThresholdUv = within(page.clockThresholdUv);
    page.csThresholdUv = within(page.csThresholdUv);
    page.mosiThresholdUv = within(page.mosiThresholdUv);
    page.misoThresholdUv = within(page.misoThresholdUv);
    if (page.wordBits < kSpiPageMinWordBits || page.wordBits > kSpiPageMaxWordBits)
        page.wordBits = kSpiDefaultWordBits;
    if (page.format < DataFormat::Hex || page.format > DataFormat::Ascii)
        page.format = DataFormat::Hex;
    page.mosiEdge = page.mosiEdge == SpiEdge::Falling ? SpiEdge::Falling : SpiEdge::Rising;
    page.misoEdge = page.misoEdge == SpiEdge::Falling ? SpiEdge::Falling : SpiEdge::Rising;
    page.csActiveLow = page.csActiveLow != 0 ? 1 : 0;
    page.msbFirst = page.msbFirst != 0 ? 1 : 0;
}

void SetSpiPageDefaults(SpiDecodeFields& page, int channelCount)
{
    page.clockSource = 0;
    page.mosiSource = 1;
    page.csSource = channelCount > 2 ? 3 : 0;
    page.misoSource = channelCount > 2 ? 2 : 0;
    page.wordBits = kSpiDefaultWordBits;
    page.wiring = SpiWiring::TwoWire;
    page.csActiveLow = 1;
    page.mosiEdge = SpiEdge::Rising;
    page.misoEdge = SpiEdge::Rising;
    page.msbFirst = 1;
    page.clockThresholdUv = page.csThresholdUv = page.mosiThresholdUv = page.misoThresholdUv = kSpiDefaultThresholdUv;
    page.format = DataFormat::Hex;
    page.guardTime = SpiGuardTime::Of(1, SpiGuardUnit::Nanoseconds);
}

void FollowSpiTrigger(const Instrument& instrument, SpiDecodeFields& page, bool alsoTheFormat)
{
    const TriggerRecord& trigger = instrument.KvTrig;
    const int unit = std::clamp(trigger.SourceUnit(), 0, instrument.devices.m_iDevCount - 1);
    const int clock = ChannelOf(unit, trigger.SourceA() == TriggerInput::First ? 0 : 1);
    const int mosi = PartnerOf(clock);
    const ChannelSettings& channels = instrument.channels;
    page.clockSource = clock;
    page.mosiSource = mosi;
    page.csSource = 2;
    page.misoSource = 3;
    page.clockThresholdUv = ThresholdOfLevel(channels, clock, channels.i64VoltThres[clock]);
    page.mosiThresholdUv = ThresholdOfLevel(channels, mosi, channels.i64VoltThresB[mosi]);
    if (!alsoTheFormat)
        return;
    const SpiTrigger& spi = trigger.spi;
    page.wiring = SpiWiring::TwoWire;
    page.mosiEdge = spi.latchOnFallingEdge != 0 ? SpiEdge::Falling : SpiEdge::Rising;
    page.msbFirst = spi.lsbFirst == 0 ? 1 : 0;
    page.wordBits = spi.wordBits;
    std::int64_t number = (std::int64_t{spi.guardCode} + 1) * kGuardStepNs;
    std::uint32_t guardUnit = 0;
    while (number % 1000 == 0 && number != 0 && guardUnit < 3)
    {
        number /= 1000;
        ++guardUnit;
    }
    page.guardTime =
        SpiGuardTime::Of(static_cast<std::uint32_t>(std::clamp<std::int64_t>(number, 0, SpiGuardTime::kNumberMask)),
                         static_cast<SpiGuardUnit>(guardUnit));
}

int SpiTriggerWordBits(const SpiTrigger& trigger)
{
    const int bits = trigger.wordBits;
    return bits >= 1 && bits <= kSpiTriggerMaxWordBits ? bits : kSpiDefaultWordBits;
}

int SpiLastDataPosition(int wordBits)
{
    return std::max(kFrameBits / std::max(wordBits, 1) - SpiTrigger::kDataWords, 0);
}

ShownGuard ShowSpiGuard(std::int32_t code)
{
    double number = (static_cast<double>(std::clamp(code, 0, kSpiHighestGuardCode)) + 1) * kGuardStepNs;
    int unit = 0;
    while (number >= 1000 && unit < 3)
    {
        number /= 1000;
        ++unit;
    }
    return {number, unit};
}

std::int32_t SpiGuardCode(double number, int unit)
{
    const double nanoseconds = number * std::pow(1000.0, std::clamp(unit, 0, 3));
    const double code = nanoseconds / kGuardStepNs - 1;
    if (!(code > 0))
        return 0;
    return static_cast<std::int32_t>(std::min(code, static_cast<double>(kSpiHighestGuardCode)));
}

std::string_view SpiGuardUnitName(int unit)
{
    return kGuardUnits.at(static_cast<std::size_t>(std::clamp(unit, 0, 3)));
}

} // namespace kiv
