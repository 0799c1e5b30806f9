// The SPI trigger: start of a frame or data, the frame guard time, the latch edge, the word size and bit order, and
// sixteen words or a string at a word position. Its controls write the sub-record as they change.
#pragma once

#include "bus/bus_trigger_dialog.h"

namespace kiv
{

class TrSpi final : public BusTriggerDialog
{
public:
    explicit TrSpi(const BusDialogContext& context);

private:
    void FillLists() override;
    void LoadSettings() override;
    void Default() override;
    bool OnDialogCommand(int id, int notification) override;
    bool OnScroll(win::WindowRef control, int request) override;
    bool OnDrawItem(const DRAWITEMSTRUCT& item) override;

    bool IsAscii() const;
    int WordBits() const;
    void ShowWords();
    void StoreWords();
    void StoreGuard(bool nextUnit);
    void ChangeFormat(SpiDataFormat format);
    void WriteLabels();
    void EnableByCondition() const;
    void LayoutDataFormat() const;
    void LayoutBelowWords(int bottom) const;

    /// While the dialog writes the word edits itself.
    bool m_busy = false;
    int m_guardUnit = 0;
    int m_gap = 0; ///< between the rows, the picture, the buttons and the bottom
};

} // namespace kiv
