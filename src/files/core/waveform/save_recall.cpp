#include "files/core/waveform/save_recall.h"

#include "base/encoding.h"
#include "base/format.h"
#include "base/local_time.h"
#include "base/parse.h"
#include "base/text.h"
#include "files/core/waveform/reference_file.h"
#include "instrument/instrument.h"
#include "instrument/shell.h"

#include <algorithm>
#include <system_error>

namespace kiv
{
namespace
{

constexpr std::string_view kCaption = "KIV";
constexpr std::string_view kExtension = ".kivw";

// The channel number of a QuickSave name and the place where its time begins.
struct NameParts
{
    int channel;
    std::string_view stamp; // "YYYY-MM-DD_hh-mm-ss" and whatever follows
};

std::optional<NameParts> PartsOf(std::string_view name)
{
    if (!name.starts_with("CH"))
        return std::nullopt;
    const std::size_t underscore = name.find('_');
    if (underscore == std::string_view::npos || underscore < 3 || underscore > 4)
        return std::nullopt;
    const std::optional<std::int64_t> channel = ParseInt(name.substr(2, underscore - 2));
    if (!channel || *channel < 1 || *channel > kMaxChannels || !IsAsciiDigit(name[2]))
        return std::nullopt;
    return NameParts{static_cast<int>(*channel), name.substr(underscore + 1)};
}

struct LanguageTexts
{
    Language language;
    SaveRecallTexts texts;
    std::string_view emptyReference; // with the slot's number
};

constexpr std::array kTexts{
    LanguageTexts{
        Language::English, {"Save/Recall", "Save Range", "All", "Screen", "During the cursor"}, "Empty\nRef %d"},
    LanguageTexts{Language::ChineseTraditional, {"儲存/叫出", "儲存範圍", "全部", "螢幕", "游標之間"}, "空\n參考 %d"},
    LanguageTexts{Language::ChineseSimplified, {"保存/调出", "保存范围", "全部", "屏幕", "光标之间"}, "空\n参考 %d"},
    LanguageTexts{Language::French,
                  {"Enregistrer/Rappeler", "Plage enregistrée", "Tout", "Écran", "Entre les curseurs"},
                  "Vide\nRéf %d"},
    LanguageTexts{Language::Spanish,
                  {"Guardar/Recuperar", "Rango guardado", "Todo", "Pantalla", "Entre los cursores"},
                  "Vacío\nRef %d"},
};

const LanguageTexts& TextsOf(Language language)
{
    const auto found = std::ranges::find(kTexts, language, &LanguageTexts::language);
    return found == kTexts.end() ? kTexts.front() : *found;
}

} // namespace

bool IsQuickSaveName(std::string_view name)
{
    return PartsOf(name).has_value();
}

int CompareQuickSaveNames(std::string_view a, std::string_view b)
{
    const std::optional<NameParts> first = PartsOf(a);
    const std::optional<NameParts> second = PartsOf(b);
    if (!first || !second)
        return 0;
    if (const int byTime = first->stamp.compare(second->stamp); byTime != 0)
        return byTime;
    return first->channel - second->channel;
}

std::optional<std::string> ReferenceLabelOf(std::string_view name)
{
    constexpr std::size_t kStampLength = 19; // YYYY-MM-DD_hh-mm-ss
    const std::optional<NameParts> parts = PartsOf(name);
    if (!parts || parts->stamp.size() < kStampLength)
        return std::nullopt;
    std::string label(parts->stamp.substr(0, kStampLength));
    label[4] = label[7] = '/';
    label[10] = '\n';
    label[13] = label[16] = ':';
    return label;
}

std::string ReferenceLabelOf(std::int64_t seconds)
{
    return FormatLocalTime(seconds, "%Y/%m/%d\n%H:%M:%S");
}

std::string EmptyReferenceLabel(int slot, Language language)
{
    return FormatRuntime(TextsOf(language).emptyReference, slot + 1);
}

const SaveRecallTexts& SaveRecallTextsOf(Language language)
{
    return TextsOf(language).texts;
}

std::filesystem::path SaveRecall::Folder() const
{
    const FileState& files = m_links.instrument.files;
    std::filesystem::path folder = files.m_strQuickSaveDir;
    if (folder.empty())
        folder = files.g_szDataFolder / "QuickSave";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    return folder;
}

std::vector<std::string> SaveRecall::ListFiles() const
{
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(Folder(), error))
    {
        const std::string name = PathToUtf8(entry.path().filename());
        if (entry.is_regular_file(error) && EndsWithNoCase(name, kExtension))
            names.push_back(name);
    }
    std::ranges::stable_sort(
        names, [](const std::string& a, const std::string& b) { return CompareQuickSaveNames(a, b) < 0; });
    return names;
}

int SaveRecall::NextChannel(int channel) const
{
    const int count = std::max(m_links.instrument.devices.ChannelCount(), 1);
    return (channel + 1) % count;
}

std::optional<SaveRecall::SaveOutcome> SaveRecall::QuickSave(int channel, WaveRange range)
{
    if (!m_pausing)
    {
        m_pause.Begin();
        m_pausing = true;
    }
    if (!m_pause.IsReached())
        return std::nullopt;
    m_pausing = false;

    const std::string name =
        "CH" + std::to_string(channel + 1) + "_" + FormatLocalTime(SecondsNow(), "%Y-%m-%d_%H-%M-%S") + ".kivw";
    SaveOutcome outcome{SaveWaveTextFile(m_links.instrument, Folder() / PathFromUtf8(name), channel, range), name};
    m_pause.End();

    Shell& shell = m_links.shell;
    switch (outcome.result)
    {
    case WaveSaveResult::Saved:
        break;
    case WaveSaveResult::RangeTooSmall:
        shell.ShowMessage("The range is too small.", BoxStyle::Error, kCaption);
        break;
    case WaveSaveResult::OverRange:
        shell.ShowMessage("The setting is over range.", BoxStyle::Error, kCaption);
        break;
    case WaveSaveResult::NoChannel:
        shell.ShowMessage("This channel has no waveform to save.", BoxStyle::Error, kCaption);
        break;
    case WaveSaveResult::NotWritten:
        shell.ShowMessage(PathToUtf8(Folder() / PathFromUtf8(name)) + " Can't Overwrite!", BoxStyle::Error, kCaption);
        break;
    }
    return outcome;
}

bool SaveRecall::LoadReference(int slot, std::string_view name)
{
    Shell& shell = m_links.shell;
    if (slot < 0 || slot >= kRefSlotCount || name.empty())
    {
        shell.Beep(BoxStyle::Error);
        return false;
    }
    switch (LoadReferenceFile(m_links, slot, Folder() / PathFromUtf8(name)))
    {
    case ReferenceLoadResult::Loaded:
        return true;
    case ReferenceLoadResult::Missing:
        shell.ShowMessage("Data omit.", BoxStyle::Ok, kCaption);
        return false;
    case ReferenceLoadResult::Refused:
        break;
    }
    shell.ShowMessage("Data Error.", BoxStyle::Ok, kCaption);
    return false;
}

void SaveRecall::ClearReference(int slot)
{
    kiv::ClearReference(m_links.instrument, slot);
}

bool SaveRecall::RemoveFile(std::string_view name)
{
    std::error_code error;
    if (!std::filesystem::remove(Folder() / PathFromUtf8(name), error))
    {
        m_links.shell.Beep(BoxStyle::Error);
        return false;
    }
    return true;
}

} // namespace kiv
