#include "bus/decode.h"

#include "bus/bus_dialog_ids.h"
#include "bus/decode_arinc429.h"
#include "bus/decode_can.h"
#include "bus/decode_dp_aux.h"
#include "bus/decode_i2c.h"
#include "bus/decode_lin.h"
#include "bus/decode_mil_std1553.h"
#include "bus/decode_profibus.h"
#include "bus/decode_spi.h"
#include "bus/decode_uart.h"
#include "bus/decode_usb11.h"
#include "instrument/instrument.h"

namespace kiv
{
namespace
{

constexpr UINT UM_BUS_CHOSEN = WM_APP;
constexpr UINT_PTR TIMER_MISSING_BLINK = 100;
constexpr int kFirstBlinkMs = 100;
constexpr int kBlinkPeriodMs = 1200;
constexpr COLORREF kMissingColour = RGB(255, 0, 0);

template <class Page>
std::unique_ptr<DecodePage> MakePage(Decode& decode)
{
    return std::make_unique<Page>(decode);
}

// In the order of the bus index.
constexpr std::array<std::unique_ptr<DecodePage> (*)(Decode&), kBusCount + 1> kPageMakers = {
    MakePage<DecodeDisable>, MakePage<DecodeArinc429>, MakePage<DecodeCan>,        MakePage<DecodeDpAux>,
    MakePage<DecodeI2C>,     MakePage<DecodeLin>,      MakePage<DecodeMilStd1553>, MakePage<DecodeProfiBus>,
    MakePage<DecodeSPI>,     MakePage<DecodeUart>,     MakePage<DecodeUSB11>};

} // namespace

Decode::Decode(const BusDialogContext& context) : Dialog(IDD_DECODE), m_context(context) {}

Decode::~Decode() = default;

void Decode::ChooseBus(Bus bus)
{
    Post(UM_BUS_CHOSEN, static_cast<int>(bus));
}

Bus Decode::CurrentBus() const
{
    const DecodeState& decode = TheInstrument().decode;
    return decode.iCurDecode.at(decode.m_iDecodeSlot == 1 ? 1 : 0);
}

bool Decode::IsMissing(Bus bus) const
{
    return bus != Bus::None && !m_context.host.IsLibraryLoaded(bus);
}

void Decode::OnInitDialog()
{
    m_saved = DecodeSnapshot::Take(TheInstrument());
    const auto tabs = Item<win::TabControl>(IDC_DECODE_TABS);
    tabs.Add("Decode");
    tabs.Select(TheInstrument().decode.m_iDecodeSlot);
    m_libraryMissing = IsMissing(CurrentBus());
    CreatePages();
    Item<win::Button>(IDC_SHOW_REPORT).Check(m_context.host.IsReportWindowShown());
    RestartBlink(kFirstBlinkMs);
}

void Decode::CreatePages()
{
    for (std::size_t bus = 0; bus < m_pages.size(); ++bus)
        m_pages[bus] = kPageMakers[bus](*this);
    const auto tabs = Item(IDC_DECODE_TABS);
    for (const auto& page : m_pages)
    {
        if (!page)
            continue;
        page->Create(*this);
        // Over the tab control in drawing, after it in the tab order.
        SetWindowPos(*page, tabs, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        page->EnableControls();
    }
    ShowCurrentPage();
}

void Decode::ShowCurrentPage()
{
    const Bus current = CurrentBus();
    const auto shows = [this, current](const DecodePage& page) {
        const bool hasPage = IsDecodable(current) && m_pages[static_cast<std::size_t>(current)];
        return page.OwnBus() == (hasPage ? current : Bus::None);
    };
    // Hidden first, so that a page stores its controls before the next one loads them.
    for (const auto& page : m_pages)
    {
        if (page && !shows(*page) && page->IsVisible())
            page->Show(false);
    }
    for (const auto& page : m_pages)
    {
        if (page && shows(*page) && !page->IsVisible())
            page->Show(true);
    }
}

void Decode::OnBusChosen(Bus bus)
{
    if (static_cast<int>(bus) < 0 || static_cast<int>(bus) > kBusCount)
        return;
    DecodeState& decode = TheInstrument().decode;
    m_libraryMissing = IsMissing(bus);
    decode.iCurDecode.at(decode.m_iDecodeSlot == 1 ? 1 : 0) = bus;
    ShowCurrentPage();
    for (const auto& page : m_pages)
    {
        if (page)
            page->EnableControls();
    }
    RestartBlink(kFirstBlinkMs);
}

DecodePage* Decode::VisiblePage() const
{
    for (const auto& page : m_pages)
    {
        if (page && page->IsVisible())
            return page.get();
    }
    return nullptr;
}

bool Decode::FocusIsOnAPageThatEndsTheDialog() const
{
    const DecodePage* page = VisiblePage();
    return page && page->EndsDialogOnKeys() && IsChild(*page, GetFocus());
}

void Decode::RestartBlink(int periodMs)
{
    StartTimer(TIMER_MISSING_BLINK, periodMs);
}

void Decode::OnTimer(UINT_PTR id)
{
    if (id != TIMER_MISSING_BLINK)
        return;
    m_blinkShown = m_libraryMissing && !m_blinkShown;
    Item(IDC_LIBRARY_MISSING).Show(m_blinkShown);
    RestartBlink(kBlinkPeriodMs);
}

bool Decode::OnCommand(int id, int notification)
{
    if (notification != BN_CLICKED)
        return false;
    if (id == IDC_DECODE_OK)
        Finish(true);
    else if (id == IDC_DECODE_CANCEL)
        Finish(false);
    else
        return false;
    return true;
}

win::Reply Decode::OnNotify(NMHDR& notification)
{
    if (notification.idFrom == IDC_DECODE_TABS && notification.code == TCN_SELCHANGE)
        ShowCurrentPage();
    return {};
}

win::Reply Decode::OnMessage(const win::Message& message)
{
    if (message.id == UM_BUS_CHOSEN)
    {
        OnBusChosen(static_cast<Bus>(message.wParam));
        return 0;
    }
    if (message.id == WM_CTLCOLORSTATIC &&
        win::WindowRef(reinterpret_cast<HWND>(message.lParam)).Id() == IDC_LIBRARY_MISSING)
    {
        const auto dc = reinterpret_cast<HDC>(message.wParam);
        SetTextColor(dc, kMissingColour);
        SetBkMode(dc, TRANSPARENT);
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    }
    return Dialog::OnMessage(message);
}

// Enter and Escape end the dialog only from the pages that say so.
void Decode::OnOK()
{
    if (FocusIsOnAPageThatEndsTheDialog())
        Finish(true);
}

void Decode::OnCancel()
{
    if (FocusIsOnAPageThatEndsTheDialog())
        Finish(false);
}

bool Decode::OnClose()
{
    Finish(false);
    return true;
}

void Decode::Finish(bool accepted)
{
    StopTimer(TIMER_MISSING_BLINK);
    if (DecodePage* page = VisiblePage())
        page->Show(false);
    for (auto& page : m_pages)
        page.reset();
    if (accepted)
        TheInstrument().decode.m_fDecodeOn = Item<win::Button>(IDC_SHOW_REPORT).IsChecked();
    else
        m_saved.Restore(TheInstrument());
    EndDialog(accepted ? IDOK : IDCANCEL);
}

} // namespace kiv
