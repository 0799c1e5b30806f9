#include "bus/tr_usb.h"

#include "base/format.h"
#include "base/parse.h"
#include "base/text.h"
#include "bus/bus_dialog_ids.h"
#include "bus/bus_fields.h"
#include "bus/core/bus_texts.h"

namespace kiv
{
namespace
{

constexpr int kAddressBits = 8;
constexpr int kFrameBits = 11;
constexpr int kEndpointBits = 4;
constexpr int kLastOffset = 255;
constexpr std::array kSpeedNames = {"Full Speed", "Low Speed", "Auto"};
constexpr std::array kPidNames = {"Any", "SOF", "SETUP", "IN", "OUT", "DATA0", "DATA1", "ACK", "NAK", "STALL", "PRE"};
constexpr std::array kComparisonNames = {"=", "!=", "<=", ">=", "In Range", "Not In Range"};
constexpr std::array kModeIds = {IDC_TR_USB_ON_DATA, IDC_TR_USB_ON_ERROR, IDC_TR_USB_ON_CRC};
constexpr RadioGroup kMode{kModeIds};

struct Row
{
    const char* before;
    const char* between;
};
constexpr std::array<Row, 6> kRows = {
    {{"A = ", ""}, {"A != ", ""}, {"A <= ", ""}, {"A >= ", ""}, {"", " < A <"}, {"A < ", "Or A > "}}};

struct Box
{
    int id;
    std::int32_t bit;
};
constexpr std::array<Box, 5> kErrorBoxes = {{{IDC_TR_USB_PID_ERROR, UsbTrigger::kPidError},
                                             {IDC_TR_USB_CRC5_ERROR, UsbTrigger::kCrc5Error},
                                             {IDC_TR_USB_CRC16_ERROR, UsbTrigger::kCrc16Error},
                                             {IDC_TR_USB_EOP_ERROR, UsbTrigger::kEopError},
                                             {IDC_TR_USB_STUFFING_ERROR, UsbTrigger::kBitStuffingError}}};
constexpr std::array<Box, 2> kCrcBoxes = {
    {{IDC_TR_USB_CRC5, UsbTrigger::kMatchCrc5}, {IDC_TR_USB_CRC16, UsbTrigger::kMatchCrc16}}};
constexpr std::array kDataControls = {IDC_TR_USB_PID_CAPTION,
                                      IDC_TR_USB_PID,
                                      IDC_TR_USB_FRAME_CAPTION,
                                      IDC_TR_USB_FRAME,
                                      IDC_TR_USB_ADDRESS_CAPTION,
                                      IDC_TR_USB_COMPARISON,
                                      IDC_TR_USB_ADDRESS,
                                      IDC_TR_USB_UPPER,
                                      IDC_TR_USB_BEFORE,
                                      IDC_TR_USB_BETWEEN,
                                      IDC_TR_USB_ENDPOINT_CAPTION,
                                      IDC_TR_USB_ENDPOINT,
                                      IDC_TR_USB_DATA_CAPTION,
                                      IDC_TR_USB_ANY_OFFSET,
                                      IDC_TR_USB_OFFSET};

/// Hexadecimal with a final "h", else decimal.
std::int64_t CrcOf(std::string_view text)
{
    text = Trim(text);
    if (!text.empty() && (text.back() == 'h' || text.back() == 'H'))
        return LeadingInt64(text.substr(0, text.size() - 1), 16);
    return LeadingInt64(text);
}

} // namespace

TrUsb::TrUsb(const BusDialogContext& context)
    : BusTriggerDialog(IDD_TR_USB, Bus::Usb, context, {IDC_TRIGGER_DEFAULT, IDC_DECODE_SETUP})
{
}

void TrUsb::FillLists()
{
    m_loading = true;
    Item<win::ComboBox>(IDC_TR_USB_SPEED).Fill(kSpeedNames);
    Item<win::ComboBox>(IDC_TR_USB_PID).Fill(kPidNames);
    Item<win::ComboBox>(IDC_TR_USB_COMPARISON).Fill(kComparisonNames);
    Item<win::Slider>(IDC_TR_USB_OFFSET).SetRange(0, kLastOffset);
}

bool TrUsb::IsRange() const
{
    const UsbComparison comparison = Trigger().usb.addressComparison;
    return comparison == UsbComparison::InRange || comparison == UsbComparison::NotInRange;
}

void TrUsb::LoadSettings()
{
    if (OpensWithDefaults())
    {
        Default();
        return;
    }
    UsbTrigger& usb = Trigger().usb;
    m_loading = true;
    const std::int32_t condition = usb.condition;
    kMode.Check(*this, (condition & UsbTrigger::kAllErrors) != 0      ? 1
                       : (condition & UsbTrigger::kAllCrcChecks) != 0 ? 2
                                                                      : 0);
    const auto speed = static_cast<int>(usb.speed);
    SelectIndex(Item<win::ComboBox>(IDC_TR_USB_SPEED), speed <= 2 ? speed : 2);
    if (usb.addressComparison < UsbComparison::Equal || usb.addressComparison > UsbComparison::NotInRange)
        usb.addressComparison = UsbComparison::Equal;
    SelectIndex(Item<win::ComboBox>(IDC_TR_USB_COMPARISON), static_cast<int>(usb.addressComparison.Get()));
    // A bound alone is the mask for "<=" and the value for ">=".
    ComparedFieldTexts address = TextsOfComparedField({usb.addressValue, usb.addressMask}, IsRange(), kAddressBits);
    if (usb.addressComparison == UsbComparison::AtMost)
        address.first = HexByteText(usb.addressMask);
    else if (usb.addressComparison == UsbComparison::AtLeast)
        address.first = HexByteText(usb.addressValue);
    Item(IDC_TR_USB_ADDRESS).SetText(address.first);
    Item(IDC_TR_USB_UPPER).SetText(address.upper);
    Item(IDC_TR_USB_FRAME).SetText(PatternText({usb.frameValue.Get(), usb.frameMask.Get()}, kFrameBits));
    const auto pid = static_cast<int>(usb.pid.Get());
    SelectIndex(Item<win::ComboBox>(IDC_TR_USB_PID), pid >= 0 && pid < static_cast<int>(kPidNames.size()) ? pid : 0);
    Item(IDC_TR_USB_ENDPOINT).SetText(PatternText({usb.endpointValue, usb.endpointMask}, kEndpointBits));
    for (std::size_t i = 0; i < UsbTrigger::kDataBytes; ++i)
        Item(IDC_TR_USB_FIRST_DATA + static_cast<int>(i)).SetText(PatternText({usb.dataValue[i], usb.dataMask[i]}, 8));
    Item<win::Button>(IDC_TR_USB_ANY_OFFSET).Check(usb.fixedOffset == 0);
    const std::int32_t offset = usb.dataOffset;
    const auto slider = Item<win::Slider>(IDC_TR_USB_OFFSET);
    slider.SetPosition(kLastOffset);
    slider.SetPosition(offset >= 0 && offset <= kLastOffset ? offset : 0);
    for (const Box& box : kErrorBoxes)
        Item<win::Button>(box.id).Check((usb.errors & box.bit) != 0);
    for (const Box& box : kCrcBoxes)
        Item<win::Button>(box.id).Check((usb.crcChecks & box.bit) != 0);
    Item(IDC_TR_USB_CRC5_VALUE).SetText(Format("%02Xh", static_cast<int>(usb.crc5)));
    Item(IDC_TR_USB_CRC16_VALUE).SetText(Format("%04Xh", static_cast<int>(usb.crc16.Get())));
    UpdateOffsetLabels();
    UpdateControls();
    m_loading = false;
}

std::uint8_t* TrUsb::SetUpMark() const
{
    return &Trigger().usb.initialised;
}

// The all-ones sets of the defaults are kept to their own bits, so that each mode reopens as itself.
void TrUsb::Default()
{
    ShowDefaults([](TriggerRecord& trigger) {
        UsbTrigger& usb = trigger.usb;
        usb = UsbTrigger{};
        usb.condition = kTriggerOnData;
        usb.fixedOffset = 1;
        usb.errors = UsbTrigger::kAllErrors;
        usb.crcChecks = UsbTrigger::kAllCrcChecks;
    });
}

void TrUsb::StoreAddress()
{
    UsbTrigger& usb = Trigger().usb;
    const ValueMask address =
        ReadComparedField({Item(IDC_TR_USB_ADDRESS).Text(), Item(IDC_TR_USB_UPPER).Text()}, IsRange(), kAddressBits);
    const auto value = static_cast<std::uint8_t>(address.value);
    switch (usb.addressComparison)
    {
    case UsbComparison::AtMost:
        usb.addressValue = 0;
        usb.addressMask = value;
        break;
    case UsbComparison::AtLeast:
        usb.addressValue = value;
        usb.addressMask = 0;
        break;
    default:
        usb.addressValue = value;
        usb.addressMask = static_cast<std::uint8_t>(address.mask);
        break;
    }
}

void TrUsb::OnDataEdit()
{
    UsbTrigger& usb = Trigger().usb;
    std::int32_t length = 0;
    for (std::size_t i = 0; i < UsbTrigger::kDataBytes; ++i)
    {
        const ValueMask data = ReadPatternText(Item(IDC_TR_USB_FIRST_DATA + static_cast<int>(i)).Text(), 8);
        usb.dataValue[i] = static_cast<std::uint8_t>(data.value);
        usb.dataMask[i] = static_cast<std::uint8_t>(data.mask);
        if (data.mask != 0)
            length = static_cast<std::int32_t>(i) + 1;
    }
    usb.dataCount = length;
}

void TrUsb::OnErrorBits()
{
    UsbTrigger& usb = Trigger().usb;
    std::int32_t bits = 0;
    for (const Box& box : kErrorBoxes)
        bits |= Item<win::Button>(box.id).IsChecked() ? box.bit : 0;
    usb.errors = bits;
    if (kMode.Checked(*this) == 1)
        usb.condition = bits;
}

void TrUsb::OnCrcMatch()
{
    UsbTrigger& usb = Trigger().usb;
    std::int32_t bits = 0;
    for (const Box& box : kCrcBoxes)
        bits |= Item<win::Button>(box.id).IsChecked() ? box.bit : 0;
    usb.crcChecks = bits;
    if (kMode.Checked(*this) == 2)
        usb.condition = bits;
    usb.crc5 = static_cast<std::uint8_t>(CrcOf(Item(IDC_TR_USB_CRC5_VALUE).Text()));
    usb.crc16 = static_cast<std::uint16_t>(CrcOf(Item(IDC_TR_USB_CRC16_VALUE).Text()));
}

// The condition word holds the mode: 1 for data, else the error or CRC bits that are ticked.
void TrUsb::OnTriggerMode()
{
    UsbTrigger& usb = Trigger().usb;
    const int mode = kMode.Checked(*this);
    usb.condition = mode == 0   ? kTriggerOnData
                    : mode == 1 ? usb.errors & UsbTrigger::kAllErrors
                                : usb.crcChecks & UsbTrigger::kAllCrcChecks;
}

void TrUsb::UpdateOffsetLabels() const
{
    const int position = Item<win::Slider>(IDC_TR_USB_OFFSET).Position();
    const std::string plus = Item<win::Button>(IDC_TR_USB_ANY_OFFSET).IsChecked() ? "+" : "";
    for (int i = 0; i < UsbTrigger::kDataBytes; ++i)
        Item(IDC_TR_USB_FIRST_DATA_CAPTION + i).SetText(std::to_string(position + i) + plus);
}

void TrUsb::UpdateControls() const
{
    const int mode = kMode.Checked(*this);
    EnableItems(*this, kDataControls, mode == 0);
    for (int i = 0; i < UsbTrigger::kDataBytes; ++i)
    {
        Item(IDC_TR_USB_FIRST_DATA + i).Enable(mode == 0);
        Item(IDC_TR_USB_FIRST_DATA_CAPTION + i).Enable(mode == 0);
    }
    for (const Box& box : kErrorBoxes)
        Item(box.id).Enable(mode == 1);
    for (const Box& box : kCrcBoxes)
        Item(box.id).Enable(mode == 2);
    Item(IDC_TR_USB_CRC5_VALUE).Enable(mode == 2 && Item<win::Button>(IDC_TR_USB_CRC5).IsChecked());
    Item(IDC_TR_USB_CRC16_VALUE).Enable(mode == 2 && Item<win::Button>(IDC_TR_USB_CRC16).IsChecked());
    const auto entry = static_cast<std::size_t>(std::max(Item<win::ComboBox>(IDC_TR_USB_COMPARISON).Selection(), 0));
    Item(IDC_TR_USB_BEFORE).SetText(kRows.at(entry).before);
    Item(IDC_TR_USB_BETWEEN).SetText(kRows.at(entry).between);
    Item(IDC_TR_USB_UPPER).Show(IsRange());
    Item(IDC_TR_USB_BETWEEN).Show(IsRange());
}

bool TrUsb::OnDialogCommand(int id, int notification)
{
    if (m_loading)
        return false;
    UsbTrigger& usb = Trigger().usb;
    const auto selection = [this, id] { return std::max(Item<win::ComboBox>(id).Selection(), 0); };
    if (notification == CBN_SELCHANGE)
    {
        if (id == IDC_TR_USB_SPEED)
            usb.speed = static_cast<UsbTriggerSpeed>(selection());
        else if (id == IDC_TR_USB_PID)
            usb.pid = static_cast<UsbTriggerPid>(selection());
        else if (id == IDC_TR_USB_COMPARISON)
        {
            usb.addressComparison = static_cast<UsbComparison>(selection());
            StoreAddress();
        }
        else
            return false;
        UpdateControls();
        return true;
    }
    if (notification == EN_CHANGE)
    {
        if (id == IDC_TR_USB_FRAME)
        {
            const ValueMask frame = ReadPatternText(Item(id).Text(), kFrameBits);
            usb.frameValue = static_cast<std::uint16_t>(frame.value);
            usb.frameMask = static_cast<std::uint16_t>(frame.mask);
        }
        else if (id == IDC_TR_USB_ENDPOINT)
        {
            const ValueMask endpoint = ReadPatternText(Item(id).Text(), kEndpointBits);
            usb.endpointValue = static_cast<std::uint8_t>(endpoint.value);
            usb.endpointMask = static_cast<std::uint8_t>(endpoint.mask);
        }
        else if (id == IDC_TR_USB_ADDRESS || id == IDC_TR_USB_UPPER)
            StoreAddress();
        else if (id >= IDC_TR_USB_FIRST_DATA && id < IDC_TR_USB_FIRST_DATA + UsbTrigger::kDataBytes)
            OnDataEdit();
        else if (id == IDC_TR_USB_CRC5_VALUE || id == IDC_TR_USB_CRC16_VALUE)
            OnCrcMatch();
        else
            return false;
        return true;
    }
    if (notification != BN_CLICKED)
        return false;
    if (kMode.OnClicked(*this, id))
        OnTriggerMode();
    else if (std::ranges::find(kErrorBoxes, id, &Box::id) != kErrorBoxes.end())
        OnErrorBits();
    else if (std::ranges::find(kCrcBoxes, id, &Box::id) != kCrcBoxes.end())
        OnCrcMatch();
    else if (id == IDC_TR_USB_ANY_OFFSET)
    {
        usb.fixedOffset = Item<win::Button>(id).IsChecked() ? 0 : 1;
        UpdateOffsetLabels();
    }
    else
        return false;
    UpdateControls();
    return true;
}

bool TrUsb::OnScroll(win::WindowRef control, int /*request*/)
{
    if (control.Id() != IDC_TR_USB_OFFSET)
        return false;
    Trigger().usb.dataOffset = Item<win::Slider>(IDC_TR_USB_OFFSET).Position();
    UpdateOffsetLabels();
    return true;
}

} // namespace kiv
