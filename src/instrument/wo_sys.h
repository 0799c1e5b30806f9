// The language and text service: interface texts in the current language, and values with their units.
#pragma once

#include "instrument/text_ids.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace kiv
{

class CWoFileKey;

/// The values are Windows language ids, as "LangCurID" stores them.
enum class Language : std::uint16_t
{
    ChineseTraditional = 1028,
    ChineseSimplified = 2052,
    English = 1033,
    Spanish = 10,
    French = 1036,
};

/// In the order in which the user is offered them.
inline constexpr std::array kLanguages{Language::ChineseTraditional, Language::ChineseSimplified, Language::English,
                                       Language::Spanish, Language::French};

/// Its only state is the process's current language, so every operation is static and safe on any thread.
class woSys
{
public:
    woSys() = delete;

    static Language CurrentLanguage();
    /// Makes the language the current one and applies it to the calling thread, whose language decides in which of
    /// its languages a dialog opens and in which the system's own texts appear.
    static void ApplyLanguage(Language language);
    /// Applies the current language to the calling thread. Every thread of the program does so as it starts
    /// (StartThread), and a box does again before it opens.
    static void ApplyLanguage();

    /// Gives a thread a language. The program's start connects it; without one, only the current language changes.
    using ThreadLanguage = void (*)(Language language);
    static void ConnectThreadLanguage(ThreadLanguage apply);

    /// The text that names a language.
    static TextId GetLanguageNameId(Language language = CurrentLanguage());

    /// Chooses and applies the language at start: the stored one, else the system's. A system whose own language is
    /// English, or one that we lack, always starts in English. Creates the empty environment file on a fresh account.
    static void LoadLanguage(const std::filesystem::path& documentsFolder, std::uint16_t systemLanguageId);

    /// Stores the current language. On false the caller shows kSaveLanguageError.
    [[nodiscard]] static bool SaveLanguage(const std::filesystem::path& documentsFolder);
    static constexpr std::string_view kSaveLanguageError = "Create Registry Error!";
    /// Sets the current language in an open environment key, so that it is written together with the rest.
    static void StoreLanguage(CWoFileKey& key);

    /// The text in UTF-8; empty for an unknown id.
    static std::string LoadText(TextId id, Language language = CurrentLanguage());

    /// The text with its "%d" filled with index + 1: "CH%d Probe" and 0 give "CH1 Probe". For other numbers use
    /// FormatRuntime on LoadText.
    static std::string LoadTextFormat1(TextId id, int index);

    /// "1.5 KHz", with at most two decimals and no sign; "--- Hz" for 0.
    static std::string FormatFrequency(std::int64_t millihertz);

    /// For FormatTime: always two decimals, or as many as reach down to a nanosecond. Whole values have none.
    static constexpr int kTwoDecimals = -1;
    static constexpr int kToNanoseconds = -2;

    /// "2.5 us". `decimals` is the most to show (trailing zeros are dropped), or one of the constants above.
    static std::string FormatTime(std::int64_t picoseconds, int decimals);

    /// "123.46 mV", or with `asCurrent` the current through a probe of that sensitivity, "500 mA". Without
    /// `fixedDecimals` a whole voltage has no decimals and a current is cut to a whole number of its unit.
    static std::string FormatVoltage(std::int64_t microvolts, bool asCurrent = false, int microvoltsPerAmpere = 0,
                                     bool fixedDecimals = false);
};

} // namespace kiv
