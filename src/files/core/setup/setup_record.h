// A setup: the settings that a slot or a setup file holds and that a recall applies.
#pragma once

#include "instrument/instrument.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace kiv
{

inline constexpr std::int32_t kKeepShownPage = -1;
inline constexpr std::size_t kLongestInstrumentLine = 126;

struct SetupRecord
{
    std::int32_t Time = 0;                   ///< when it was saved, in seconds since 1970; 0 marks an empty slot
    std::int32_t iFlowFunc = kKeepShownPage; ///< the PanelPage to show after the recall
    std::int32_t iCurCh = 0;
    std::int64_t i64TimeDiv = 0;
    PerChannel<std::int32_t> iChFlag{};
    PerChannel<std::int32_t> iBwLimit{};
    PerChannel<std::int32_t> iProbe{};
    PerChannel<ProbeType> iProbeType{};
    PerChannel<std::int32_t> iProbeCurrent{};
    PerChannel<std::int64_t> i64VoltThres{};
    PerChannel<std::int64_t> i64VoltThresB{};
    PerChannel<std::int32_t> iGnd{};
    PerChannel<std::int32_t> iVoltDiv{};
    TriggerRecord Kvtr;
    std::string Fluke; ///< a command line for an external instrument on COM1
    AcquireMode iTrCapture = AcquireMode::Sample;
    std::int32_t iAverageSrc = 0;
    std::int32_t iAverage = 0;
    std::int32_t iEnvelopeSrc = 0;
    std::int32_t iEnvelope = 0;
    std::int32_t iPersistenceSrc = 0;
    std::int32_t iPersistence = 0;
    PerChannel<std::int32_t> iuvVofs{};
    MathFunction iMath = MathFunction::Off;
    std::int32_t iMathGnd = 0;
    std::int32_t MathVoltDiv = 0;
};

/// The instrument line as slots and setup files keep it: at most kLongestInstrumentLine characters, with "~" for each
/// ";", which would end the value there.
std::string KeptFormOfLine(std::string_view line);
/// The line as it goes to the instrument.
std::string SentFormOfLine(std::string_view kept);

/// Calls `visit(inState, inRecord)` for each setting that a setup shares, under the same name, with the header of a
/// waveform file, the time base aside: so one list fills a record of either kind from the state, or the state from a
/// setup. `State` is Instrument or const Instrument.
template <typename State, typename Record, typename Visit>
void VisitSharedSettings(State& instrument, Record& record, Visit visit)
{
    auto& channels = instrument.channels;
    visit(channels.iCurCh, record.iCurCh);
    visit(instrument.acquire.iTrCapture, record.iTrCapture);
    visit(instrument.acquire.iAverageSrc, record.iAverageSrc);
    visit(instrument.acquire.iAverage, record.iAverage);
    visit(instrument.acquire.iEnvelopeSrc, record.iEnvelopeSrc);
    visit(instrument.acquire.iEnvelope, record.iEnvelope);
    visit(instrument.display.iPersistenceSrc, record.iPersistenceSrc);
    visit(instrument.display.iPersistence, record.iPersistence);
    visit(channels.i64VoltThres, record.i64VoltThres);
    visit(channels.i64VoltThresB, record.i64VoltThresB);
    visit(channels.iChFlag, record.iChFlag);
    visit(channels.iBwLimit, record.iBwLimit);
    visit(channels.iuvVofs, record.iuvVofs);
}

/// The settings in force, without a time, a page or an instrument line.
SetupRecord CurrentSetup(const Instrument& instrument);

/// Stores the values that need no word with the hardware: all but the time base, the volts per division, the page
/// and the time.
void StorePlainSettings(Instrument& instrument, const SetupRecord& setup);

/// Repairs the volts per division of the first six channels, which older versions stored in eighths of a millivolt.
void FixLegacyVoltDiv(SetupRecord& setup);

/// Gives every value that no instrument of `channelCount` channels can take the one of `fallback`. The trigger record
/// is left alone.
void ReplaceImpossibleValues(SetupRecord& setup, const SetupRecord& fallback, int channelCount);

/// Makes a setup from outside safe to apply: whatever this instrument cannot do stays as it is now.
void FitToInstrument(SetupRecord& setup, const Instrument& instrument);

} // namespace kiv
