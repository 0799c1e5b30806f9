// The USB 1.1 trigger: a packet that matches a pattern, a packet with errors, or one whose CRC is given; and the
// speed. Its controls write the sub-record as they change; OK marks it as set up.
#pragma once

#include "bus/bus_trigger_dialog.h"

namespace kiv
{

class TrUsb final : public BusTriggerDialog
{
public:
    explicit TrUsb(const BusDialogContext& context);

private:
    void FillLists() override;
    void LoadSettings() override;
    std::uint8_t* SetUpMark() const override;
    void Default() override;
    bool OnDialogCommand(int id, int notification) override;
    bool OnScroll(win::WindowRef control, int request) override;

    bool IsRange() const;
    void StoreAddress();
    void OnDataEdit();
    void OnErrorBits();
    void OnCrcMatch();
    void OnTriggerMode();
    void UpdateOffsetLabels() const;
    void UpdateControls() const;

    bool m_loading = true;
};

} // namespace kiv
