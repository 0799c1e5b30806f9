// The ARINC 429 equipment list. The settings store a position in this list; the decode page and the decoder both
// need the identifier at that position.
#pragma once

namespace kiv
{

inline constexpr int kArinc429EquipmentCount = 248;

// The identifiers ascend from 000, with 0BB listed twice, and end with 241 and 341. Positions outside the list give 0.
constexpr int Arinc429EquipmentId(int position)
{
    constexpr int kListedTwice = 0x0BB;
    if (position < 0 || position >= kArinc429EquipmentCount)
    {
        return 0;
    }
    if (position >= kArinc429EquipmentCount - 2)
    {
        return position == kArinc429EquipmentCount - 1 ? 0x341 : 0x241;
    }
    return position <= kListedTwice ? position : position - 1;
}

} // namespace kiv
