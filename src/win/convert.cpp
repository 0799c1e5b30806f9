#include "win/convert.h"

namespace kiv::win
{

std::wstring ToWide(std::string_view text, UINT codePage)
{
    // No code page turns one byte into more than one UTF-16 unit.
    std::wstring wide(text.size(), L'\0');
    const int length = static_cast<int>(text.size());
    wide.resize(MultiByteToWideChar(codePage, 0, text.data(), length, wide.data(), length));
    return wide;
}

std::string FromWide(std::wstring_view text, UINT codePage)
{
    constexpr int kMostBytesPerUnit = 4;
    std::string narrow(text.size() * kMostBytesPerUnit, '\0');
    narrow.resize(WideCharToMultiByte(codePage, 0, text.data(), static_cast<int>(text.size()), narrow.data(),
                                      static_cast<int>(narrow.size()), nullptr, nullptr));
    return narrow;
}

} // namespace kiv::win
