// The settings store: small text files under the user's documents folder, addressed like registry keys.
#pragma once

#include "base/bytes.h"
#include "instrument/key_file_text.h"

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace kiv
{

/// The environment's key. Those of the units and of the setup slots are this, a backslash and a name.
inline constexpr std::string_view kEnvironmentKey = R"(SOFTWARE\Morvik\KIV\Environment)";

/// The folder below the documents folder that holds every settings file, the environment's and the others.
std::filesystem::path SettingsFolder(const std::filesystem::path& documentsFolder);

enum class KeyState
{
    Opened,   ///< The file existed and was read.
    Created,  ///< The file was missing and is now there, empty.
    Unusable, ///< A bad key path, or a read-only or locked file. Queries give defaults and nothing is written.
};

/// One settings file: Create reads it, queries and sets work in memory, and Close writes it once.
class CWoFileKey
{
public:
    explicit CWoFileKey(std::filesystem::path documentsFolder);
    ~CWoFileKey();
    CWoFileKey(const CWoFileKey&) = delete;
    CWoFileKey& operator=(const CWoFileKey&) = delete;

    /// Closes the previous key and opens this one: "SOFTWARE\A\B" is the file A/B.ybr, made if it is missing.
    KeyState Create(std::string_view keyPath);

    /// Stores what was set; a failure leaves the old file whole. False if the key is unusable or the write failed.
    /// Values that others stored since Create are kept. The destructor closes too.
    bool Close();

    bool HasValue(std::string_view name) const;

    std::int32_t QueryDWORDValue(std::string_view name, std::int32_t fallback) const;
    std::int64_t QueryQWORDValue(std::string_view name, std::int64_t fallback) const;
    std::string QueryStringValue(std::string_view name, std::string_view fallback = {}) const;

    /// Fills `bytes` from the start of the value. False if it is absent or shorter; `bytes` is then partly filled.
    bool QueryBinaryValue(std::string_view name, std::span<std::uint8_t> bytes) const;

    /// The binary value as a packed record or an array. On false `record` is unchanged.
    template <Storable T>
    bool QueryRecord(std::string_view name, T& record) const
    {
        Bytes bytes(sizeof(T));
        const bool complete = QueryBinaryValue(name, bytes);
        if (complete)
            std::memcpy(&record, bytes.data(), sizeof(T));
        return complete;
    }

    void SetDWORDValue(std::string_view name, std::int32_t value);
    void SetQWORDValue(std::string_view name, std::int64_t value);

    /// Takes UTF-8 and stores it in the ANSI code page. A text with a line break or a NUL is refused with false.
    bool SetStringValue(std::string_view name, std::string_view text);

    void SetBinaryValue(std::string_view name, ByteView bytes);
    template <Storable T>
    void SetRecord(std::string_view name, const T& record)
    {
        SetBinaryValue(name, BytesOf(record));
    }

private:
    void Set(std::string_view name, std::string_view value);

    std::filesystem::path m_documentsFolder;
    std::filesystem::path m_path; ///< Empty unless a usable key is open.
    KeyFileText m_content;
    KeyFileText m_changes;
};

} // namespace kiv
