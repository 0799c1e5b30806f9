#include "bus/tr_i2c.h"

#include "bus/bus_dialog_ids.h"
#include "bus/bus_fields.h"
#include "bus/core/bus_texts.h"
#include "bus/core/i2c_rules.h"

namespace kiv
{
namespace
{

constexpr int kDataBits = 8;
constexpr std::array kConditionNames = {"Start",   "Re-Start", "Stop",          "Missing ACK",
                                        "Address", "Data",     "Address + Data"};
constexpr std::array kAckNames = {"Don't Care ACK", "ACK", "NACK"};
constexpr std::array kWidthIds = {IDC_I2C_7_BITS, IDC_I2C_8_BITS, IDC_I2C_10_BITS};
constexpr RadioGroup kWidth{kWidthIds};
// In the order of I2cDirection.
constexpr std::array kDirectionIds = {IDC_TR_I2C_READ_WRITE, IDC_TR_I2C_READ, IDC_TR_I2C_WRITE};
constexpr RadioGroup kDirection{kDirectionIds};
constexpr std::array kOffsetIds = {IDC_TR_I2C_ANY_OFFSET, IDC_TR_I2C_FIXED_OFFSET};
constexpr RadioGroup kOffset{kOffsetIds};

constexpr std::array kAddressControls = {IDC_TR_I2C_ADDRESS_GROUP,  IDC_I2C_7_BITS,     IDC_I2C_8_BITS,
                                         IDC_I2C_10_BITS,           IDC_TR_I2C_ADDRESS, IDC_TR_I2C_ADDRESS_ACK,
                                         IDC_TR_I2C_ADDRESS_CAPTION};

int DataId(int first, int byte)
{
    return first + byte;
}

} // namespace

TrI2C::TrI2C(const BusDialogContext& context)
    : BusTriggerDialog(IDD_TR_I2C, Bus::I2c, context, {IDC_TRIGGER_DEFAULT, IDC_DECODE_SETUP})
{
}

void TrI2C::FillLists()
{
    Item<win::ComboBox>(IDC_TR_I2C_CONDITION).Fill(kConditionNames);
    Item<win::ComboBox>(IDC_TR_I2C_ADDRESS_ACK).Fill(kAckNames);
    for (int byte = 0; byte < I2cTrigger::kDataBytes; ++byte)
        Item<win::ComboBox>(DataId(IDC_TR_I2C_FIRST_DATA_ACK, byte)).Fill(kAckNames);
    Item<win::Edit>(IDC_TR_I2C_OFFSET).LimitLength(3);
}

void TrI2C::LoadSettings()
{
    I2cTrigger& i2c = Trigger().i2c;
    RepairI2cDirection(i2c);
    SelectIndex(Item<win::ComboBox>(IDC_TR_I2C_ADDRESS_ACK), static_cast<int>(i2c.addressAck.Get()));
    SelectIndex(Item<win::ComboBox>(IDC_TR_I2C_CONDITION), static_cast<int>(I2cTriggerOnOf(i2c)));
    kWidth.Check(*this, static_cast<int>(i2c.addressWidth.Get()));
    kDirection.Check(*this, static_cast<int>(i2c.direction.Get()));
    const int bits = I2cAddressBits(i2c.addressWidth);
    Item(IDC_TR_I2C_ADDRESS).SetText(FormatValueMask({i2c.addressValue, i2c.addressMask, i2c.addressForm}, bits));
    const std::int32_t position = i2c.dataPosition;
    kOffset.Check(*this, position > 0 ? 1 : 0);
    Item(IDC_TR_I2C_OFFSET).SetText(std::to_string(position > 0 ? position - 1 : 0));
    for (int byte = 0; byte < I2cTrigger::kDataBytes; ++byte)
    {
        const auto i = static_cast<std::size_t>(byte);
        Item(DataId(IDC_TR_I2C_FIRST_DATA, byte))
            .SetText(FormatValueMask({i2c.dataValue[i], i2c.dataMask[i], i2c.dataForm[i]}, kDataBits));
        SelectIndex(Item<win::ComboBox>(DataId(IDC_TR_I2C_FIRST_DATA_ACK, byte)),
                    static_cast<int>(i2c.dataAck[i].Get()));
    }
    UpdateControls();
}

void TrI2C::StoreSettings()
{
    I2cTrigger& i2c = Trigger().i2c;
    const auto selection = [this](int id) { return std::max(Item<win::ComboBox>(id).Selection(), 0); };
    SetI2cTriggerOn(i2c, static_cast<I2cTriggerOn>(selection(IDC_TR_I2C_CONDITION)));
    i2c.addressAck = static_cast<I2cAck>(selection(IDC_TR_I2C_ADDRESS_ACK));
    i2c.addressWidth = static_cast<I2cAddressWidth>(std::max(kWidth.Checked(*this), 0));
    i2c.direction = static_cast<I2cDirection>(std::max(kDirection.Checked(*this), 0));
    const TypedValue address = ParseValueMask(Item(IDC_TR_I2C_ADDRESS).Text(), I2cAddressBits(i2c.addressWidth));
    i2c.addressValue = address.value;
    i2c.addressMask = address.mask;
    i2c.addressForm = address.form;
    i2c.dataPosition = kOffset.Checked(*this) == 1 ? I2cDataPosition(Item(IDC_TR_I2C_OFFSET).Text()) : 0;
    for (int byte = 0; byte < I2cTrigger::kDataBytes; ++byte)
    {
        const auto i = static_cast<std::size_t>(byte);
        const TypedValue data = ParseValueMask(Item(DataId(IDC_TR_I2C_FIRST_DATA, byte)).Text(), kDataBits);
        i2c.dataValue[i] = data.value;
        i2c.dataMask[i] = data.mask;
        i2c.dataForm[i] = data.form;
        i2c.dataAck[i] = static_cast<I2cAck>(selection(DataId(IDC_TR_I2C_FIRST_DATA_ACK, byte)));
    }
}

void TrI2C::Default()
{
    SelectIndex(Item<win::ComboBox>(IDC_TR_I2C_CONDITION), 0);
    kWidth.Check(*this, 0);
    SelectIndex(Item<win::ComboBox>(IDC_TR_I2C_ADDRESS_ACK), 0);
    kDirection.Check(*this, static_cast<int>(I2cDirection::ReadOrWrite));
    Item(IDC_TR_I2C_ADDRESS).SetText("XXh");
    kOffset.Check(*this, 0);
    Item(IDC_TR_I2C_OFFSET).SetText("0");
    for (int byte = 0; byte < I2cTrigger::kDataBytes; ++byte)
    {
        Item(DataId(IDC_TR_I2C_FIRST_DATA, byte)).SetText("XXh");
        SelectIndex(Item<win::ComboBox>(DataId(IDC_TR_I2C_FIRST_DATA_ACK, byte)), 0);
    }
    UpdateControls();
}

bool TrI2C::OnDialogCommand(int id, int notification)
{
    if (id == IDC_TR_I2C_CONDITION && notification == CBN_SELCHANGE)
    {
        UpdateControls();
        return true;
    }
    if (notification != BN_CLICKED)
        return false;
    if (kDirection.OnClicked(*this, id))
        return true;
    if (!kWidth.OnClicked(*this, id) && !kOffset.OnClicked(*this, id))
        return false;
    UpdateControls();
    return true;
}

// A 10-bit address is read or written, never both at once, and an 8-bit address carries its direction in it.
void TrI2C::UpdateControls() const
{
    const auto on = static_cast<I2cTriggerOn>(Item<win::ComboBox>(IDC_TR_I2C_CONDITION).Selection());
    const bool address = MatchesAddress(on);
    const bool data = MatchesData(on);
    const int width = kWidth.Checked(*this);
    EnableItems(*this, kAddressControls, address);
    Item(IDC_TR_I2C_WRITE).Enable(address && (width == 0 || width == 2));
    Item(IDC_TR_I2C_READ).Enable(address && (width == 0 || width == 2));
    Item(IDC_TR_I2C_READ_WRITE).Enable(address && width == 0);
    Item(IDC_TR_I2C_DATA_GROUP).Enable(data);
    EnableItems(*this, kOffsetIds, data);
    Item(IDC_TR_I2C_OFFSET).Enable(data && kOffset.Checked(*this) == 1);
    for (int byte = 0; byte < I2cTrigger::kDataBytes; ++byte)
    {
        Item(DataId(IDC_TR_I2C_FIRST_DATA, byte)).Enable(data);
        Item(DataId(IDC_TR_I2C_FIRST_DATA_ACK, byte)).Enable(data);
        Item(DataId(IDC_TR_I2C_FIRST_DATA_CAPTION, byte)).Enable(data);
    }
}

} // namespace kiv
