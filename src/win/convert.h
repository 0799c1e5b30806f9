// The border between the program's types and Windows': UTF-8 and UTF-16, points and rectangles.
#pragma once

#include "base/geometry.h"

#include <string>
#include <string_view>
#include <windows.h>

namespace kiv::win
{

std::wstring ToWide(std::string_view text, UINT codePage = CP_UTF8);
std::string FromWide(std::wstring_view text, UINT codePage = CP_UTF8);

constexpr RECT ToNative(const Rect& r)
{
    return {r.left, r.top, r.right, r.bottom};
}
constexpr POINT ToNative(Point p)
{
    return {p.x, p.y};
}
constexpr Rect FromNative(const RECT& r)
{
    return {int(r.left), int(r.top), int(r.right), int(r.bottom)};
}
constexpr Point FromNative(POINT p)
{
    return {int(p.x), int(p.y)};
}

/// The signed coordinates that pointer messages pack into their second parameter.
constexpr Point UnpackPoint(LPARAM packed)
{
    return {static_cast<short>(LOWORD(packed)), static_cast<short>(HIWORD(packed))};
}

} // namespace kiv::win
