// The pictures that side-panel items and their pickers show in place of a text.
#pragma once

#include "base/geometry.h"

#include <array>

namespace kiv
{

/// The values are resource ids. The build draws each from the picture of the same name in resources/art/pictures.svg.
enum class PanelPicture
{
    None = 0,

    GateAnd = 332,
    GateOr = 331,
    GateNand = 333,
    GateNor = 334,
    GateAndNotA = 336,
    GateOrNotA = 337,
    GateNandNotA = 338,
    GateNorNotA = 339,
    GateAndNotB = 340,
    GateOrNotB = 341,
    GateNandNotB = 342,
    GateNorNotB = 335,

    PulsePositive = 344,
    PulseNegative = 345,
    PulseEither = 346,

    RuntPositive = 358,
    RuntNegative = 359,
    RuntEither = 360,
    RuntPositiveTimed = 361,
    RuntNegativeTimed = 362,
    RuntEitherTimed = 363,
    RuntPositiveLonger = 364,
    RuntNegativeLonger = 365,
    RuntEitherLonger = 366,
    RuntPositiveEqual = 367,
    RuntNegativeEqual = 368,
    RuntEitherEqual = 369,
    RuntPositiveUnequal = 370,
    RuntNegativeUnequal = 371,
    RuntEitherUnequal = 388,

    ClockRising = 401,
    ClockEither = 402,

    StaysHigh = 398,
    StaysLow = 399,
    StaysEither = 397,

    Off = 431,
    MathXy = 432,
    MathAdd = 433,
    MathSubtract = 434,
    MathMultiply = 435,
    MathDivide = 436,
    MathAbs = 437,
    MathSqrt = 438,
    MathLog = 439,
    MathLn = 440,
    MathExp = 441,
    MathIntegral = 430,
    MathDerivative = 444,

    SetupRising = 463,
    SetupFalling = 464,
    SetupEither = 459,
    HoldRising = 460,
    HoldFalling = 461,
    HoldEither = 462,

    TransitionRising = 484,
    TransitionFalling = 485,

    BTrigRiseRise = 480,
    BTrigRiseFall = 481,
    BTrigFallRise = 482,
    BTrigFallFall = 475,

    BEventRiseRise = 476,
    BEventRiseFall = 477,
    BEventFallRise = 478,
    BEventFallFall = 479,

    WindowLeave = 488,
    WindowEnter = 489,
};

/// The part of a picture that fills a whole item, and the part that fills one of its two lines.
inline constexpr Rect kTallPictureArea{0, 0, 240, 110};
inline constexpr Rect kShortPictureArea{0, 0, 240, 55};

/// Each list is indexed by the setting that it shows.
namespace pictures
{

using enum PanelPicture;

inline constexpr std::array kPattern{GateAnd,      GateOr,      GateNand,    GateNor,    GateAndNotA,  GateOrNotA,
                                     GateNandNotA, GateNorNotA, GateAndNotB, GateOrNotB, GateNandNotB, GateNorNotB};
inline constexpr std::array kWidth{PulsePositive, PulseNegative, PulseEither};
inline constexpr std::array kRunt{RuntPositive,        RuntNegative,        RuntEither,         RuntPositiveTimed,
                                  RuntNegativeTimed,   RuntEitherTimed,     RuntPositiveLonger, RuntNegativeLonger,
                                  RuntEitherLonger,    RuntPositiveEqual,   RuntNegativeEqual,  RuntEitherEqual,
                                  RuntPositiveUnequal, RuntNegativeUnequal, RuntEitherUnequal};
inline constexpr std::array kState{ClockRising, ClockEither};
inline constexpr std::array kTimeout{StaysHigh, StaysLow, StaysEither};
inline constexpr std::array kMath{Off,      MathXy,  MathAdd, MathSubtract, MathMultiply, MathDivide,    MathAbs,
                                  MathSqrt, MathLog, MathLn,  MathExp,      MathIntegral, MathDerivative};
inline constexpr std::array kSetup{SetupRising, SetupFalling, SetupEither, Off};
inline constexpr std::array kHold{HoldRising, HoldFalling, HoldEither, Off};
inline constexpr std::array kTransition{TransitionRising, TransitionFalling};
inline constexpr std::array kBTrig{BTrigRiseRise, BTrigRiseFall, BTrigFallRise, BTrigFallFall};
inline constexpr std::array kBEvent{BEventRiseRise, BEventRiseFall, BEventFallRise, BEventFallFall};
inline constexpr std::array kWindow{WindowLeave, WindowEnter};

} // namespace pictures
} // namespace kiv
