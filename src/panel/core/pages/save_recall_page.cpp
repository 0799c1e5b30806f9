// The SAVE/RECALL page: the reference waveforms and the first four setup slots.

#include "base/format.h"
#include "base/local_time.h"
#include "instrument/view_geometry.h"
#include "instrument/wo_sys.h"
#include "panel/core/pages/lists.h"
#include "panel/core/setup_slots.h"

namespace kiv
{
namespace
{

constexpr const char* kNoneActive = "Inact.";
constexpr std::array kSetupActions{TextId::Save, TextId::Load, TextId::ClearSetup};

std::string ReferenceName(int slot)
{
    return Format("Ref %d", slot + 1);
}

std::vector<int> LoadedSlots(const References& references)
{
    std::vector<int> slots;
    for (int slot = 0; slot < kRefSlotCount; ++slot)
    {
        if (references.m_iRefState[slot] != RefState::Empty)
            slots.push_back(slot);
    }
    return slots;
}

PanelItem ShowReferences(const PanelContext&)
{
    return {Plain(TextId::Reference) | PANEL_ROLL_OFF, Plain(TextId::ReferenceSetting) | PANEL_ROLL_OFF};
}

void PressReferences(const PanelContext& panel, const Press&)
{
    Instrument& instrument = panel.instrument;
    panel.host.dialogs.Run(PanelDialog::SaveLoad);
    if (instrument.view.m_iSelect.IsReference() && !AnyLoaded(instrument.references))
        instrument.view.m_iSelect = Selection::Channel(instrument.channels.iCurCh);
}

PanelItem ShowActiveReference(const PanelContext& panel)
{
    const References& references = panel.instrument.references;
    const std::optional<int> active = references.FirstSelected();
    return {Plain("Active Ref.") | PANEL_ROLL_OFF,
            BoxIf(AnyLoaded(references), active ? ReferenceName(*active) : kNoneActive) | PANEL_ROLL_OFF};
}

void PressActiveReference(const PanelContext& panel, const Press&)
{
    References& references = panel.instrument.references;
    const std::vector<int> loaded = LoadedSlots(references);
    if (loaded.empty())
    {
        panel.shell.Beep(BoxStyle::Error);
        return;
    }

    Wordings names{kNoneActive};
    for (const int slot : loaded)
        names.emplace_back(ReferenceName(slot));
    const Choice choice = ChooseText(panel, 1, names);
    if (!choice)
        return;
    for (const int slot : loaded)
        references.m_iRefState[slot] = RefState::Shown;
    if (*choice > 0)
        references.m_iRefState[loaded[*choice - 1]] = RefState::Selected;
}

PanelItem ShowSetupAction(const PanelContext& panel)
{
    return {Plain(TextId::Setup), Box(EntryAt(kSetupActions, panel.instrument.panel.iSetupType))};
}

void PressSetupAction(const PanelContext& panel, const Press& press)
{
    Cycle(panel.instrument.panel.iSetupType, kSetupActions.size(), press.button);
}

std::string SetupLabel(SetupType action, int slot)
{
    constexpr int kFirstFunctionKey = 2;

    if (action == SetupType::Save)
        return woSys::LoadTextFormat1(TextId::ToSetupNumber, slot);
    const std::string name = woSys::LoadTextFormat1(TextId::SetupNumber, slot);
    return action == SetupType::Recall ? Format("%s(F%d)", name, kFirstFunctionKey + slot) : name;
}

template <int slot>
PanelItem ShowSetup(const PanelContext& panel)
{
    const std::int64_t savedAt = panel.instrument.files.m_i64SetupTime[slot];
    return {Plain(SetupLabel(panel.instrument.panel.iSetupType, slot)),
            Box(savedAt == 0 ? "----" : FormatLocalTime(savedAt, "%m/%d %H:%M"))};
}

template <int slot>
void PressSetup(const PanelContext& panel, const Press&)
{
    switch (panel.instrument.panel.iSetupType)
    {
    case SetupType::Save:
        SaveToSlot(panel, slot);
        break;
    case SetupType::Recall:
        RecallFromSlot(panel, slot);
        break;
    case SetupType::Delete:
        ClearSlot(panel, slot);
        break;
    }
}

// The upper half of the page is about references: the selected trace follows the active one.
void SelectActiveTrace(const PanelContext& panel, int item)
{
    Instrument& instrument = panel.instrument;
    if (item >= static_cast<int>(SaveRecallItem::SetupAction))
        return;
    if (const std::optional<int> active = instrument.references.FirstSelected())
        SetViewMode(instrument, panel.shell, Selection::Reference(*active));
    else
        panel.SelectCurrentChannel();
    panel.shell.Invalidate(instrument.layout.channelButtons[instrument.channels.iCurCh]);
}

constexpr ItemRow kItems[] = {
    {SaveRecallItem::References, ShowReferences, PressReferences},
    {SaveRecallItem::ActiveReference, ShowActiveReference, PressActiveReference},
    {SaveRecallItem::SetupAction, ShowSetupAction, PressSetupAction},
    {SaveRecallItem::Setup1, ShowSetup<0>, PressSetup<0>},
    {SaveRecallItem::Setup2, ShowSetup<1>, PressSetup<1>},
    {SaveRecallItem::Setup3, ShowSetup<2>, PressSetup<2>},
    {SaveRecallItem::Setup4, ShowSetup<3>, PressSetup<3>},
};

} // namespace

const PageDescription kSaveRecallPage{.items = kItems, .afterPress = SelectActiveTrace};

} // namespace kiv
