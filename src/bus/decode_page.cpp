#include "bus/decode_page.h"

#include "base/text.h"
#include "bus/bus_dialog_ids.h"
#include "bus/bus_fields.h"
#include "bus/decode.h"
#include "instrument/instrument.h"

namespace kiv
{
namespace
{

constexpr std::array kBusNames = {"Disable",      "ARINC429", "CAN", "DP-Aux", "I2C",    "LIN",
                                  "MIL-STD-1553", "ProfiBus", "SPI", "UART",   "USB 1.1"};
constexpr int kPageInsetPixels = 4;

DecodeBusSettings& BlockOf(Instrument& instrument, Bus bus)
{
    DecodeState& decode = instrument.decode;
    return decode.Decode.at(static_cast<std::size_t>(decode.m_iDecodeSlot == 1 ? 1 : 0))[bus];
}

} // namespace

DecodePage::DecodePage(int templateId, Bus bus, Decode& decode, std::span<const int> libraryControls)
    : Dialog(templateId), m_decode(decode), m_bus(bus), m_block(BlockOf(decode.TheInstrument(), bus)),
      m_libraryControls(libraryControls)
{
}

Instrument& DecodePage::TheInstrument() const
{
    return m_decode.TheInstrument();
}

bool DecodePage::LibraryMissing() const
{
    return m_decode.LibraryMissing();
}

void DecodePage::MarkBlock() const
{
    m_block.formatMark = DecodeBusSettings::kFormatMark;
    m_block.bus = m_bus;
}

bool DecodePage::SameAsTriggerTicked() const
{
    return Item<win::Button>(IDC_SAME_AS_TRIGGER).IsChecked();
}

void DecodePage::StopFollowing()
{
    m_block.sameAsTrigger = 0;
    Item<win::Button>(IDC_SAME_AS_TRIGGER).Check(false);
}

void DecodePage::FollowOnlyWhileTriggerIs(TriggerType type)
{
    if (TheInstrument().KvTrig.type != type)
        m_block.sameAsTrigger = 0;
    Item<win::Button>(IDC_SAME_AS_TRIGGER).Check(m_block.sameAsTrigger != 0);
}

void DecodePage::EnableControls()
{
    const bool present = !LibraryMissing();
    EnableItems(*this, m_libraryControls, present);
    EnableOwn(present);
    // Some systems leave a control that was greyed while shown undrawn until the page is painted again.
    RedrawWindow(*this, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void DecodePage::OnInitDialog()
{
    const Rect area = Parent().Item<win::TabControl>(IDC_DECODE_TABS).PageArea();
    MoveTo({area.left + kPageInsetPixels, area.top + kPageInsetPixels});
    Item<win::ComboBox>(IDC_SELECT_DECODE).Fill(kBusNames);
    SelectIndex(Item<win::ComboBox>(IDC_SELECT_DECODE), static_cast<int>(m_bus));
    Item<win::Edit>(IDC_LABEL_NAME).LimitLength(static_cast<int>(m_block.label.size()) - 1);
    OnCreated();
}

bool DecodePage::OnCommand(int id, int notification)
{
    if (id == IDC_SELECT_DECODE && notification == CBN_SELCHANGE)
    {
        const int chosen = Item<win::ComboBox>(IDC_SELECT_DECODE).Selection();
        SelectIndex(Item<win::ComboBox>(IDC_SELECT_DECODE), static_cast<int>(m_bus));
        if (chosen >= 0)
            m_decode.ChooseBus(static_cast<Bus>(chosen));
        return true;
    }
    if (notification == BN_CLICKED && OnSharedButton(id))
        return true;
    return OnPageCommand(id, notification);
}

bool DecodePage::OnSharedButton(int id)
{
    switch (id)
    {
    case IDC_SAME_AS_TRIGGER:
        OnSameAsTrigger();
        return true;
    case IDC_COPY_TO_TRIGGER:
        OnCopyToTrigger();
        return true;
    case IDC_PAGE_DEFAULT:
        OnDefault();
        return true;
    default:
        return false;
    }
}

bool DecodePage::OnScroll(win::WindowRef control, int /*request*/)
{
    OnSliderMoved(control);
    return true;
}

win::Reply DecodePage::OnMessage(const win::Message& message)
{
    // Only a ShowWindow of the page itself, not one of the dialog around it.
    if (message.id == WM_SHOWWINDOW && message.lParam == 0)
    {
        const auto label = Item(IDC_LABEL_NAME);
        if (message.wParam != 0)
        {
            if (label)
                label.SetText(m_block.Label());
            OnShown();
        }
        else
        {
            if (label)
                m_block.SetLabel(TruncateUtf8(label.Text(), m_block.label.size() - 1));
            OnHidden();
        }
    }
    return Dialog::OnMessage(message);
}

DecodeDisable::DecodeDisable(Decode& decode) : DecodePage(IDD_DECODE_DISABLE, Bus::None, decode) {}

void DecodeDisable::OnShown()
{
    Item(IDC_SELECT_DECODE).Enable(TheInstrument().decode.m_iDecodeSlot == 0);
}

} // namespace kiv
