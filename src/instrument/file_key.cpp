#include "instrument/file_key.h"

#include "base/encoding.h"
#include "base/file.h"
#include "base/format.h"
#include "base/parse.h"
#include "base/text.h"

#include <algorithm>
#include <fstream>
#include <utility>

namespace kiv
{
namespace
{

namespace fs = std::filesystem;

constexpr std::string_view kKeyPrefix = "SOFTWARE\\";
constexpr std::string_view kExtension = ".ybr";
constexpr std::uint64_t kLargestFile = 16 << 20;
constexpr std::size_t kBytesPerLine = 16;
constexpr std::size_t kCharactersPerByte = 3;

bool StaysInItsFolder(std::string_view name)
{
    return name != ".." && name.find_first_of("/:") == name.npos;
}

/// Empty if the key path names no file below the documents folder.
fs::path FileOfKey(const fs::path& documentsFolder, std::string_view keyPath)
{
    if (!StartsWithNoCase(keyPath, kKeyPrefix))
        return {};
    fs::path path = documentsFolder;
    for (const std::string_view name : Split(keyPath.substr(kKeyPrefix.size()), '\\'))
    {
        if (!StaysInItsFolder(name))
            return {};
        path /= PathFromUtf8(name);
    }
    return path += kExtension;
}

/// Appending cannot harm a file that another instance has made meanwhile.
bool CreateEmpty(const fs::path& path)
{
    std::error_code ignored;
    fs::create_directories(path.parent_path(), ignored);
    return std::ofstream(path, std::ios::app).is_open();
}

std::optional<std::string> ReadIfWritable(const fs::path& path)
{
    if (!std::fstream(path, std::ios::in | std::ios::out).is_open())
        return std::nullopt;
    return ReadWholeText(path, kLargestFile);
}

} // namespace

fs::path SettingsFolder(const fs::path& documentsFolder)
{
    return FileOfKey(documentsFolder, kEnvironmentKey).parent_path();
}

CWoFileKey::CWoFileKey(fs::path documentsFolder) : m_documentsFolder(std::move(documentsFolder)) {}

CWoFileKey::~CWoFileKey()
{
    Close();
}

KeyState CWoFileKey::Create(std::string_view keyPath)
{
    Close();
    fs::path path = FileOfKey(m_documentsFolder, keyPath);
    const bool existed = PathExists(path);
    if (path.empty() || (!existed && !CreateEmpty(path)))
        return KeyState::Unusable;
    const std::optional<std::string> text = ReadIfWritable(path);
    if (!text)
        return KeyState::Unusable;
    m_path = std::move(path);
    m_content = KeyFileText(*text);
    return existed ? KeyState::Opened : KeyState::Created;
}

bool CWoFileKey::Close()
{
    const fs::path path = std::exchange(m_path, {});
    const KeyFileText changes = std::exchange(m_changes, {});
    m_content = {};
    if (path.empty() || changes.IsEmpty())
        return !path.empty();

    const std::optional<std::string> oldText = ReadIfWritable(path);
    if (!oldText)
        return false;
    KeyFileText content(*oldText);
    content.SetAll(changes);
    const std::string newText = content.Text();
    return newText == *oldText || WriteWholeFile(path, newText);
}

bool CWoFileKey::HasValue(std::string_view name) const
{
    return m_content.Find(name).has_value();
}

std::int32_t CWoFileKey::QueryDWORDValue(std::string_view name, std::int32_t fallback) const
{
    const auto value = m_content.Find(name);
    return value ? LeadingInt(*value) : fallback;
}

std::int64_t CWoFileKey::QueryQWORDValue(std::string_view name, std::int64_t fallback) const
{
    const auto value = m_content.Find(name);
    return value ? LeadingInt64(*value) : fallback;
}

std::string CWoFileKey::QueryStringValue(std::string_view name, std::string_view fallback) const
{
    const auto value = m_content.Find(name);
    return value ? FromAnsi(*value) : std::string(fallback);
}

bool CWoFileKey::QueryBinaryValue(std::string_view name, std::span<std::uint8_t> bytes) const
{
    std::string_view rest = m_content.Find(name).value_or("");
    for (std::uint8_t& byte : bytes)
    {
        rest = TrimLeft(rest, "\r\n");
        if (rest.empty())
            return false;
        const std::string_view item = rest.substr(0, kCharactersPerByte);
        byte = static_cast<std::uint8_t>(LeadingInt64(item, 16));
        rest.remove_prefix(item.size());
    }
    return HasValue(name);
}

void CWoFileKey::SetDWORDValue(std::string_view name, std::int32_t value)
{
    SetQWORDValue(name, value);
}

void CWoFileKey::SetQWORDValue(std::string_view name, std::int64_t value)
{
    Set(name, Format("%I64d", value));
}

bool CWoFileKey::SetStringValue(std::string_view name, std::string_view text)
{
    const bool storable = std::ranges::none_of(text, [](char c) { return c == '\r' || c == '\n' || c == '\0'; });
    if (storable)
        Set(name, ToAnsi(text));
    return storable;
}

void CWoFileKey::SetBinaryValue(std::string_view name, ByteView bytes)
{
    std::string value;
    for (std::size_t i = 0; i < bytes.size(); ++i)
    {
        if (i > 0 && i % kBytesPerLine == 0)
            value += "\r\n";
        AppendFormat(value, "%02X ", bytes[i]);
    }
    Set(name, value);
}

void CWoFileKey::Set(std::string_view name, std::string_view value)
{
    if (m_path.empty())
        return;
    m_content.Set(name, value);
    m_changes.Set(name, value);
}

} // namespace kiv
