// The Save/Recall dialog: saves a channel into the QuickSave folder and loads its files into the reference slots.
#pragma once

#include "files/core/waveform/save_recall.h"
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
    void AddToList(const std::string& name);
    [[nodiscard]] std::optional<std::string> SingleSelection() const;

    void OnSave();
    void OnLoadRef(int slot);
    void OnClearRef(int slot);
    void OnChannel();
    void OnDelete();
    void ShowSlot(int slot, const std::optional<std::string>& label);
    [[nodiscard]] WaveRange ChosenRange() const;

    void DrawListItem(const DRAWITEMSTRUCT& item) const;
    void DrawPictureButton(const DRAWITEMSTRUCT& item) const;
    [[nodiscard]] const CGdiPlusBitmapResource* PictureOf(int id) const;

    const FileLinks& m_links;
    SaveRecall m_saveRecall;
    int m_channel = 0;                ///< the one to save, counted from 0
    std::vector<std::string> m_names; ///< the list's entries, in their order

    CGdiPlusBitmapResource m_saveIcon;
    CGdiPlusBitmapResource m_loadIcon;
    CGdiPlusBitmapResource m_closeIcon;
    CGdiPlusBitmapResource m_deleteIcon;
    CGdiPlusBitmapResource m_channelPicture;
};

} // namespace kiv
