#include "panel/dialogs/video.h"

#include "base/format.h"
#include "base/parse.h"
#include "panel/dialogs/settings_ids.h"

namespace kiv
{
namespace
{

constexpr UINT kIdentifiedMessage = WM_APP;
constexpr UINT_PTR TIMER_IDENTIFY_BLINK = 256;
constexpr int kBlinkPeriodMs = 50;

constexpr std::array kStandardNames{"NTSC/525", "PAL625/SECAM"};
constexpr std::array kFrequencyNames{"15734.26 Hz", "15625 Hz", "15748 Hz", "Custom"};

} // namespace

Video::Video(const PanelContext& panel)
    : Dialog(IDD_VIDEO), m_panel(panel), m_customMillihertz(panel.instrument.triggerOptions.iHorzFreq)
{
}

void Video::OnInitDialog()
{
    const TriggerOptions& options = m_panel.instrument.triggerOptions;
    m_frequency.Subclass(Item(IDC_VALUE));
    Item<win::ComboBox>(IDC_VIDEO_TYPE).Fill(kStandardNames);
    Item<win::ComboBox>(IDC_VIDEO_TYPE).Select(static_cast<int>(options.iVideoType));
    Item<win::ComboBox>(IDC_LINE_FREQUENCY).Fill(kFrequencyNames);
    Item<win::ComboBox>(IDC_LINE_FREQUENCY).Select(options.iHorzFreqIndex);
    if (options.iHorzFreqIndex == TriggerOptions::kCustomHorzFreq)
        ShowLineFrequency();
    Item(IDC_SCAN_LINE).SetText(std::to_string(m_panel.instrument.KvTrig.videoLine));
    LimitLineToStandard();
}

win::Reply Video::OnMessage(const win::Message& message)
{
    if (message.id != kIdentifiedMessage)
        return Dialog::OnMessage(message);
    OnIdentified();
    return 0;
}

bool Video::OnCommand(int id, int notification)
{
    if (id == IDC_VIDEO_TYPE && notification == CBN_SELCHANGE)
        LimitLineToStandard();
    else if (id == IDC_LINE_FREQUENCY && notification == CBN_SELCHANGE)
        ShowLineFrequency();
    else if (id == IDC_IDENTIFY)
        OnIdentify();
    else
        return false;
    return true;
}

VideoStandard Video::Standard() const
{
    return static_cast<VideoStandard>(Item<win::ComboBox>(IDC_VIDEO_TYPE).Selection());
}

void Video::LimitLineToStandard() const
{
    const int last = LinesPerFrame(Standard());
    const int line = std::clamp(LeadingInt(Item(IDC_SCAN_LINE).Text()), 0, last);
    Item<win::Spin>(IDC_SCAN_LINE_SPIN).SetRange(0, last);
    Item<win::Spin>(IDC_SCAN_LINE_SPIN).SetPosition(line);
}

void Video::ShowLineFrequency() const
{
    const int choice = Item<win::ComboBox>(IDC_LINE_FREQUENCY).Selection();
    const std::string_view name = kFrequencyNames.at(choice);
    m_frequency.SetText(choice == TriggerOptions::kCustomHorzFreq ? Format("%.2f", m_customMillihertz / 1000.0)
                                                                  : name.substr(0, name.find(' ')));
}

void Video::OnOK()
{
    TriggerOptions& options = m_panel.instrument.triggerOptions;
    const int choice = Item<win::ComboBox>(IDC_LINE_FREQUENCY).Selection();
    if (choice == TriggerOptions::kCustomHorzFreq)
    {
        const std::int64_t millihertz = LeadingScaled(m_frequency.Text(), 3);
        if (millihertz < kLowestLineMillihertz || millihertz > kHighestLineMillihertz)
        {
            ShowMessage("Horizontal Frequency Error!");
            return;
        }
        options.iHorzFreq = static_cast<std::int32_t>(millihertz);
    }
    options.iVideoType = Standard();
    options.iHorzFreqIndex = choice;
    LimitLineToStandard();
    m_panel.instrument.KvTrig.videoLine = LeadingInt(Item(IDC_SCAN_LINE).Text());
    EndDialog(IDOK);
}

void Video::OnIdentify()
{
    SetBusy(true);
    m_finding = {};
    if (!m_worker.Start([this] { IdentifyThread(); }))
        OnIdentified();
}

void Video::IdentifyThread()
{
    m_finding = IdentifyVideo(m_panel.instrument, m_panel.hardware, m_worker);
    Post(kIdentifiedMessage);
}

void Video::OnIdentified()
{
    SetBusy(false);
    switch (m_finding.outcome)
    {
    case VideoFinding::Outcome::Found:
        m_customMillihertz = m_finding.signal.lineMillihertz;
        Item<win::ComboBox>(IDC_VIDEO_TYPE).Select(static_cast<int>(m_finding.signal.standard));
        Item<win::ComboBox>(IDC_LINE_FREQUENCY).Select(TriggerOptions::kCustomHorzFreq);
        LimitLineToStandard();
        ShowLineFrequency();
        break;
    case VideoFinding::Outcome::NoSignal:
        ShowMessage("No video signal!", kProgramName, MB_ICONWARNING);
        break;
    case VideoFinding::Outcome::Error:
        ShowMessage("Identify Error! (Check video signal and try again.)", kProgramName, MB_ICONWARNING);
        break;
    }
}

void Video::SetBusy(bool busy)
{
    for (const int id : {IDC_IDENTIFY, IDOK, IDCANCEL})
        Item(id).Enable(!busy);
    Enable(!busy);
    if (busy)
    {
        m_blinkPhase = 0;
        StartTimer(TIMER_IDENTIFY_BLINK, kBlinkPeriodMs);
        return;
    }
    StopTimer(TIMER_IDENTIFY_BLINK);
    m_frequency.SetTextColour(kBlack);
    Item(IDOK).Focus();
}

// The frequency pulses red while the identification runs.
void Video::OnTimer(UINT_PTR id)
{
    constexpr int kFullRed = 256;
    constexpr int kPhaseStep = 16;
    if (id != TIMER_IDENTIFY_BLINK)
        return;
    m_blinkPhase = (m_blinkPhase + kPhaseStep) % (2 * kFullRed - 1);
    m_frequency.SetTextColour(Rgb(std::abs(m_blinkPhase - kFullRed) % kFullRed, 0, 0));
}

} // namespace kiv
