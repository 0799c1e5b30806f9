#include "bus/bus_trigger_dialog.h"

#include "bus/decode.h"
#include "bus/tr_arinc.h"
#include "bus/tr_can.h"
#include "bus/tr_i2c.h"
#include "bus/tr_lin.h"
#include "bus/tr_mil.h"
#include "bus/tr_profi.h"
#include "bus/tr_spi.h"
#include "bus/tr_uart.h"
#include "bus/tr_usb.h"
#include "instrument/instrument.h"

namespace kiv
{

BusTriggerDialog::BusTriggerDialog(int templateId, Bus bus, const BusDialogContext& context, Buttons buttons)
    : Dialog(templateId), m_context(context), m_bus(bus), m_buttons(buttons)
{
}

TriggerRecord& BusTriggerDialog::Trigger() const
{
    return m_context.instrument.KvTrig;
}

void BusTriggerDialog::OnInitDialog()
{
    m_saved = TriggerSnapshot::Take(TheInstrument());
    FillLists();
    LoadSettings();
}

bool BusTriggerDialog::OnCommand(int id, int notification)
{
    if (id == m_buttons.defaults && notification == BN_CLICKED)
        Default();
    else if (id == m_buttons.decodeSetup && notification == BN_CLICKED)
        OnDecodeSetup();
    else
        return OnDialogCommand(id, notification);
    return true;
}

bool BusTriggerDialog::OpensWithDefaults()
{
    const bool first = !std::exchange(m_loaded, true);
    const std::uint8_t* mark = SetUpMark();
    return first && mark != nullptr && *mark == 0;
}

void BusTriggerDialog::OnOK()
{
    StoreSettings();
    if (std::uint8_t* mark = SetUpMark())
        *mark = 1;
    EndDialog(IDOK);
}

void BusTriggerDialog::OnCancel()
{
    m_saved.Restore(TheInstrument());
    EndDialog(IDCANCEL);
}

// The Decode dialog may copy its settings into the trigger, so the controls are loaded again afterwards.
void BusTriggerDialog::OnDecodeSetup()
{
    StoreSettings();
    ChooseDecodeSlot(TheInstrument().decode, m_bus, DecodeFollowsTrigger());
    Show(false);
    Decode(m_context).DoModal(*this);
    Show(true);
    LoadSettings();
}

bool RunBusTriggerDialog(const BusDialogContext& context, win::WindowRef owner)
{
    const auto run = [owner](win::Dialog&& dialog) { return dialog.DoModal(owner) == IDOK; };
    switch (context.instrument.KvTrig.type)
    {
    case TriggerType::I2c:
        return run(TrI2C(context));
    case TriggerType::Arinc429:
        return run(TrArinc(context));
    case TriggerType::Can:
        return run(TrCan(context));
    case TriggerType::Lin:
        return run(TrLin(context));
    case TriggerType::MilStd1553:
        return run(TrMil(context));
    case TriggerType::Profibus:
        return run(TrProfi(context));
    case TriggerType::Spi:
        return run(TrSpi(context));
    case TriggerType::Uart:
        return run(TrUart(context));
    case TriggerType::Usb:
        return run(TrUsb(context));
    default:
        return false;
    }
}

} // namespace kiv
