// The Decode dialog: which bus the slot decodes, with one page per bus for its settings. Cancel puts back the
// trigger, its levels and both slots as they were when the dialog opened.
#pragma once

#include "bus/bus_dialog_host.h"
#include "bus/core/bus_dialog_rules.h"
#include "bus/decode_page.h"

#include <array>
#include <memory>

namespace kiv
{

class Decode final : public win::Dialog
{
public:
    explicit Decode(const BusDialogContext& context);
    ~Decode() override;

    Instrument& TheInstrument() const { return m_context.instrument; }
    bool LibraryMissing() const { return m_libraryMissing; }
    /// A page's bus list chose a bus; it takes effect once the page's handler has returned.
    void ChooseBus(Bus bus);

private:
    void OnInitDialog() override;
    bool OnCommand(int id, int notification) override;
    win::Reply OnNotify(NMHDR& notification) override;
    win::Reply OnMessage(const win::Message& message) override;
    void OnTimer(UINT_PTR id) override;
    bool OnClose() override;
    void OnOK() override;
    void OnCancel() override;

    Bus CurrentBus() const;
    bool IsMissing(Bus bus) const;
    void CreatePages();
    void ShowCurrentPage();
    void OnBusChosen(Bus bus);
    DecodePage* VisiblePage() const;
    bool FocusIsOnAPageThatEndsTheDialog() const;
    void RestartBlink(int periodMs);
    void Finish(bool accepted);

    BusDialogContext m_context;
    DecodeSnapshot m_saved;
    bool m_libraryMissing = false;
    bool m_blinkShown = false;
    std::array<std::unique_ptr<DecodePage>, kBusCount + 1> m_pages;
};

} // namespace kiv
