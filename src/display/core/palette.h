// The colour table of the screen. Settings store colours as indexes into it, so its order is fixed.
#pragma once

#include "base/geometry.h"

#include <array>

namespace kiv::palette
{

constexpr int kSize = 47;

// Entries with a fixed role.
constexpr int kBlack = 0;
constexpr int kNavy = 1;
constexpr int kSilver = 7;
constexpr int kGrey = 8;
constexpr int kAqua = 11;
constexpr int kRed = 12;
constexpr int kWhite = 15;
constexpr int kZoomHandle = 41;
constexpr int kNearWhite = 42;
constexpr int kScrollBar = 43;

/// Entries 0 to 15 are the base colours; their index holds one bit each for blue, green, red and brightness.
constexpr int kBaseColours = 16;
constexpr int kBrightBit = 8;

/// Entries 25 to 40 repeat the base colours, and their pens are dotted.
constexpr int kFirstDotted = 25;

constexpr bool IsDotted(int entry)
{
    return entry >= kFirstDotted && entry < kFirstDotted + kBaseColours;
}

constexpr std::array<Colour, kSize> kColours = {
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0, // base colours, dark
    0x707070, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF, // base colours, bright
    0x000000,                                                                       //
    0x00C0C0, 0x008080, 0x004040, 0x002020, 0xC0C000, 0x808000, 0x404000, 0x202000, // fading yellow and aqua
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0, // dotted, dark
    0x707070, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF, // dotted, bright
    0xE4A6FF, 0xFBFFFF, 0xFFB56B, 0x35C7FF, 0x0061C5, 0xFF6BD2,                     // further channel colours
};

/// `entry` when it is in the table, else white.
constexpr int Checked(int entry)
{
    return entry >= 0 && entry < kSize ? entry : kWhite;
}

constexpr Colour ColourOf(int entry)
{
    return kColours[Checked(entry)];
}

/// The half-intensity counterpart of a bright base colour other than grey and white; other entries stay.
constexpr int Darkened(int entry)
{
    return entry > kGrey && entry < kWhite ? entry - kBrightBit : entry;
}

/// A channel colour made fit for white paper: bright colours darken and the whites turn black.
constexpr int Simplified(int entry)
{
    return entry == kWhite || entry == kNearWhite ? kBlack : Darkened(entry);
}

/// Exchanges pure white and black, as texts on white paper need it.
constexpr Colour Swapped(Colour colour)
{
    if (colour == kColours[kWhite])
        return kColours[kBlack];
    return colour == kColours[kBlack] ? kColours[kWhite] : colour;
}

} // namespace kiv::palette
