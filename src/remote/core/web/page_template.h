// The page templates that the form handler fills in: a page with one number replaced by "%d".
#pragma once

#include <string>
#include <string_view>

namespace kiv::web
{

/// The page with the first `number` (which may carry quotation marks) replaced by the placeholder in its place.
std::string MakeTemplate(std::string_view page, std::string_view number);

} // namespace kiv::web
