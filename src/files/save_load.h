// The Save/Recall dialog: saves a channel into the QuickSave folder and loads its files into the reference slots.
#pragma once

#include "files/core/waveform/save_recall.h"
#include "files/wo_list_box.h"
#include "widgets/bitmap_resource.h"
#include "win/dialog.h"

#include <array>

namespace kiv
{

/// Works on the main window's reference slots directly, so it has nothing to undo.
class SaveLoad : public win::Dialog
{
public:
    SaveLoad(const FileLinks& links, CapturePause& pause);

private:
    void OnInitDialog() override;
    bool OnCommand(int id, int notification) override;
    bool OnDrawItem(const DRAWITEMSTRUCT& item) override;
    win::Reply OnMessage(const win::Message& message) override;

    void ApplyLanguage();
    void ShowChannel();
    void FillList();

    void OnSave();
    /// The slot buttons, 1 to 4, as slots 0 to 3.
    void OnLoadRef(int slot);
    void OnClearRef(int slot);
    void OnChannel();
    void OnDelete();
    /// Labels the slot's button with the time of what it holds, or as empty.
    void UpdateRefButton(int slot, const std::optional<std::string>& label);
    [[nodiscard]] WaveRange ChosenRange() const;

    void DrawPictureButton(const DRAWITEMSTRUCT& item) const;
    [[nodiscard]] const CGdiPlusBitmapResource* PictureOf(int id) const;

    const FileLinks& m_links;
    SaveRecall m_saveRecall;
    int m_channel = 0; ///< the one to save, counted from 0
    WoListBox m_list;

    CGdiPlusBitmapResource m_saveIcon;
    CGdiPlusBitmapResource m_loadIcon;
    CGdiPlusBitmapResource m_closeIcon;
    CGdiPlusBitmapResource m_deleteIcon;
    CGdiPlusBitmapResource m_channelPicture;
};

} // namespace kiv
