#include "kivrun/core/rig.h"

#include "base/format.h"
#include "base/parse.h"
#include "base/text.h"

namespace kiv::sim
{
namespace
{

using Text = std::string_view;

struct Statement
{
    int line;
    std::string text;
};

/// The lines without comments. One that ends in a comma or a backslash goes on in the next.
std::vector<Statement> SplitStatements(Text text)
{
    constexpr Text kByteOrderMark = "\xEF\xBB\xBF";
    if (text.starts_with(kByteOrderMark))
        text.remove_prefix(kByteOrderMark.size());

    std::vector<Statement> statements;
    bool continued = false;
    for (int number = 1; !text.empty(); ++number)
    {
        Text line = TakeUntil(text, '\n');
        line = Trim(line.substr(0, line.find_first_of("#;")));
        if (line.empty())
            continue;
        if (!continued)
            statements.push_back({number, {}});
        continued = line.ends_with(',') || line.ends_with('\\');
        statements.back().text += line;
        if (line.ends_with('\\'))
            statements.back().text.back() = ' ';
    }
    return statements;
}

bool ParseYesNo(Text text)
{
    if (text != "yes" && text != "no")
        throw RigError("expected yes or no");
    return text == "yes";
}

std::int64_t ParseCount(Text text)
{
    const std::optional<std::int64_t> count = ParseInt(text);
    if (!count)
        throw RigError("expected a whole number");
    return *count;
}

ModelCode ParseModel(Text text)
{
    const std::optional<std::int64_t> code = StartsWithNoCase(text, "0x") ? ParseInt(text.substr(2), 16) : std::nullopt;
    if (!code || *code <= 0 || *code > 0xFFFF)
        throw RigError("expected a model code such as 0x7A53");
    return static_cast<ModelCode>(*code);
}

std::string ParseName(Text text, std::size_t longest)
{
    if (text.empty() || text.size() > longest)
        throw RigError(Format("expected 1 to %d characters", longest));
    return std::string(text);
}

FactoryBlock ParseFactoryBlock(Text text)
{
    if (text != "measured" && text != "nominal")
        throw RigError("expected measured or nominal");
    return text == "nominal" ? FactoryBlock::Nominal : FactoryBlock::Measured;
}

// Only a block with measured values can tell the program that the unit is the variant.
void CheckVariantBlock(const RigUnit& unit)
{
    if (unit.variant && unit.factoryBlock == FactoryBlock::Nominal)
        throw RigError("the variant's factory block is a measured one");
}

double ParseProbeGain(Text text)
{
    return text == "ref" ? 0 : 1 / ParseQuantity(text, {"x", 1, 10'000});
}

template <typename Section>
struct Key
{
    Text name;
    void (*read)(Section&, Text);
};

constexpr Key<Rig> kRigKeys[] = {
    {"speed", [](Rig& rig, Text text) { rig.speed = ParseQuantity(text, {"x", 0.01, 1000}); }},
    {"log", [](Rig& rig, Text text) { rig.logFile = text; }},
    {"stack-cable", [](Rig& rig, Text text) { rig.stackCable = ParseYesNo(text); }},
};

constexpr Key<RigUnit> kUnitKeys[] = {
    {"model", [](RigUnit& unit, Text text) { unit.model = ParseModel(text); }},
    {"name", [](RigUnit& unit, Text text) { unit.name = ParseName(text, sizeof DeviceRecord::modelName - 1); }},
    {"id", [](RigUnit& unit, Text text) { unit.id = ParseName(text, sizeof DeviceRecord::deviceId); }},
    {"variant",
     [](RigUnit& unit, Text text) {
         unit.variant = ParseYesNo(text);
         CheckVariantBlock(unit);
     }},
    {"factory-block",
     [](RigUnit& unit, Text text) {
         unit.factoryBlock = ParseFactoryBlock(text);
         CheckVariantBlock(unit);
     }},
    {"ch1", [](RigUnit& unit, Text text) { unit.inputs[0].signal = ParseSignal(text); }},
    {"ch2", [](RigUnit& unit, Text text) { unit.inputs[1].signal = ParseSignal(text); }},
    {"ext", [](RigUnit& unit, Text text) { unit.external = ParseSignal(text); }},
    {"probe1", [](RigUnit& unit, Text text) { unit.inputs[0].probeGain = ParseProbeGain(text); }},
    {"probe2", [](RigUnit& unit, Text text) { unit.inputs[1].probeGain = ParseProbeGain(text); }},
    {"key-presses", [](RigUnit& unit, Text text) { unit.keyPresses = ParseCount(text); }},
    {"plugged", [](RigUnit& unit, Text text) { unit.plugged = ParseYesNo(text); }},
    {"calibration-fails", [](RigUnit& unit, Text text) { unit.calibrationFails = ParseYesNo(text); }},
};

template <typename Section>
void Assign(std::span<const Key<Section>> keys, Section& section, Text statement)
{
    if (!Contains(statement, "="))
        throw RigError("expected [rig], [unit] or KEY = VALUE");
    const Text name = Trim(TakeUntil(statement, '='));
    const auto key = std::ranges::find(keys, name, &Key<Section>::name);
    if (key == keys.end())
        throw RigError(Format("unknown key \"%s\"", name));
    key->read(section, Trim(statement));
}

/// The first two letters of an ID tell the size of the memory.
Text SeriesOf(ModelCode model)
{
    if (model == ModelCode::Software512K)
        return "RB";
    return model == ModelCode::Software2M ? "RG" : "RA";
}

void NameUnnamedUnits(Rig& rig)
{
    int number = 0;
    for (RigUnit& unit : rig.units)
    {
        ++number;
        if (unit.name.empty())
            unit.name = HasOnBoardCal(unit.model) ? "Model-A2" : "Model-D1";
        if (unit.id.empty())
            unit.id = Format("%s%04X%04d", SeriesOf(unit.model), unit.model, number);
    }
}

} // namespace

Rig ParseRig(std::string_view text)
{
    Rig rig;
    bool inUnit = false;
    for (const Statement& statement : SplitStatements(text))
    {
        try
        {
            if (statement.text == "[rig]")
            {
                inUnit = false;
            }
            else if (statement.text == "[unit]")
            {
                if (std::ssize(rig.units) == kMaxUnits)
                    throw RigError("a stack has at most six units");
                rig.units.emplace_back();
                inUnit = true;
            }
            else if (inUnit)
            {
                Assign<RigUnit>(kUnitKeys, rig.units.back(), statement.text);
            }
            else
            {
                Assign<Rig>(kRigKeys, rig, statement.text);
            }
        }
        catch (const RigError& error)
        {
            throw RigError(Format("line %d: %s", statement.line, error.what()));
        }
    }
    NameUnnamedUnits(rig);
    return rig;
}

} // namespace kiv::sim
