// The text of a settings file: records of the form "[name]" CR LF value ";" CR LF, in the order first written.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kiv
{

/// Records that are not set keep their bytes, whatever a hand has done to them.
class KeyFileText
{
public:
    KeyFileText() = default;
    explicit KeyFileText(std::string_view text);

    /// The value of the first record of exactly that name.
    std::optional<std::string_view> Find(std::string_view name) const;

    /// Replaces the record in its place, or appends it.
    void Set(std::string_view name, std::string_view value);
    void SetAll(const KeyFileText& changes);

    bool IsEmpty() const { return m_records.empty(); }
    std::string Text() const;

private:
    struct Record
    {
        std::string name;
        std::string body; ///< Everything from the "]" to the next record.
    };

    void Put(Record record);

    std::string m_preamble; ///< What stands before the first record.
    std::vector<Record> m_records;
};

} // namespace kiv
