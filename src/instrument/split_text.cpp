#include "instrument/split_text.h"

#include "base/text.h"

namespace kiv
{
namespace
{

class FieldScanner
{
public:
    FieldScanner(std::string_view text, std::string_view separators, SplitOptions options)
        : m_rest(options.keepEmpty ? text : TrimLeft(text, separators)), m_separators(separators), m_options(options)
    {
    }

    bool AtEnd() const { return m_rest.empty(); }
    bool EndedWithSeparator() const { return m_endedWithSeparator; }

    std::string TakeField()
    {
        std::string field;
        while (m_rest.starts_with(' ') || m_rest.starts_with('\t'))
            field += TakeCharacter();

        bool quoted = false;
        m_endedWithSeparator = false;
        while (!AtEnd() && (quoted || !SkipSeparator()))
        {
            const char character = TakeCharacter();
            if (m_options.quotes && character == '"')
            {
                if (quoted)
                {
                    SkipSeparator();
                    break;
                }
                quoted = true;
            }
            else if (!m_options.escapes || character != '\\')
            {
                field += character;
            }
            else if (!AtEnd())
            {
                field += TakeCharacter();
            }
        }
        return m_options.trim ? std::string(Trim(field)) : field;
    }

private:
    char TakeCharacter()
    {
        const char character = m_rest.front();
        m_rest.remove_prefix(1);
        return character;
    }

    bool SkipSeparator()
    {
        m_endedWithSeparator = !AtEnd() && m_separators.find(m_rest.front()) != std::string_view::npos;
        if (m_endedWithSeparator)
            m_rest.remove_prefix(1);
        return m_endedWithSeparator;
    }

    std::string_view m_rest;
    std::string_view m_separators;
    SplitOptions m_options;
    bool m_endedWithSeparator = false;
};

} // namespace

std::vector<std::string> SplitText(std::string_view text, std::string_view separators, SplitOptions options)
{
    std::vector<std::string> fields;
    const auto add = [&](std::string field) {
        const bool full = options.maxCount > 0 && fields.size() == options.maxCount;
        if (!full && (options.keepEmpty || !field.empty()))
            fields.push_back(std::move(field));
    };

    FieldScanner scanner(separators.empty() ? std::string_view{} : text, separators, options);
    while (!scanner.AtEnd())
        add(scanner.TakeField());
    if (scanner.EndedWithSeparator())
        add({});
    return fields;
}

} // namespace kiv
