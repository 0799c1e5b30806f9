#include "bus/tr_mil.h"

#include "base/parse.h"
#include "bus/bus_dialog_ids.h"
#include "bus/bus_fields.h"
#include "bus/core/bus_texts.h"
#include "bus/core/mil_rules.h"

namespace kiv
{
namespace
{

struct Field
{
    int edit;
    MilWordType word;
    int shift; ///< above the parity bit, which is bit 0
    int bits;
    const char* tip = nullptr;
};

// From the most significant end of each word, as the standard draws them.
constexpr std::array<Field, 18> kFields = {{
    {IDC_TR_MIL_COMMAND_ADDRESS, MilWordType::Command, 12, 5},
    {IDC_TR_MIL_COMMAND_TR, MilWordType::Command, 11, 1},
    {IDC_TR_MIL_COMMAND_SUBADDRESS, MilWordType::Command, 6, 5},
    {IDC_TR_MIL_COMMAND_COUNT, MilWordType::Command, 1, 5},
    {IDC_TR_MIL_COMMAND_PARITY, MilWordType::Command, 0, 1},
    {IDC_TR_MIL_DATA_VALUE, MilWordType::Data, 1, 16},
    {IDC_TR_MIL_DATA_PARITY, MilWordType::Data, 0, 1},
    {IDC_TR_MIL_STATUS_ADDRESS, MilWordType::Status, 12, 5},
    {IDC_TR_MIL_STATUS_ME, MilWordType::Status, 11, 1, "Message Error"},
    {IDC_TR_MIL_STATUS_I, MilWordType::Status, 10, 1, "Intrumentation"},
    {IDC_TR_MIL_STATUS_SR, MilWordType::Status, 9, 1, "Service Request"},
    {IDC_TR_MIL_STATUS_RES, MilWordType::Status, 6, 3, "Reserved"},
    {IDC_TR_MIL_STATUS_BCR, MilWordType::Status, 5, 1, "Broadcast CMD Received"},
    {IDC_TR_MIL_STATUS_B, MilWordType::Status, 4, 1, "Busy"},
    {IDC_TR_MIL_STATUS_SF, MilWordType::Status, 3, 1, "Subsystem Flag"},
    {IDC_TR_MIL_STATUS_DBA, MilWordType::Status, 2, 1, "Dynamic Bus Acceptance"},
    {IDC_TR_MIL_STATUS_TF, MilWordType::Status, 1, 1, "Terminal Flag"},
    {IDC_TR_MIL_STATUS_PARITY, MilWordType::Status, 0, 1},
}};
constexpr std::array kModeIds = {IDC_TR_MIL_ON_DATA, IDC_TR_MIL_ON_ERROR, IDC_TR_MIL_ON_GAP};
constexpr RadioGroup kMode{kModeIds};
constexpr std::array kWordIds = {IDC_TR_MIL_COMMAND, IDC_TR_MIL_DATA_WORD, IDC_TR_MIL_STATUS};
constexpr RadioGroup kWord{kWordIds};
constexpr std::array kErrorIds = {IDC_TR_MIL_PARITY_ERROR, IDC_TR_MIL_FORMAT_ERROR, IDC_TR_MIL_MANCHESTER_ERROR};
constexpr std::array kGapIds = {IDC_TR_MIL_LONGER,       IDC_TR_MIL_SHORTER,     IDC_TR_MIL_LONGER_BITS,
                                IDC_TR_MIL_SHORTER_BITS, IDC_TR_MIL_LONGER_UNIT, IDC_TR_MIL_SHORTER_UNIT};
constexpr int kFewestGapBits = 1;
constexpr int kMostGapBits = 255;

std::size_t WordIndex(MilWordType word)
{
    return static_cast<std::size_t>(word);
}

} // namespace

TrMil::TrMil(const BusDialogContext& context)
    : BusTriggerDialog(IDD_TR_MIL, Bus::MilStd1553, context, {IDC_TRIGGER_DEFAULT, IDC_TR_MIL_DECODE_SETTINGS})
{
}

void TrMil::FillLists()
{
    m_busy = true;
    m_tips = win::ToolTip::CreateFor(*this);
    for (std::size_t i = 0; i < kFields.size(); ++i)
    {
        m_fields[i].Subclass(Item(kFields[i].edit));
        m_fields[i].SetWidth(kFields[i].bits);
        if (kFields[i].tip != nullptr)
            m_tips.SetTip(Item(kFields[i].edit + IDC_TR_MIL_CAPTION_OFFSET), kFields[i].tip);
    }
    m_longer.Subclass(Item(IDC_TR_MIL_LONGER_BITS));
    m_shorter.Subclass(Item(IDC_TR_MIL_SHORTER_BITS));
    m_longer.SetRange(kMostGapBits, kFewestGapBits);
    m_shorter.SetRange(kMostGapBits, kFewestGapBits);
}

void TrMil::LoadSettings()
{
    if (OpensWithDefaults())
    {
        Default();
        return;
    }
    MilTrigger& mil = Trigger().mil;
    m_busy = true;
    if (mil.wordType < MilWordType::Command || mil.wordType > MilWordType::Status)
        mil.wordType = MilWordType::Command;
    kWord.Check(*this, static_cast<int>(mil.wordType.Get()));
    for (std::size_t i = 0; i < kFields.size(); ++i)
    {
        const Field& field = kFields[i];
        m_fields[i].SetText(
            PatternText(MilFieldOf(mil.words[WordIndex(field.word)], field.shift, field.bits), field.bits));
    }
    m_longer.SetText(std::to_string(mil.longerGapBits.Get()));
    m_shorter.SetText(std::to_string(mil.shorterGapBits.Get()));
    Item<win::Button>(IDC_TR_MIL_PARITY_ERROR).Check((mil.errors & MilTrigger::kParityError) != 0);
    Item<win::Button>(IDC_TR_MIL_FORMAT_ERROR).Check((mil.errors & MilTrigger::kDataFormatError) != 0);
    Item<win::Button>(IDC_TR_MIL_MANCHESTER_ERROR).Check((mil.errors & MilTrigger::kManchesterError) != 0);
    Item<win::Button>(IDC_TR_MIL_LONGER).Check((mil.gapChecks & MilTrigger::kGapLonger) != 0);
    Item<win::Button>(IDC_TR_MIL_SHORTER).Check((mil.gapChecks & MilTrigger::kGapShorter) != 0);
    const MilCondition condition = mil.condition;
    kMode.Check(*this, condition == MilCondition::ErrorFrame || condition == MilCondition::TimeGap
                           ? static_cast<int>(condition)
                           : 0);
    UpdateControls();
    m_busy = false;
}

std::uint8_t* TrMil::SetUpMark() const
{
    return &Trigger().mil.initialised;
}

void TrMil::Default()
{
    ShowDefaults([](TriggerRecord& trigger) { SetMilTriggerDefaults(trigger.mil); });
}

void TrMil::UpdateControls() const
{
    const MilTrigger& mil = Trigger().mil;
    const bool onData = mil.condition == MilCondition::Data;
    EnableItems(*this, kWordIds, onData);
    for (const Field& field : kFields)
    {
        const bool used = onData && mil.wordType == field.word;
        Item(field.edit).Enable(used);
        Item(field.edit + IDC_TR_MIL_CAPTION_OFFSET).Enable(used);
    }
    EnableItems(*this, kErrorIds, mil.condition == MilCondition::ErrorFrame);
    EnableItems(*this, kGapIds, mil.condition == MilCondition::TimeGap);
}

// Only the field's own bits of its word change; a text that is no pattern leaves the field free.
void TrMil::StoreField(int id)
{
    const auto found = std::ranges::find(kFields, id, &Field::edit);
    if (found == kFields.end())
        return;
    const ValueMask bits = ReadPatternText(Item(id).Text(), found->bits);
    SetMilField(Trigger().mil.words[WordIndex(found->word)], found->shift, found->bits, bits);
}

// The range of the gap edits only colours their text; whatever number they hold is stored.
void TrMil::StoreNumber(int id)
{
    MilTrigger& mil = Trigger().mil;
    if (id == IDC_TR_MIL_LONGER_BITS)
        mil.longerGapBits = LeadingInt(Item(id).Text());
    else
        mil.shorterGapBits = LeadingInt(Item(id).Text());
}

void TrMil::OnEditChanged(int id)
{
    if (m_busy)
        return;
    if (id == IDC_TR_MIL_LONGER_BITS || id == IDC_TR_MIL_SHORTER_BITS)
        StoreNumber(id);
    else
        StoreField(id);
}

bool TrMil::OnDialogCommand(int id, int notification)
{
    if (notification == EN_CHANGE)
    {
        OnEditChanged(id);
        return true;
    }
    MilTrigger& mil = Trigger().mil;
    if (notification != BN_CLICKED)
        return false;
    const auto checked = [this](int button) { return Item<win::Button>(button).IsChecked(); };
    if (kMode.OnClicked(*this, id))
        mil.condition = static_cast<MilCondition>(kMode.Checked(*this));
    else if (kWord.OnClicked(*this, id))
        mil.wordType = static_cast<MilWordType>(kWord.Checked(*this));
    else if (std::ranges::find(kErrorIds, id) != kErrorIds.end())
        mil.errors = (checked(IDC_TR_MIL_PARITY_ERROR) ? MilTrigger::kParityError : 0) |
                     (checked(IDC_TR_MIL_FORMAT_ERROR) ? MilTrigger::kDataFormatError : 0) |
                     (checked(IDC_TR_MIL_MANCHESTER_ERROR) ? MilTrigger::kManchesterError : 0);
    else if (id == IDC_TR_MIL_LONGER || id == IDC_TR_MIL_SHORTER)
        mil.gapChecks = (checked(IDC_TR_MIL_LONGER) ? MilTrigger::kGapLonger : 0) |
                        (checked(IDC_TR_MIL_SHORTER) ? MilTrigger::kGapShorter : 0);
    else
        return false;
    UpdateControls();
    return true;
}

} // namespace kiv
