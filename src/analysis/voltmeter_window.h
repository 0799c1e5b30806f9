// The digital voltmeter's window: four seven-segment readings of one channel, in that channel's colour.
#pragma once

#include "analysis/core/voltmeter/seven_segments.h"
#include "analysis/core/voltmeter/voltmeter.h"
#include "hwapi/channels.h"
#include "widgets/bitmap_resource.h"
#include "win/dialog.h"

namespace kiv
{

class Shell;

// The second parameter of UM_DVM_UPDATE.
inline constexpr std::intptr_t kDvmAnswer = 0;
inline constexpr std::intptr_t kDvmRequest = 1;

/// Modeless. While it is shown and running it posts UM_DVM_UPDATE requests; closing only hides it.
class DvmDlg final : public win::Dialog
{
public:
    DvmDlg(Shell& shell, int channelCount, const PerChannel<Colour>& colours);

    /// The unit's answer to a request.
    void UpdateReadings(int channel, const DvmReadings& readings, const AcqParamBlock& block,
                        const PerChannel<Colour>& colours);

private:
    void OnInitDialog() override;
    win::Reply OnMessage(const win::Message& message) override;
    bool OnCommand(int id, int notification) override;
    void OnTimer(UINT_PTR id) override;
    bool OnPaint() override;
    bool OnDrawItem(const DRAWITEMSTRUCT& item) override;
    void OnOK() override {}

    void FitToDigits();
    void SetRunning(bool running);
    void OnSizeBox(int id);
    void ShowValues() const;
    void DrawValue(win::Dc dc, Point topLeft, const std::string& digits, const SevenSegments& shapes) const;
    [[nodiscard]] Colour CurrentColour() const { return m_colours[m_voltmeter.Channel()]; }

    Shell& m_shell;
    int m_channelCount;
    PerChannel<Colour> m_colours;
    Voltmeter m_voltmeter;
    bool m_running = false;
    SevenSegments m_bigDigits;
    SevenSegments m_smallDigits;
    win::Brush m_background = win::MakeBrush(kBlack);
    CGdiPlusBitmapResource m_sizePicture;
};

} // namespace kiv
