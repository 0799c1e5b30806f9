// The dialog that sets up a pass/fail test: channel, reference, tolerances and actions.
#pragma once

#include "analysis/core/tolerance_field.h"
#include "instrument/references.h"
#include "widgets/bitmap_resource.h"
#include "widgets/edits.h"
#include "win/dialog.h"

#include <array>
#include <vector>

namespace kiv
{

class Shell;
struct Instrument;

/// Modal. It edits the settings in place and has the mask rebuilt with each change; Cancel puts the settings back.
class PassFail final : public win::Dialog
{
public:
    /// `targets` are the reference slots to offer; there is at least one.
    PassFail(Instrument& instrument, Shell& shell, std::vector<int> targets);

private:
    /// An edit, its unit button, and the setting that they stand for.
    struct Tolerance
    {
        int editId;
        int unitId;
        std::int32_t PassFailState::* setting;
        ToleranceField field;
        MyMouseWheelEdit edit{};
    };

    void OnInitDialog() override;
    bool OnCommand(int id, int notification) override;
    bool OnDrawItem(const DRAWITEMSTRUCT& item) override;
    void OnOK() override;
    void OnCancel() override;

    void FillLists();
    void OnListChoice(int id, int index);
    void ChooseTarget(int slot);
    void ShowUnit(Tolerance& tolerance);
    void ApplyTolerances();
    void RestoreSaved();

    const References& m_references;
    PassFailState& m_settings;
    Shell& m_shell;
    const PassFailState m_saved;
    const std::vector<int> m_targets;
    std::array<Tolerance, 2> m_tolerances;
    bool m_editing = false; ///< Off while the dialog opens and closes, when the edits notify without the user.
    CGdiPlusBitmapResource m_picture;
};

} // namespace kiv
