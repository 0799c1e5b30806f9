#include "bus/tr_arinc.h"

#include "base/format.h"
#include "base/parse.h"
#include "bus/bus_dialog_ids.h"
#include "bus/bus_fields.h"
#include "bus/core/arinc_rules.h"
#include "bus/core/bus_texts.h"

namespace kiv
{
namespace
{

constexpr int kLabelBits = 8;
constexpr std::array<std::int32_t, 3> kRates = {12500, 14500, 100000};
constexpr std::array kRateNames = {"12.5 KHz", "14.5 KHz", "100 KHz"};
constexpr std::array kComparisonNames = {"=", "!=", ">", "<", "In Range", "Out Range"};
constexpr std::array kTwoBitNames = {"Any (XXb)", "0 (00b)", "1 (01b)", "2 (10b)", "3 (11b)"};
constexpr std::array kParityNames = {"Even Parity", "Odd Parity"};

struct ComparisonRow
{
    const char* before;
    const char* between;
};
// How the label row reads, so that it says what is compared: "10h < A < 20h".
constexpr std::array<ComparisonRow, 6> kRows = {
    {{"A = ", ""}, {"A != ", ""}, {"A > ", ""}, {"A < ", ""}, {"", " < A < "}, {"A < ", "or A > "}}};

constexpr std::array kDataControls = {IDC_TR_ARINC_COMPARISON,   IDC_TR_ARINC_LABEL,       IDC_TR_ARINC_SDI,
                                      IDC_TR_ARINC_DATA,         IDC_TR_ARINC_SSM,         IDC_TR_ARINC_LABEL_CAPTION,
                                      IDC_TR_ARINC_BEFORE,       IDC_TR_ARINC_BETWEEN,     IDC_TR_ARINC_SDI_CAPTION,
                                      IDC_TR_ARINC_DATA_CAPTION, IDC_TR_ARINC_SSM_CAPTION, IDC_TR_ARINC_UPPER};
constexpr std::array kErrorControls = {IDC_TR_ARINC_PARITY_ERROR, IDC_TR_ARINC_SIZE_ERROR, IDC_TR_ARINC_GAP_ERROR,
                                       IDC_TR_ARINC_PARITY};

int TwoBitEntry(std::uint8_t value, std::uint8_t mask)
{
    return mask == 0 ? 0 : (value & ArincTrigger::kCompareBothBits) + 1;
}

} // namespace

TrArinc::TrArinc(const BusDialogContext& context)
    : BusTriggerDialog(IDD_TR_ARINC, Bus::Arinc429, context, {IDC_TRIGGER_DEFAULT, IDC_DECODE_SETUP})
{
}

void TrArinc::FillLists()
{
    m_filling = true;
    Item<win::ComboBox>(IDC_TR_ARINC_RATE).Fill(kRateNames);
    Item<win::ComboBox>(IDC_TR_ARINC_COMPARISON).Fill(kComparisonNames);
    Item<win::ComboBox>(IDC_TR_ARINC_SDI).Fill(kTwoBitNames);
    Item<win::ComboBox>(IDC_TR_ARINC_SSM).Fill(kTwoBitNames);
    Item<win::ComboBox>(IDC_TR_ARINC_PARITY).Fill(kParityNames);
    m_label.Subclass(Item(IDC_TR_ARINC_LABEL));
    m_upper.Subclass(Item(IDC_TR_ARINC_UPPER));
    m_data.Subclass(Item(IDC_TR_ARINC_DATA));
    m_label.SetWidth(kLabelBits);
    m_upper.SetWidth(kLabelBits);
    m_data.SetWidth(ArincTrigger::kDataBits);
    Item<win::Edit>(IDC_TR_ARINC_GAP).LimitLength(3);
    m_filling = false;
}

bool TrArinc::IsRange() const
{
    const ArincComparison comparison = Trigger().arinc.labelComparison;
    return comparison == ArincComparison::InRange || comparison == ArincComparison::OutOfRange;
}

void TrArinc::LoadSettings()
{
    if (OpensWithDefaults())
    {
        Default();
        return;
    }
    ArincTrigger& arinc = Trigger().arinc;
    m_filling = true;
    const auto rate = std::ranges::find(kRates, arinc.bitRate.Get());
    if (rate != kRates.end())
        Item<win::ComboBox>(IDC_TR_ARINC_RATE).Select(static_cast<int>(rate - kRates.begin()));
    else
        Item(IDC_TR_ARINC_RATE).SetText(ArincRateText(arinc.bitRate));
    Item(IDC_TR_ARINC_GAP).SetText(std::to_string(arinc.gapBits.Get()));
    const bool onData = arinc.condition == kTriggerOnData;
    Item<win::Button>(IDC_TR_ARINC_ON_DATA).Check(onData);
    Item<win::Button>(IDC_TR_ARINC_ON_ERROR).Check(!onData);
    SelectIndex(Item<win::ComboBox>(IDC_TR_ARINC_SDI), TwoBitEntry(arinc.sdiValue, arinc.sdiMask));
    SelectIndex(Item<win::ComboBox>(IDC_TR_ARINC_SSM), TwoBitEntry(arinc.ssmValue, arinc.ssmMask));
    if (arinc.labelComparison < ArincComparison::Equal || arinc.labelComparison > ArincComparison::OutOfRange)
        arinc.labelComparison = ArincComparison::Equal;
    SelectIndex(Item<win::ComboBox>(IDC_TR_ARINC_COMPARISON), static_cast<int>(arinc.labelComparison.Get()));
    const ComparedFieldTexts label = TextsOfComparedField({arinc.labelValue, arinc.labelMask}, IsRange(), kLabelBits);
    m_label.SetText(label.first);
    m_upper.SetText(label.upper);
    m_data.SetText(PatternText(
        {static_cast<std::uint32_t>(arinc.dataValue.Get()), static_cast<std::uint32_t>(arinc.dataMask.Get())},
        ArincTrigger::kDataBits));
    Item<win::Button>(IDC_TR_ARINC_PARITY_ERROR).Check((arinc.errors & ArincTrigger::kParityError) != 0);
    Item<win::Button>(IDC_TR_ARINC_SIZE_ERROR).Check((arinc.errors & ArincTrigger::kPacketSizeError) != 0);
    Item<win::Button>(IDC_TR_ARINC_GAP_ERROR).Check((arinc.errors & ArincTrigger::kGapError) != 0);
    SelectIndex(Item<win::ComboBox>(IDC_TR_ARINC_PARITY), arinc.oddParity != 0 ? 1 : 0);
    ShowComparison();
    m_filling = false;
}

std::uint8_t* TrArinc::SetUpMark() const
{
    return &Trigger().arinc.initialised;
}

void TrArinc::Default()
{
    ShowDefaults([](TriggerRecord& trigger) { SetArincTriggerDefaults(trigger.arinc); });
}

// The data controls serve a data match, the error boxes an error frame.
void TrArinc::ShowComparison() const
{
    const bool onData = Item<win::Button>(IDC_TR_ARINC_ON_DATA).IsChecked();
    EnableItems(*this, kDataControls, onData);
    EnableItems(*this, kErrorControls, !onData);
    const auto entry = static_cast<std::size_t>(std::max(Item<win::ComboBox>(IDC_TR_ARINC_COMPARISON).Selection(), 0));
    const ComparisonRow& row = kRows.at(entry);
    Item(IDC_TR_ARINC_BEFORE).SetText(row.before);
    Item(IDC_TR_ARINC_BETWEEN).SetText(row.between);
    Item(IDC_TR_ARINC_UPPER).Show(IsRange());
}

void TrArinc::StorePatterns()
{
    if (m_filling)
        return;
    ArincTrigger& arinc = Trigger().arinc;
    const ValueMask label = ReadComparedField({m_label.Text(), m_upper.Text()}, IsRange(), kLabelBits);
    arinc.labelValue = static_cast<std::uint8_t>(label.value);
    arinc.labelMask = static_cast<std::uint8_t>(label.mask);
    const ValueMask data = ReadPatternText(m_data.Text(), ArincTrigger::kDataBits);
    arinc.dataValue = static_cast<std::int32_t>(data.value);
    arinc.dataMask = static_cast<std::int32_t>(data.mask);
}

void TrArinc::StoreErrors()
{
    ArincTrigger& arinc = Trigger().arinc;
    const auto checked = [this](int id) { return Item<win::Button>(id).IsChecked(); };
    arinc.errors = (checked(IDC_TR_ARINC_PARITY_ERROR) ? ArincTrigger::kParityError : 0) |
                   (checked(IDC_TR_ARINC_SIZE_ERROR) ? ArincTrigger::kPacketSizeError : 0) |
                   (checked(IDC_TR_ARINC_GAP_ERROR) ? ArincTrigger::kGapError : 0);
    if (checked(IDC_TR_ARINC_ON_ERROR))
        arinc.condition = arinc.errors;
}

bool TrArinc::OnDialogCommand(int id, int notification)
{
    if (m_filling)
        return false;
    ArincTrigger& arinc = Trigger().arinc;
    const auto selection = [this, id] { return std::max(Item<win::ComboBox>(id).Selection(), 0); };
    const auto twoBits = [&selection](std::uint8_t& value, std::uint8_t& mask) {
        const int entry = selection();
        value = static_cast<std::uint8_t>(entry == 0 ? 0 : entry - 1);
        mask = entry == 0 ? 0 : ArincTrigger::kCompareBothBits;
    };
    if (id == IDC_TR_ARINC_RATE && notification == CBN_SELCHANGE)
        arinc.bitRate = kRates.at(static_cast<std::size_t>(selection()));
    else if (id == IDC_TR_ARINC_RATE && notification == CBN_EDITCHANGE)
        arinc.bitRate = ReadArincRate(Item(id).Text());
    else if (id == IDC_TR_ARINC_GAP && notification == EN_CHANGE)
        arinc.gapBits = static_cast<std::uint16_t>(std::clamp(LeadingInt(Item(id).Text()), 0, kArincMaxGapBits));
    else if (id == IDC_TR_ARINC_SDI && notification == CBN_SELCHANGE)
        twoBits(arinc.sdiValue, arinc.sdiMask);
    else if (id == IDC_TR_ARINC_SSM && notification == CBN_SELCHANGE)
        twoBits(arinc.ssmValue, arinc.ssmMask);
    else if (id == IDC_TR_ARINC_COMPARISON && notification == CBN_SELCHANGE)
    {
        arinc.labelComparison = static_cast<ArincComparison>(selection());
        ShowComparison();
        StorePatterns();
    }
    else if (id == IDC_TR_ARINC_PARITY && notification == CBN_SELCHANGE)
        arinc.oddParity = static_cast<std::uint8_t>(selection());
    else if ((id == IDC_TR_ARINC_LABEL || id == IDC_TR_ARINC_UPPER || id == IDC_TR_ARINC_DATA) &&
             notification == EN_CHANGE)
        StorePatterns();
    else if (notification != BN_CLICKED)
        return false;
    else if (id == IDC_TR_ARINC_ON_DATA || id == IDC_TR_ARINC_ON_ERROR)
    {
        arinc.condition = id == IDC_TR_ARINC_ON_DATA ? kTriggerOnData : arinc.errors.Get();
        ShowComparison();
    }
    else if (id == IDC_TR_ARINC_PARITY_ERROR || id == IDC_TR_ARINC_SIZE_ERROR || id == IDC_TR_ARINC_GAP_ERROR)
        StoreErrors();
    else
        return false;
    return true;
}

} // namespace kiv
