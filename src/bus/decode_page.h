// What every page of the Decode dialog shares: its place over the tab, the bus list, the label name, the store on
// hide, and its greying while its bus's library is missing. A page edits its block of the slot that the dialog
// edits, in place.
#pragma once

#include "bus/bus_fields.h"
#include "hwapi/decode_bus_fields.h"
#include "hwapi/trigger_record.h"
#include "win/dialog.h"

#include <optional>
#include <span>

namespace kiv
{

class Decode;
struct Instrument;

class DecodePage : public win::Dialog
{
public:
    /// `libraryControls` are the controls that a missing library greys, "Select Decode" aside.
    DecodePage(int templateId, Bus bus, Decode& decode, std::span<const int> libraryControls = {});

    Bus OwnBus() const { return m_bus; }
    /// The page's controls take the library's presence, and then the page's own rules.
    void EnableControls();
    /// Whether Enter and Escape on the page end the Decode dialog as OK and Cancel do.
    virtual bool EndsDialogOnKeys() const { return true; }

protected:
    Instrument& TheInstrument() const;
    bool LibraryMissing() const;
    DecodeBusSettings& Block() const { return m_block; }
    template <class Fields>
    Fields Stored() const
    {
        return LoadFields<Fields>(m_block);
    }
    template <class Fields>
    void Store(const Fields& fields) const
    {
        StoreFields(m_block, fields);
    }
    /// Marks a block in the form of the buses whose pages keep their own bus index in it.
    void MarkBlock() const;
    bool SameAsTriggerTicked() const;
    /// Unticks "Same as Trigger Settings." and clears the block's flag with it.
    void StopFollowing();
    /// A block follows the trigger only while the trigger is on its bus; the box then shows whether it still does.
    void FollowOnlyWhileTriggerIs(TriggerType type);

    /// After the bus list is filled and the page placed.
    virtual void OnCreated() {}
    /// The label name is already shown, or already stored.
    virtual void OnShown() {}
    virtual void OnHidden() {}
    /// On top of the greying by the library's presence.
    virtual void EnableOwn(bool /*libraryPresent*/) {}
    virtual bool OnPageCommand(int /*id*/, int /*notification*/) { return false; }
    virtual void OnSliderMoved(win::WindowRef /*slider*/) {}
    /// The buttons that the bus pages share: "Same as Trigger Settings.", "Copy Settings To Trigger" and "Default".
    /// A page that hides one, or has nothing for it to do, leaves it be.
    virtual void OnSameAsTrigger() {}
    virtual void OnCopyToTrigger() {}
    virtual void OnDefault() {}

private:
    bool OnSharedButton(int id);
    void OnInitDialog() final;
    bool OnCommand(int id, int notification) final;
    bool OnScroll(win::WindowRef control, int request) final;
    win::Reply OnMessage(const win::Message& message) override;
    void OnOK() final {}
    void OnCancel() final {}

    Decode& m_decode;
    Bus m_bus;
    DecodeBusSettings& m_block;
    std::span<const int> m_libraryControls;
};

/// How a page's bus takes its fields from the bus's trigger, and gives them to it; either may be missing.
template <class Fields>
struct TriggerLink
{
    void (*follow)(const Instrument& instrument, Fields& page) = nullptr;
    void (*copy)(Instrument& instrument, const Fields& page) = nullptr;
};

/// A threshold slider of a page and the field that it sets as it moves.
template <class Fields>
struct ThresholdField
{
    const ThresholdSlider* slider;
    std::int64_t Fields::* thresholdUv;
};

/// A page whose bus keeps its fields in `Fields`. With a link to the trigger, "Same as Trigger Settings." and "Copy
/// Settings To Trigger" need nothing of the page but ShowFields; a moved threshold slider is stored by its field.
template <class Fields>
class FieldsPage : public DecodePage
{
protected:
    FieldsPage(int templateId, Bus bus, Decode& decode, std::span<const int> libraryControls,
               std::span<const ThresholdField<Fields>> thresholds, TriggerLink<Fields> link = {})
        : DecodePage(templateId, bus, decode, libraryControls), m_thresholds(thresholds), m_link(link)
    {
    }

    /// The stored fields into the controls.
    virtual void ShowFields() {}

    void OnSameAsTrigger() override
    {
        if (m_link.follow == nullptr)
            return;
        SwitchFollowing();
        ShowFields();
    }

    void OnCopyToTrigger() override
    {
        if (m_link.copy != nullptr)
            m_link.copy(TheInstrument(), Stored<Fields>());
    }

    void OnSliderMoved(win::WindowRef moved) override
    {
        for (const ThresholdField<Fields>& field : m_thresholds)
        {
            if (field.slider->Is(moved))
                Edit([&](Fields& fields) { fields.*field.thresholdUv = field.slider->Read(*this); });
        }
    }

    /// Gives the threshold sliders their ranges, before any field is shown.
    void SetUpThresholds()
    {
        for (const ThresholdField<Fields>& field : m_thresholds)
            field.slider->SetUp(*this);
    }

    /// Loads the fields, lets `change` edit them and stores them.
    template <class Change>
    void Edit(Change change) const
    {
        auto fields = Stored<Fields>();
        change(fields);
        Store(fields);
    }

    /// "Same as Trigger Settings." as it is now ticked: ticked, the link fills the fields from the trigger, and what
    /// they held before the first tick is kept; unticked, that comes back.
    void SwitchFollowing()
    {
        const bool follows = SameAsTriggerTicked();
        Block().sameAsTrigger = follows ? 1 : 0;
        if (follows)
        {
            if (!m_beforeFollowing)
                m_beforeFollowing = Stored<Fields>();
            Edit([this](Fields& fields) { m_link.follow(TheInstrument(), fields); });
        }
        else if (m_beforeFollowing)
            Store(*m_beforeFollowing);
    }

    /// A block that still follows the trigger takes the trigger's settings as they are now.
    void FollowAgain(TriggerType type)
    {
        FollowOnlyWhileTriggerIs(type);
        if (Block().sameAsTrigger != 0)
            Edit([this](Fields& fields) { m_link.follow(TheInstrument(), fields); });
    }

private:
    std::span<const ThresholdField<Fields>> m_thresholds;
    TriggerLink<Fields> m_link;
    std::optional<Fields> m_beforeFollowing;
};

/// The page of Bus::None: only the bus list, which a slot 1 cannot leave from here.
class DecodeDisable final : public DecodePage
{
public:
    explicit DecodeDisable(Decode& decode);

private:
    void OnShown() override;
};

} // namespace kiv
