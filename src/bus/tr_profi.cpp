#include "bus/tr_profi.h"

#include "base/format.h"
#include "bus/bus_dialog_ids.h"
#include "bus/bus_fields.h"
#include "bus/core/bus_texts.h"

namespace kiv
{
namespace
{

using Kind = ProfibusField::Kind;

constexpr std::array<std::int32_t, 10> kRates = {9600,   19200,   45450,   93750,   187500,
                                                 500000, 1500000, 3000000, 6000000, 12000000};
constexpr RateCombo kRate{IDC_TR_PROFI_RATE, kRates, RateCombo::Style::Plain};
constexpr std::array kPolarityNames = {"Idle Low", "Idle High"};
constexpr std::array kParityNames = {"Even", "Odd"};
constexpr std::array kOnIds = {IDC_TR_PROFI_ON_DATA, IDC_TR_PROFI_ON_ERROR};
constexpr RadioGroup kOn{kOnIds};

struct ErrorBox
{
    int id;
    std::int32_t bit;
};
constexpr std::array<ErrorBox, 6> kErrorBoxes = {{{IDC_TR_PROFI_SD_ERROR, ProfibusTrigger::kStartDelimiterError},
                                                  {IDC_TR_PROFI_LENGTH_ERROR, ProfibusTrigger::kLengthError},
                                                  {IDC_TR_PROFI_ADDRESS_ERROR, ProfibusTrigger::kAddressError},
                                                  {IDC_TR_PROFI_CHECKSUM_ERROR, ProfibusTrigger::kChecksumError},
                                                  {IDC_TR_PROFI_ED_ERROR, ProfibusTrigger::kEndDelimiterError},
                                                  {IDC_TR_PROFI_PARITY_ERROR, ProfibusTrigger::kParityError}}};
constexpr std::array kOffsetControls = {IDC_TR_PROFI_ANY_OFFSET, IDC_TR_PROFI_OFFSET, IDC_TR_PROFI_OFFSET_TEXT};
constexpr std::array kButtons = {IDC_TR_PROFI_DECODE_SETTINGS, IDC_TR_PROFI_DEFAULT, IDOK, IDCANCEL};
constexpr int kLastOffset = 255;

int EditId(int edit)
{
    return IDC_TR_PROFI_FIRST_EDIT + edit;
}
int LabelId(int edit)
{
    return IDC_TR_PROFI_FIRST_LABEL + edit;
}

std::string ByteText(std::uint8_t value, std::uint8_t mask)
{
    return PatternText({value, mask}, 8);
}

bool HasDataUnit(const ProfibusTelegram& telegram)
{
    return std::ranges::find(telegram.fields, Kind::DataUnit, &ProfibusField::kind) != telegram.fields.end();
}

} // namespace

TrProfi::TrProfi(const BusDialogContext& context)
    : BusTriggerDialog(IDD_TR_PROFIBUS, Bus::Profibus, context, {IDC_TR_PROFI_DEFAULT, IDC_TR_PROFI_DECODE_SETTINGS})
{
}

const ProfibusTelegram& TrProfi::Telegram() const
{
    const auto format = static_cast<std::size_t>(Trigger().profibus.format.Get());
    const auto telegrams = ProfibusTelegrams();
    return telegrams[format < telegrams.size() ? format : 0];
}

void TrProfi::FillLists()
{
    m_busy = true;
    kRate.Fill(*this);
    Item<win::ComboBox>(IDC_TR_PROFI_POLARITY).Fill(kPolarityNames);
    Item<win::ComboBox>(IDC_TR_PROFI_PARITY).Fill(kParityNames);
    const auto idle = Item<win::ComboBox>(IDC_TR_PROFI_IDLE);
    for (int bits = ProfibusTrigger::kMinIdleBits; bits < ProfibusTrigger::kMinIdleBits + kProfibusIdleChoices; ++bits)
        idle.Add(std::to_string(bits));
    const auto formats = Item<win::ComboBox>(IDC_TR_PROFI_FORMAT);
    for (const ProfibusTelegram& telegram : ProfibusTelegrams())
        formats.Add(Format("%s (%02Xh)", telegram.name, telegram.code));
    Item<win::Slider>(IDC_TR_PROFI_OFFSET).SetRange(0, kLastOffset);
    for (int edit = 0; edit < kProfibusFieldEdits; ++edit)
    {
        m_edits[static_cast<std::size_t>(edit)].Subclass(Item(EditId(edit)));
        m_edits[static_cast<std::size_t>(edit)].SetWidth(8);
    }
    // The gap between the buttons and the bottom, kept as the dialog grows and shrinks.
    m_gap = ClientRect().bottom - Item(IDOK).Bounds().bottom;
}

void TrProfi::LoadSettings()
{
    ProfibusTrigger& profibus = Trigger().profibus;
    if (OpensWithDefaults())
        SetProfibusTriggerDefaults(profibus);
    m_busy = true;
    if (static_cast<std::size_t>(profibus.format.Get()) >= ProfibusTelegrams().size())
        profibus.format = ProfibusFormat::Sd1;
    Item(IDC_TR_PROFI_RATE).SetText(std::to_string(profibus.bitRate.Get()));
    kOn.Check(*this, (profibus.condition & kTriggerOnData) != 0 ? 0 : 1);
    SelectIndex(Item<win::ComboBox>(IDC_TR_PROFI_IDLE), profibus.idleIndex.Get());
    SelectIndex(Item<win::ComboBox>(IDC_TR_PROFI_FORMAT), static_cast<int>(profibus.format.Get()));
    const auto slider = Item<win::Slider>(IDC_TR_PROFI_OFFSET);
    slider.SetPosition(kLastOffset);
    slider.SetPosition(std::clamp(profibus.dataOffset.Get(), 0, kLastOffset));
    Item<win::Button>(IDC_TR_PROFI_ANY_OFFSET).Check(profibus.anyOffset != 0);
    SelectIndex(Item<win::ComboBox>(IDC_TR_PROFI_POLARITY), profibus.idleHigh != 0 ? 1 : 0);
    SelectIndex(Item<win::ComboBox>(IDC_TR_PROFI_PARITY), profibus.oddParity != 0 ? 1 : 0);
    for (const ErrorBox& box : kErrorBoxes)
        Item<win::Button>(box.id).Check((profibus.errors & box.bit) != 0);
    ShowFrameFields(false);
    ShowEdits();
    WriteLabels();
    UpdateEnabling();
    m_busy = false;
}

// Each edit shows its field's byte; a field that is not compared shows its fixed text.
void TrProfi::ShowEdits()
{
    const ProfibusTrigger& profibus = Trigger().profibus;
    int edit = 0;
    for (const ProfibusField& field : Telegram().fields)
    {
        if (field.kind == Kind::DataUnit)
        {
            for (std::size_t k = 0; k < ProfibusTrigger::kDataBytes; ++k)
                m_edits[static_cast<std::size_t>(edit++)].SetText(
                    ByteText(profibus.dataValue[k], profibus.dataMask[k]));
        }
        else if (field.kind == Kind::Header)
        {
            const auto p = static_cast<std::size_t>(field.headerPosition);
            m_edits[static_cast<std::size_t>(edit++)].SetText(
                ByteText(profibus.headerValue[p], profibus.headerMask[p]));
        }
        else
            m_edits[static_cast<std::size_t>(edit++)].SetText(field.fixedText.empty() ? "XXh" : field.fixedText);
    }
}

void TrProfi::ShowFrameFields(bool clear)
{
    ProfibusTrigger& profibus = Trigger().profibus;
    const int format = static_cast<int>(profibus.format.Get());
    if (format == m_laidOut)
        return;
    m_laidOut = format;
    const bool busy = std::exchange(m_busy, true);
    const ProfibusTelegram& telegram = Telegram();
    int edit = 0;
    for (const ProfibusField& field : telegram.fields)
    {
        const int edits = field.kind == Kind::DataUnit ? ProfibusTrigger::kDataBytes : 1;
        for (int i = 0; i < edits; ++i, ++edit)
        {
            Item(EditId(edit)).Show(true);
            Item(LabelId(edit)).Show(true);
            Item(EditId(edit)).Enable(field.kind != Kind::Fixed);
        }
    }
    const int used = edit;
    for (; edit < kProfibusFieldEdits; ++edit)
    {
        Item(EditId(edit)).Show(false);
        Item(LabelId(edit)).Show(false);
    }
    profibus.headerCount = ProfibusHeaderCount(telegram);
    for (const int id : kOffsetControls)
        Item(id).Show(HasDataUnit(telegram));
    if (clear)
    {
        profibus.headerMask.fill(0);
        profibus.headerValue.fill(0);
        profibus.dataMask.fill(0);
        profibus.dataValue.fill(0);
        profibus.dataCount = 0;
        ShowEdits();
    }
    LayoutBelowFields(used - 1);
    m_busy = busy;
}

// The offset row follows the last field shown, the buttons follow that or the parity list, and the dialog ends a
// gap below the buttons.
void TrProfi::LayoutBelowFields(int lastEdit) const
{
    const Rect parity = Item(IDC_TR_PROFI_PARITY).Bounds();
    int bottom = lastEdit >= 0 ? Item(EditId(lastEdit)).Bounds().bottom : parity.bottom;
    if (HasDataUnit(Telegram()))
    {
        const int top = bottom + m_gap;
        for (const int id : kOffsetControls)
        {
            const Rect r = Item(id).Bounds();
            Item(id).Move({r.left, top, r.right, top + r.Height()});
        }
        bottom = Item(IDC_TR_PROFI_OFFSET).Bounds().bottom;
    }
    const int buttonsTop = std::max(bottom, parity.bottom) + 2 * m_gap;
    int buttonsBottom = buttonsTop;
    for (const int id : kButtons)
    {
        const Rect r = Item(id).Bounds();
        Item(id).Move({r.left, buttonsTop, r.right, buttonsTop + r.Height()});
        buttonsBottom = buttonsTop + r.Height();
    }
    const Rect window = ScreenRect();
    const int frame = window.Height() - ClientRect().Height();
    Resize({window.Width(), buttonsBottom + m_gap + frame});
}

void TrProfi::WriteLabels()
{
    const ProfibusTrigger& profibus = Trigger().profibus;
    const bool any = profibus.anyOffset != 0;
    const std::string plus = any ? "+" : "";
    int edit = 0;
    for (const ProfibusField& field : Telegram().fields)
    {
        if (field.kind != Kind::DataUnit)
        {
            Item(LabelId(edit++)).SetText(field.label);
            continue;
        }
        for (int k = 0; k < ProfibusTrigger::kDataBytes; ++k)
            Item(LabelId(edit++)).SetText(Format("%s %d", field.label, profibus.dataOffset + k) + plus);
    }
    Item(IDC_TR_PROFI_OFFSET_TEXT).SetText(std::to_string(profibus.dataOffset.Get()) + plus);
}

void TrProfi::StoreEdit(int id)
{
    ProfibusTrigger& profibus = Trigger().profibus;
    const ValueMask bits = ReadPatternText(Item(id).Text(), 8);
    int first = 0;
    for (const ProfibusField& field : Telegram().fields)
    {
        const int edits = field.kind == Kind::DataUnit ? ProfibusTrigger::kDataBytes : 1;
        const int offset = id - EditId(first);
        if (offset >= 0 && offset < edits)
        {
            if (field.kind == Kind::DataUnit)
            {
                profibus.dataValue[static_cast<std::size_t>(offset)] = static_cast<std::uint8_t>(bits.value);
                profibus.dataMask[static_cast<std::size_t>(offset)] = static_cast<std::uint8_t>(bits.mask);
                profibus.dataCount = ProfibusTrigger::kDataBytes;
            }
            else if (field.kind == Kind::Header)
            {
                const auto p = static_cast<std::size_t>(field.headerPosition);
                profibus.headerValue[p] = static_cast<std::uint8_t>(bits.value);
                profibus.headerMask[p] = static_cast<std::uint8_t>(bits.mask);
            }
            return;
        }
        first += edits;
    }
}

// In error mode the mode word carries the errors to trigger on, so it follows the boxes.
void TrProfi::StoreErrors()
{
    ProfibusTrigger& profibus = Trigger().profibus;
    std::int32_t errors = 0;
    for (const ErrorBox& box : kErrorBoxes)
    {
        if (Item<win::Button>(box.id).IsChecked())
            errors |= box.bit;
    }
    profibus.errors = errors;
    if (kOn.Checked(*this) == 1)
        profibus.condition = errors;
}

void TrProfi::UpdateEnabling() const
{
    const bool onData = kOn.Checked(*this) == 0;
    Item(IDC_TR_PROFI_FORMAT).Enable(onData);
    Item(IDC_TR_PROFI_FORMAT_CAPTION).Enable(onData);
    EnableItems(*this, kOffsetControls, onData);
    int edit = 0;
    for (const ProfibusField& field : Telegram().fields)
    {
        const int edits = field.kind == Kind::DataUnit ? ProfibusTrigger::kDataBytes : 1;
        for (int i = 0; i < edits; ++i, ++edit)
        {
            Item(LabelId(edit)).Enable(onData);
            Item(EditId(edit)).Enable(onData && field.kind != Kind::Fixed);
        }
    }
    for (const ErrorBox& box : kErrorBoxes)
        Item(box.id).Enable(!onData);
    const bool parity = !onData && Item<win::Button>(IDC_TR_PROFI_PARITY_ERROR).IsChecked();
    Item(IDC_TR_PROFI_PARITY).Enable(parity);
    Item(IDC_TR_PROFI_PARITY_CAPTION).Enable(parity);
}

std::uint8_t* TrProfi::SetUpMark() const
{
    return &Trigger().profibus.initialised;
}

void TrProfi::Default()
{
    ShowDefaults([](TriggerRecord& trigger) { SetProfibusTriggerDefaults(trigger.profibus); });
}

bool TrProfi::OnDialogCommand(int id, int notification)
{
    if (m_busy)
        return false;
    ProfibusTrigger& profibus = Trigger().profibus;
    const auto selection = [this, id] { return std::max(Item<win::ComboBox>(id).Selection(), 0); };
    if (id == IDC_TR_PROFI_RATE && notification == CBN_SELCHANGE)
        profibus.bitRate = kRate.Chosen(*this);
    else if (id == IDC_TR_PROFI_RATE && notification == CBN_EDITCHANGE)
        profibus.bitRate = ReadProfibusRate(Item(id).Text());
    else if (id == IDC_TR_PROFI_POLARITY && notification == CBN_SELCHANGE)
        profibus.idleHigh = static_cast<std::uint8_t>(selection());
    else if (id == IDC_TR_PROFI_PARITY && notification == CBN_SELCHANGE)
        profibus.oddParity = static_cast<std::uint8_t>(selection());
    else if (id == IDC_TR_PROFI_IDLE && notification == CBN_SELCHANGE)
        profibus.idleIndex = static_cast<std::uint16_t>(selection());
    else if (id == IDC_TR_PROFI_FORMAT && notification == CBN_SELCHANGE)
    {
        profibus.format = static_cast<ProfibusFormat>(selection());
        ShowFrameFields(true);
        WriteLabels();
        UpdateEnabling();
    }
    else if (id >= EditId(0) && id < EditId(kProfibusFieldEdits) && notification == EN_CHANGE)
        StoreEdit(id);
    else if (notification != BN_CLICKED)
        return false;
    else if (kOn.OnClicked(*this, id))
    {
        profibus.condition = kOn.Checked(*this) == 0 ? kTriggerOnData : profibus.errors.Get();
        UpdateEnabling();
    }
    else if (std::ranges::find(kErrorBoxes, id, &ErrorBox::id) != kErrorBoxes.end())
    {
        StoreErrors();
        UpdateEnabling();
    }
    else if (id == IDC_TR_PROFI_ANY_OFFSET)
    {
        profibus.anyOffset = Item<win::Button>(id).IsChecked() ? 1 : 0;
        WriteLabels();
    }
    else
        return false;
    return true;
}

bool TrProfi::OnScroll(win::WindowRef control, int /*request*/)
{
    if (control.Id() != IDC_TR_PROFI_OFFSET)
        return false;
    Trigger().profibus.dataOffset = Item<win::Slider>(IDC_TR_PROFI_OFFSET).Position();
    WriteLabels();
    return true;
}

} // namespace kiv
