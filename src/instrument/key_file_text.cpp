#include "instrument/key_file_text.h"

#include "base/format.h"
#include "base/text.h"

#include <algorithm>

namespace kiv
{
namespace
{

constexpr std::string_view kLineBreak = "\r\n";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF"; // Some editors add it.

/// A value may itself begin with "[", so a line where a value is due counts as a name only if it is nothing else.
bool StartsRecord(std::string_view line, bool valueIsDue)
{
    line = Trim(line);
    return line.starts_with('[') && (valueIsDue ? line.ends_with(']') : Contains(line, "]"));
}

/// A value ends at the first ";" that ends a line; any other is part of a text.
std::string_view ValueIn(std::string_view body)
{
    body = TrimLeft(body, kLineBreak);
    for (std::size_t end = body.find(';'); end != body.npos; end = body.find(';', end + 1))
    {
        const std::string_view rest = TrimLeft(body.substr(end + 1), " \t\r");
        if (rest.empty() || rest.starts_with('\n'))
            return body.substr(0, end);
    }
    return TrimRight(body, kLineBreak);
}

} // namespace

KeyFileText::KeyFileText(std::string_view text)
{
    text = text.substr(0, text.find('\0'));
    if (text.starts_with(kByteOrderMark))
    { // kept, so that the text is written back as it was read
        m_preamble = kByteOrderMark;
        text.remove_prefix(kByteOrderMark.size());
    }

    bool valueIsDue = false;
    while (!text.empty())
    {
        const std::string_view start = text;
        TakeUntil(text, '\n');
        std::string_view line = start.substr(0, start.size() - text.size());
        if (StartsRecord(line, valueIsDue))
        {
            TakeUntil(line, '[');
            m_records.push_back({std::string(TakeUntil(line, ']')), {}});
            valueIsDue = true;
        }
        (m_records.empty() ? m_preamble : m_records.back().body) += line;
        valueIsDue = valueIsDue && Trim(line).empty();
    }
}

std::optional<std::string_view> KeyFileText::Find(std::string_view name) const
{
    const auto record = std::ranges::find(m_records, name, &Record::name);
    if (record == m_records.end())
        return std::nullopt;
    return ValueIn(record->body);
}

void KeyFileText::Set(std::string_view name, std::string_view value)
{
    Put({std::string(name), Format("\r\n%s;\r\n", value)});
}

void KeyFileText::SetAll(const KeyFileText& changes)
{
    for (const Record& record : changes.m_records)
        Put(record);
}

void KeyFileText::Put(Record record)
{
    const auto old = std::ranges::find(m_records, record.name, &Record::name);
    if (old != m_records.end())
        *old = std::move(record);
    else
        m_records.push_back(std::move(record));
}

std::string KeyFileText::Text() const
{
    std::string text = m_preamble;
    for (const Record& record : m_records)
    {
        if (!text.empty() && text != kByteOrderMark && !text.ends_with('\n'))
            text += kLineBreak;
        AppendFormat(text, "[%s]%s", record.name, record.body);
    }
    return text;
}

} // namespace kiv
