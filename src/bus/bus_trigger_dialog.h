// What the nine bus-trigger dialogs share: they edit their sub-record of the trigger record, Cancel and the close
// box put back the record and both trigger levels of every channel, and "Decode Setup" opens the Decode dialog on
// the slot that decodes their bus.
#pragma once

#include "bus/bus_dialog_host.h"
#include "bus/core/bus_dialog_rules.h"
#include "win/dialog.h"

namespace kiv
{

class BusTriggerDialog : public win::Dialog
{
public:
    /// The ids of the "Default" and "Decode Setup" buttons.
    struct Buttons
    {
        int defaults;
        int decodeSetup;
    };

    BusTriggerDialog(int templateId, Bus bus, const BusDialogContext& context, Buttons buttons);

protected:
    Instrument& TheInstrument() const { return m_context.instrument; }
    TriggerRecord& Trigger() const;

    /// Fills the lists; the controls are loaded afterwards.
    virtual void FillLists() {}
    /// Sub-record to controls.
    virtual void LoadSettings() = 0;
    /// Controls to sub-record, at OK and before "Decode Setup". The dialogs whose controls write as they change store
    /// nothing here.
    virtual void StoreSettings() {}
    /// The byte that OK sets in the sub-records that have one, so that a record never set up can be told apart.
    virtual std::uint8_t* SetUpMark() const { return nullptr; }
    /// For LoadSettings: whether this is the first load of a record never set up, which opens with the defaults. A
    /// reload keeps what was entered since.
    bool OpensWithDefaults();
    /// Writes the bus's defaults through `reset` and loads them into the controls; the set-up mark stays as it was.
    template <class Reset>
    void ShowDefaults(Reset reset)
    {
        std::uint8_t* mark = SetUpMark();
        const std::uint8_t kept = mark != nullptr ? *mark : 0;
        reset(Trigger());
        if (mark != nullptr)
            *mark = kept;
        LoadSettings();
    }
    /// The bus's defaults into the controls and, for the dialogs that write as they change, the sub-record.
    virtual void Default() = 0;
    /// Whether "Decode Setup" lets a block that it assigns to the bus follow these trigger settings.
    virtual bool DecodeFollowsTrigger() const { return false; }
    virtual bool OnDialogCommand(int /*id*/, int /*notification*/) { return false; }

private:
    void OnInitDialog() final;
    bool OnCommand(int id, int notification) final;
    void OnOK() final;
    void OnCancel() final;
    void OnDecodeSetup();

    BusDialogContext m_context;
    Bus m_bus;
    Buttons m_buttons;
    TriggerSnapshot m_saved;
    bool m_loaded = false;
};

/// Runs the dialog of the trigger type in force; false when it was cancelled or the type is no bus's.
bool RunBusTriggerDialog(const BusDialogContext& context, win::WindowRef owner);

} // namespace kiv
