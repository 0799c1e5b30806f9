#include "remote/core/web/page_template.h"

namespace kiv::web
{

std::string MakeTemplate(std::string_view page, std::string_view number)
{
    std::string text(page);
    const std::size_t at = text.find(number);
    if (at == std::string::npos)
        return text;
    const bool quoted = number.starts_with('"');
    text.replace(at, number.size(), quoted ? "\"%d\"" : "%d");
    return text;
}

} // namespace kiv::web
