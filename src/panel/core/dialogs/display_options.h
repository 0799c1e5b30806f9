// The options of the "Customize Configuration" tree: a working copy of their values, and the tree's shape.
#pragma once

#include "hwapi/channels.h"

#include <string>
#include <vector>

namespace kiv
{

struct Instrument;

/// A check is 0 or 1; a choice is the number of its radio item. The initial values are those of "Default".
struct DisplayOptions
{
    static DisplayOptions Of(const Instrument& instrument);
    void ApplyTo(Instrument& instrument) const;

    int wordOnWhite = 1;
    int printOnWhite = 1;
    int printSmart = 1;
    int previewOnWhite = 1;
    int previewSmart = 1;
    int gridType = 0;
    int beep = 0;
    int showLabels = 0;
    int autoRoll = 0;
    int showMath = 0;
    int generatorMethod = 0;
    int timeScale = 0;
    int hints = 0;
    /// As swatches of the colour picker.
    PerChannel<int> colours{14, 11, 10, 13, 9, 12, 14, 11, 10, 13, 9, 12};
    PerChannel<std::string> labels{"CH1", "CH2", "CH3", "CH4",  "CH5",  "CH6",
                                   "CH7", "CH8", "CH9", "CH10", "CH11", "CH12"};
};

struct OptionItem
{
    enum class Kind
    {
        Radio,
        Check,
        Colour,
        Label
    };

    std::string Text(const DisplayOptions& options) const;
    /// Its picture in the tree's strip.
    int Image(const DisplayOptions& options) const;
    /// Switches a radio item on or toggles a check item.
    void Press(DisplayOptions& options) const;

    Kind kind;
    std::string caption;
    int DisplayOptions::* field = nullptr;
    /// What a radio item sets its field to; the channel of a colour or label.
    int value = 0;
};

struct OptionGroup
{
    std::string caption;
    int image;
    std::vector<OptionItem> items;
};

/// In the current language. Only units with on-board calibration have generators.
std::vector<OptionGroup> OptionTree(bool withGenerators);

} // namespace kiv
