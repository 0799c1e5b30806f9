#include "instrument/wo_sys.h"

#include "base/format.h"
#include "instrument/file_key.h"
#include "instrument/texts.h"

#include <algorithm>
#include <atomic>

namespace kiv
{
namespace
{

constexpr std::string_view kLanguageValue = "LangCurID";

struct LanguageEntry
{
    Language language;
    TextId name;
    std::string_view TextEntry::* column;
};

constexpr LanguageEntry kEnglish{Language::English, TextId::English, &TextEntry::english};
constexpr LanguageEntry kOtherLanguages[] = {
    {Language::ChineseTraditional, TextId::ChineseTraditional, &TextEntry::chineseTraditional},
    {Language::ChineseSimplified, TextId::ChineseSimplified, &TextEntry::chineseSimplified},
    {Language::Spanish, TextId::Spanish, &TextEntry::spanish},
    {Language::French, TextId::French, &TextEntry::french},
};

std::atomic<Language> g_currentLanguage = Language::English;
std::atomic<woSys::ThreadLanguage> g_threadLanguage = nullptr;

const LanguageEntry& EntryOf(Language language)
{
    const auto* found = std::ranges::find(kOtherLanguages, language, &LanguageEntry::language);
    return found != std::end(kOtherLanguages) ? *found : kEnglish;
}

/// Windows names Spanish only together with a country, and every country gets our one Spanish.
Language LanguageOfSystem(std::uint16_t id)
{
    constexpr std::uint16_t kPrimaryLanguageMask = 0x3FF;
    if (static_cast<Language>(id & kPrimaryLanguageMask) == Language::Spanish)
        return Language::Spanish;
    return EntryOf(static_cast<Language>(id)).language;
}

} // namespace

Language woSys::CurrentLanguage()
{
    return g_currentLanguage;
}

void woSys::ApplyLanguage(Language language)
{
    g_currentLanguage = EntryOf(language).language;
    ApplyLanguage();
}

void woSys::ApplyLanguage()
{
    if (const ThreadLanguage apply = g_threadLanguage)
        apply(g_currentLanguage);
}

void woSys::ConnectThreadLanguage(ThreadLanguage apply)
{
    g_threadLanguage = apply;
}

TextId woSys::GetLanguageNameId(Language language)
{
    return EntryOf(language).name;
}

void woSys::LoadLanguage(const std::filesystem::path& documentsFolder, std::uint16_t systemLanguageId)
{
    CWoFileKey key(documentsFolder);
    key.Create(kEnvironmentKey);
    Language language = LanguageOfSystem(systemLanguageId);
    if (language != Language::English)
        key.QueryRecord(kLanguageValue, language);
    ApplyLanguage(language);
}

bool woSys::SaveLanguage(const std::filesystem::path& documentsFolder)
{
    CWoFileKey key(documentsFolder);
    key.Create(kEnvironmentKey);
    StoreLanguage(key);
    return key.Close();
}

void woSys::StoreLanguage(CWoFileKey& key)
{
    key.SetRecord(kLanguageValue, CurrentLanguage());
}

std::string woSys::LoadText(TextId id, Language language)
{
    const std::span texts = AllTexts();
    const auto entry = std::ranges::lower_bound(texts, id, {}, &TextEntry::id);
    if (entry == texts.end() || entry->id != id)
        return {};
    return std::string((*entry).*EntryOf(language).column);
}

std::string woSys::LoadTextFormat1(TextId id, int index)
{
    return FormatRuntime(LoadText(id), index + 1);
}

} // namespace kiv
