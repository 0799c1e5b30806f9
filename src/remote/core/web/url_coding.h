// The codings of URLs and of HTML text that the web server and the remote viewer use.
#pragma once

#include <string>
#include <string_view>

namespace kiv::web
{

enum class PlusRule
{
    Keep,       ///< a path: '+' stays '+'
    MeansSpace, ///< a form or a query
};

/// Percent-decoding. "%%" gives one '%'; a '%' that is not followed by two hexadecimal digits stays as it is.
std::string UrlDecodePath(std::string_view text, PlusRule plus);

/// Form encoding: digits, letters, '=' and '-' stay, a space becomes '+', every other byte "%xx" in lower case.
std::string UrlEncode(std::string_view text);

/// For a link: every byte but the unreserved ones and '/' as "%XX".
std::string PercentEncodePath(std::string_view text);

/// For text and attribute values in HTML: & < > " and ' as entities.
std::string HtmlEscape(std::string_view text);

} // namespace kiv::web
