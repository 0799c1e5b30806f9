// The analysis commands: reference recall, pass/fail, calibration, math and the spectrum.

#include "base/arithmetic.h"
#include "base/format.h"
#include "base/parse.h"
#include "base/text.h"
#include "display/core/screen_texts.h"
#include "instrument/frame_view.h"
#include "instrument/instrument.h"
#include "instrument/shell.h"
#include "instrument/view_geometry.h"
#include "instrument/wo_sys.h"
#include "panel/core/panel.h"
#include "remote/core/command_families.h"
#include "remote/core/command_words.h"
#include "remote/core/remote_commands.h"
#include "remote/core/remote_host.h"
#include "remote/core/spectrum_zoom.h"

#include <algorithm>
#include <cmath>
#include <mutex>

namespace kiv
{
namespace
{

KIV_REMOTE_HANDLER(CmdPassFailSetMask);
KIV_REMOTE_HANDLER(CmdPassFailStart);
KIV_REMOTE_HANDLER(CmdPassFailStop);
KIV_REMOTE_HANDLER(CmdCalAll);
KIV_REMOTE_HANDLER(CmdMathType);
KIV_REMOTE_HANDLER(CmdMathSource);
KIV_REMOTE_HANDLER(CmdMathVertPosition);
KIV_REMOTE_HANDLER(CmdMathVertScale);
KIV_REMOTE_HANDLER(CmdFftSource);
KIV_REMOTE_HANDLER(CmdFftWindow);
KIV_REMOTE_HANDLER(CmdFftScale);
KIV_REMOTE_HANDLER(CmdFftVertScale);
KIV_REMOTE_HANDLER(CmdFftVertPosition);
KIV_REMOTE_HANDLER(CmdFftHorScale);
KIV_REMOTE_HANDLER(CmdFftHorPosition);

constexpr std::array kPassFailTable{
    RemoteCmdEntry{"SETMASK", CmdPassFailSetMask},
    RemoteCmdEntry{"START", CmdPassFailStart},
    RemoteCmdEntry{"STOP", CmdPassFailStop},
};
static_assert(IsWellOrdered(kPassFailTable));

constexpr std::array kCalTable{RemoteCmdEntry{"ALL", CmdCalAll}};
static_assert(IsWellOrdered(kCalTable));

constexpr std::array kMathTable{
    RemoteCmdEntry{"TYPE", CmdMathType},
    RemoteCmdEntry{"SOURCE", CmdMathSource},
    RemoteCmdEntry{"VERTICAL:POSITION", CmdMathVertPosition},
    RemoteCmdEntry{"VER:POSITION", CmdMathVertPosition},
    RemoteCmdEntry{"VERTICAL:POS", CmdMathVertPosition},
    RemoteCmdEntry{"VER:POS", CmdMathVertPosition},
    RemoteCmdEntry{"VERTICAL:SCALE", CmdMathVertScale},
    RemoteCmdEntry{"VER:SCALE", CmdMathVertScale},
    RemoteCmdEntry{"VERTICAL:SCA", CmdMathVertScale},
    RemoteCmdEntry{"VER:SCA", CmdMathVertScale},
};

// The longer forms stand first, so that the table order alone decides.
constexpr std::array kFftTable{
    RemoteCmdEntry{"SOURCE", CmdFftSource},
    RemoteCmdEntry{"WINDOW", CmdFftWindow},
    RemoteCmdEntry{"SCALE", CmdFftScale},
    RemoteCmdEntry{"SCA", CmdFftScale},
    RemoteCmdEntry{"VERTICAL:SCALE", CmdFftVertScale},
    RemoteCmdEntry{"VERTICAL:SCA", CmdFftVertScale},
    RemoteCmdEntry{"VER:SCALE", CmdFftVertScale},
    RemoteCmdEntry{"VER:SCA", CmdFftVertScale},
    RemoteCmdEntry{"VERTICAL:POSITION", CmdFftVertPosition},
    RemoteCmdEntry{"VERTICAL:POS", CmdFftVertPosition},
    RemoteCmdEntry{"VER:POSITION", CmdFftVertPosition},
    RemoteCmdEntry{"VER:POS", CmdFftVertPosition},
    RemoteCmdEntry{"HORIZONTAL:SCALE", CmdFftHorScale},
    RemoteCmdEntry{"HORIZONTAL:SCA", CmdFftHorScale},
    RemoteCmdEntry{"HOR:SCALE", CmdFftHorScale},
    RemoteCmdEntry{"HOR:SCA", CmdFftHorScale},
    RemoteCmdEntry{"HORIZONTAL:POSITION", CmdFftHorPosition},
    RemoteCmdEntry{"HORIZONTAL:POS", CmdFftHorPosition},
    RemoteCmdEntry{"HOR:POSITION", CmdFftHorPosition},
    RemoteCmdEntry{"HOR:POS", CmdFftHorPosition},
};

constexpr std::array<std::string_view, 12> kMathNames{"OFF",    "XY",      "A+B",    "A-B",   "A*B",    "A/B",
                                                      "ABS(A)", "SQRT(A)", "LOG(A)", "LN(A)", "EXP(A)", "INTG(A)"};
constexpr std::array<std::string_view, kFftWindowCount> kFftWindowNames{
    "RECTANGULAR", "BLACKMAN", "HANN", "HAMMING", "HARRIS", "TRIANGULAR", "COSINE", "LANCZOS", "GAUSSIAN"};
constexpr std::array<std::string_view, 3> kFftTypeNames{"LINEAR", "DBV", "DBM"};

constexpr std::int32_t kMathScaleFactor = 8;
constexpr double kLinearDivisionUv = 16'000'000; // one division at an FFT gain of 1
constexpr double kDbDivision = 800;
constexpr double kLargestFftGain = 1 << 30;

// ---- Words ----

/// Word `n` of the command cut at single blanks; nothing when it is missing or empty.
std::string_view WordOr(std::string_view command, int n)
{
    return CommandWord(command, n).value_or("");
}

/// The number that starts at the first digit of the word; nothing without a digit.
std::optional<int> NumberFromFirstDigit(std::string_view word)
{
    const std::size_t digit = word.find_first_of("0123456789");
    if (digit == std::string_view::npos)
        return std::nullopt;
    return LeadingInt(word.substr(digit));
}

/// The argument of a MATH: or FFT: command, or nothing for a query.
std::optional<std::string_view> MathArgument(std::string_view command, int length)
{
    command.remove_prefix(std::min(command.size(), static_cast<std::size_t>(length)));
    if (command.starts_with(' '))
        command.remove_prefix(1);
    if (command.starts_with('?'))
        return std::nullopt;
    return command;
}

/// The index of the first name that the argument begins with, compared without case.
template <std::size_t N>
std::optional<int> NameIndex(const std::array<std::string_view, N>& names, std::string_view argument)
{
    for (std::size_t i = 0; i < N; ++i)
    {
        if (StartsWithNoCase(argument, names[i]))
            return static_cast<int>(i);
    }
    return std::nullopt;
}

template <std::size_t N>
std::string_view NameAt(const std::array<std::string_view, N>& names, int index)
{
    return index >= 0 && index < static_cast<int>(N) ? names[static_cast<std::size_t>(index)] : "";
}

/// Divisions from the centre, 2000 screen units each; nothing outside the screen.
std::optional<std::int32_t> ScreenPosition(std::string_view argument)
{
    const double position = std::trunc(LeadingDouble(argument) * kUnitsPerDivision) + kScreenCentre;
    if (!(position >= 0 && position <= kScreenUnits))
        return std::nullopt;
    return static_cast<std::int32_t>(position);
}

std::string PositionText(std::int32_t position)
{
    return Format("%f", static_cast<double>(position - kScreenCentre) / kUnitsPerDivision);
}

// ---- Pass/fail ----

KIV_REMOTE_HANDLER(CmdPassFailSetMask)
{
    constexpr std::array<UnitWord, 4> kVoltUnits{{{"uv", 1}, {"mv", 1e3}, {"kv", 1e9}, {"v", 1e6}}};
    constexpr std::array<UnitWord, 5> kTimeUnits{{{"ps", 1}, {"ns", 1e3}, {"us", 1e6}, {"ms", 1e9}, {"s", 1e12}}};

    const std::string text = ToLower(command);
    const std::string_view words[] = {WordOr(text, 1), WordOr(text, 2), WordOr(text, 3), WordOr(text, 4)};
    if (std::ranges::any_of(words, &std::string_view::empty))
        return;
    std::optional<int> channel = NumberFromFirstDigit(words[0]);
    std::optional<int> slot = NumberFromFirstDigit(words[1]);
    if (!channel || !slot)
        return;
    *channel -= Contains(words[0], "ch") ? 1 : 0;
    *slot -= Contains(words[1], "ref") ? 1 : 0;

    Instrument& instrument = remote.instrument;
    if (*channel < 0 || *channel >= instrument.devices.ChannelCount() || *slot < 0 || *slot >= kRefSlotCount)
        return;
    // An empty slot has no period and no scale to measure the tolerances in.
    const RefSlot& reference = instrument.references.slots[static_cast<std::size_t>(*slot)];
    if (!instrument.references.HasValues(*slot) || reference.Period <= 0 || reference.VoltDiv <= 0)
        return;

    PassFailState& passFail = instrument.passFail;
    passFail.m_fPassFailOn = false;
    const double voltUv = LeadingDouble(words[2]) * FirstUnit(words[2], kVoltUnits);
    const double timePs = LeadingDouble(words[3]) * FirstUnit(words[3], kTimeUnits);
    passFail.m_iPassFailRef = *slot;
    passFail.m_iPassFailCh = *channel;

    const auto tolerance = [](double value, std::int32_t most) {
        const double steps = std::trunc(value + 0.5);
        return steps < 0 || steps > most ? 1 : static_cast<std::int32_t>(steps);
    };
    passFail.iPassFailTime =
        tolerance(timePs / static_cast<double>(reference.Period), PassFailState::kMaxTimeTolerance);
    // A level step is a 500th of the eight divisions.
    passFail.iPassFailVolt = tolerance(voltUv / (16.0 * reference.VoltDiv), PassFailState::kMaxVoltTolerance);
    // Built at once: a START that follows finds the mask, and a STOP is not undone by a mask built after it.
    remote.shell.Send(UM_BUILD_PASSFAIL_MASK);
}

KIV_REMOTE_HANDLER(CmdPassFailStart)
{
    Instrument& instrument = remote.instrument;
    PassFailState& passFail = instrument.passFail;
    if (!passFail.m_fPassFailMask)
        return;
    passFail.m_fPassFailOn = false;

    const auto action = [](std::string_view word, PassFailAction most) {
        const int value = LeadingInt(word);
        return value < 0 || value > static_cast<int>(most) ? PassFailAction::None : static_cast<PassFailAction>(value);
    };
    if (const std::optional<std::string_view> word = CommandWord(command, 1))
        passFail.iPassType = action(*word, PassFailAction::ShowMessage);
    if (const std::optional<std::string_view> word = CommandWord(command, 2))
        passFail.iFailType = action(*word, PassFailAction::SaveWaveform);

    remote.shell.Send(UM_BUILD_PASSFAIL_MASK);
    remote.panel.Context().SelectCurrentChannel();
    RunControl& run = instrument.run;
    const bool wasStopped = run.m_fStopped;
    const bool inStop = run.IsInStop();
    if (inStop)
        run.m_fRunStopRequest = true;
    passFail.m_fPassFailOn = true;
    // The capture runs before the next command: a RUNSTOP after it stops it again, and "*STB?" tells the run.
    if (inStop)
        remote.WaitForRunStopTaken(wasStopped);
}

KIV_REMOTE_HANDLER(CmdPassFailStop)
{
    remote.instrument.passFail.m_fPassFailOn = false;
    remote.instrument.passFail.m_fPassFailMask = false;
}

// ---- Calibration ----

KIV_REMOTE_HANDLER(CmdCalAll)
{
    // The calibration then starts without asking for the probes to be connected.
    remote.instrument.calibration.m_fCalibRemote = true;
    remote.panel.OnUtilityItem(UtilityItem::Calibration);
    // The calibration waits for the capture thread to end. Once it runs, a Run/Stop or CAL:ALL that follows aborts it
    // rather than starting something else.
    remote.host.RunQueued(UM_START_CALIBRATION);
    remote.host.RunQueued(UM_ABORT_CALIBRATION);
}

// ---- Math ----

KIV_REMOTE_HANDLER(CmdMathType)
{
    MathState& math = remote.instrument.math;
    const std::optional<std::string_view> argument = MathArgument(command, length);
    if (!argument)
    {
        reply = NameAt(kMathNames, static_cast<int>(math.iMath));
        return;
    }
    if (const std::optional<int> index = NameIndex(kMathNames, *argument))
    {
        math.iMath = static_cast<MathFunction>(*index);
        if (math.iMath > MathFunction::Xy)
            remote.instrument.view.m_iSelect = Selection::Math();
    }
}

KIV_REMOTE_HANDLER(CmdMathSource)
{
    Instrument& instrument = remote.instrument;
    MathState& math = instrument.math;
    const std::optional<std::string_view> argument = MathArgument(command, length);
    if (!argument)
    {
        // The math sources count from CH0.
        reply = math.iMath > MathFunction::Divide ? Format("CH%d", math.iMathSrcA)
                                                  : Format("CH%d CH%d", math.iMathSrcA, math.iMathSrcB);
        return;
    }
    const auto source = [&](int n, std::int32_t& setting) {
        const std::string_view word = CommandWord(*argument, n).value_or("");
        if (!StartsWithNoCase(word, "CH"))
            return;
        const int channel = LeadingInt(word.substr(2));
        if (channel >= 0 && channel < instrument.devices.ChannelCount())
            setting = channel;
    };
    source(0, math.iMathSrcA);
    source(1, math.iMathSrcB);
}

KIV_REMOTE_HANDLER(CmdMathVertScale)
{
    Instrument& instrument = remote.instrument;
    std::int32_t& scale = instrument.math.m_iMathVoltDiv;
    const std::optional<std::string_view> argument = MathArgument(command, length);
    if (!argument)
    {
        const std::string zero = FormatValueUnit(instrument, 0); // "0.000 V"
        const std::string_view unit = std::string_view(zero).substr(std::min(zero.size(), zero.find(' ') + 1));
        reply = Format("%du%s", std::int64_t{scale / kMathScaleFactor} * 1000, unit);
        return;
    }
    // Millionths of the unit per division: 500000 is 500 mV.
    const std::int64_t thousandths = LeadingInt64(*argument) / 1000;
    std::int64_t leading = thousandths;
    while (leading >= 10)
        leading /= 10;
    if ((leading != 1 && leading != 2 && leading != 5) || !std::in_range<std::int32_t>(thousandths * kMathScaleFactor))
        return;
    scale = static_cast<std::int32_t>(thousandths * kMathScaleFactor);
    remote.shell.Repaint();
}

KIV_REMOTE_HANDLER(CmdMathVertPosition)
{
    std::int32_t& position = remote.instrument.math.m_iMathPos;
    const std::optional<std::string_view> argument = MathArgument(command, length);
    if (!argument)
    {
        reply = PositionText(position);
        return;
    }
    if (const std::optional<std::int32_t> code = ScreenPosition(CommandWord(*argument, 0).value_or("")))
        position = *code;
}

// ---- Spectrum ----

KIV_REMOTE_HANDLER(CmdFftSource)
{
    Instrument& instrument = remote.instrument;
    SpectrumState& spectrum = instrument.spectrum;
    const std::optional<std::string_view> argument = MathArgument(command, length);
    if (!argument)
    {
        reply = spectrum.IsOn() ? Format("CH%d", spectrum.m_iFftSrc) : "OFF";
        return;
    }
    const std::string_view word = CommandWord(*argument, 0).value_or("");
    if (StartsWithNoCase(word, "CH"))
    {
        const int channel = LeadingInt(word.substr(2));
        if (channel < 1 || channel > instrument.devices.ChannelCount())
            return;
        const bool wasOff = !spectrum.IsOn();
        spectrum.m_iFftSrc = channel;
        if (wasOff)
            spectrum.ResetView();
        SetViewMode(instrument, remote.shell, Selection::Spectrum(channel - 1));
    }
    else if (StartsWithNoCase(word, "OFF"))
    {
        spectrum.m_iFftSrc = 0;
        remote.panel.Context().SelectCurrentChannel();
        remote.shell.InvalidateAll();
    }
    else
        return;
    remote.panel.BuildPanelPage(PanelPage::Display);
}

KIV_REMOTE_HANDLER(CmdFftWindow)
{
    std::int32_t& window = remote.instrument.spectrum.iFFTWindow;
    const std::optional<std::string_view> argument = MathArgument(command, length);
    if (!argument)
        reply = NameAt(kFftWindowNames, window);
    else if (const std::optional<int> index = NameIndex(kFftWindowNames, *argument))
        window = *index;
}

KIV_REMOTE_HANDLER(CmdFftScale)
{
    FftType& type = remote.instrument.spectrum.iFFTType;
    const std::optional<std::string_view> argument = MathArgument(command, length);
    if (!argument)
        reply = NameAt(kFftTypeNames, static_cast<int>(type));
    else if (const std::optional<int> index = NameIndex(kFftTypeNames, *argument))
        type = static_cast<FftType>(*index);
}

KIV_REMOTE_HANDLER(CmdFftVertScale)
{
    SpectrumState& spectrum = remote.instrument.spectrum;
    if (!spectrum.IsOn())
        return;
    const bool linear = spectrum.iFFTType == FftType::Linear;
    const double division = linear ? kLinearDivisionUv : kDbDivision;
    const std::optional<std::string_view> argument = MathArgument(command, length);
    if (!argument)
    {
        reply = linear ? Format("%duV", static_cast<std::int64_t>(division / spectrum.m_dFftScale))
                       : Format("%.2f dB", division / spectrum.m_dFftScale);
        return;
    }
    const double wanted = LeadingDouble(*argument);
    if (argument->empty() || !(wanted > 0))
        return;
    // The scale per division, division / gain, becomes the smallest power-of-two step not below the wanted one.
    double& gain = spectrum.m_dFftScale;
    while (wanted * gain > division && gain > 1)
        gain /= 2;
    while (2 * wanted * gain <= division && gain < kLargestFftGain)
        gain *= 2;
}

KIV_REMOTE_HANDLER(CmdFftVertPosition)
{
    std::int32_t& position = remote.instrument.spectrum.Baseline();
    const std::optional<std::string_view> argument = MathArgument(command, length);
    if (!argument)
    {
        reply = PositionText(position);
        return;
    }
    if (argument->empty())
        return;
    if (const std::optional<std::int32_t> code = ScreenPosition(*argument))
        position = *code;
}

/// The live frame's sample rate.
std::int64_t LiveRate(const Instrument& instrument)
{
    const std::lock_guard drawing(instrument.m_hDrawSem);
    return LiveFrameView(instrument).Block().sampleRate;
}

SpectrumView ViewOf(const Instrument& instrument)
{
    const Rect& grid = instrument.layout.m_rcWave;
    return {.widthPixels = grid.right - grid.left,
            .fftSize = instrument.spectrum.fftSize,
            .sampleRate = LiveRate(instrument)};
}

std::string FrequencyText(std::int64_t millihertz)
{
    return millihertz == 0 ? "0 Hz" : woSys::FormatFrequency(millihertz);
}

KIV_REMOTE_HANDLER(CmdFftHorScale)
{
    SpectrumState& spectrum = remote.instrument.spectrum;
    const SpectrumView view = ViewOf(remote.instrument);
    const std::optional<std::string_view> argument = MathArgument(command, length);
    if (!argument)
        reply = FrequencyText(HorizontalScaleMillihertz(spectrum, view));
    else if (!argument->empty())
        ZoomToScale(spectrum, view, FrequencyArgumentMillihertz(*argument));
}

KIV_REMOTE_HANDLER(CmdFftHorPosition)
{
    Instrument& instrument = remote.instrument;
    SpectrumState& spectrum = instrument.spectrum;
    const SpectrumView view = ViewOf(instrument);
    const std::optional<std::string_view> argument = MathArgument(command, length);
    if (!argument)
        reply = FrequencyText(MarkerMillihertz(spectrum, view));
    else if (!argument->empty() && PlaceMarker(spectrum, view, FrequencyArgumentMillihertz(*argument)))
        remote.shell.InvalidateAll();
}

/// The reply is sent here, once, and the DISPLAY page then shows its math sub-page.
void FinishDisplayCommand(RemoteCommands& remote, const std::string& reply)
{
    if (!reply.empty())
        remote.SendRemoteReply(reply);
    remote.instrument.panel.iFuncDspStart = 2 * kPanelItemCount;
    remote.panel.BuildPanelPage(PanelPage::Display);
}

} // namespace

// ---- Reference recall ----

KIV_REMOTE_HANDLER(CmdRecall)
{
    const std::string_view slotWord = WordOr(command, 1);
    const std::string_view path = WordOr(command, 2);
    const std::optional<int> number = NumberFromFirstDigit(slotWord);
    if (path.empty() || !number)
        return;
    // REF1 to REF4 count from 1, a bare number from 0.
    const int slot = Contains(slotWord, "REF") ? *number - 1 : *number;
    if (slot < 0 || slot >= kRefSlotCount)
        return;

    Instrument& instrument = remote.instrument;
    if (EqualsNoCase(path, "NONE"))
    {
        const std::lock_guard drawing(instrument.m_hDrawSem);
        instrument.references.m_iRefState[static_cast<std::size_t>(slot)] = RefState::Empty;
    }
    remote.host.LoadReference(slot, path);
}

KIV_REMOTE_HANDLER(DispatchPassFail)
{
    DispatchSubTable(kPassFailTable, SubLength::Own, remote, command, reply, length, data);
    remote.instrument.panel.iFuncUtlStart = kPanelItemCount;
    remote.panel.BuildPanelPage(PanelPage::Utility);
}

KIV_REMOTE_HANDLER(DispatchCal)
{
    DispatchSubTable(kCalTable, SubLength::Own, remote, command, reply, length, data);
}

KIV_REMOTE_HANDLER(DispatchMath)
{
    DispatchSubTable(kMathTable, SubLength::Own, remote, command, reply, length, data);
    FinishDisplayCommand(remote, reply);
}

KIV_REMOTE_HANDLER(DispatchFft)
{
    DispatchSubTable(kFftTable, SubLength::Own, remote, command, reply, length, data);
    FinishDisplayCommand(remote, reply);
}

} // namespace kiv
