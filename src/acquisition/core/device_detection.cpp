#include "acquisition/core/device_detection.h"

#include <algorithm>

#include "base/format.h"
#include "hwapi/hardware_calls.h"
#include "instrument/file_key.h"
#include "instrument/instrument.h"
#include "instrument/model_setup.h"

namespace kiv
{
namespace
{

std::string SerialName(int position)
{
    return Format("StackUpSerial%d", position + 1);
}

std::string CheckName(int position)
{
    return Format("StackUpCheck%d", position + 1);
}

std::vector<StackedUnit> LoadRememberedOrder(const std::filesystem::path& documentsFolder)
{
    CWoFileKey key(documentsFolder);
    key.Create(kEnvironmentKey);
    std::vector<StackedUnit> units;
    units.reserve(kMaxUnits);
    for (int position = 0; position < kMaxUnits; ++position)
        units.push_back({key.QueryStringValue(SerialName(position)), key.QueryDWORDValue(CheckName(position), 0) != 0});
    return units;
}

void RememberOrder(const std::filesystem::path& documentsFolder, std::vector<StackedUnit> units)
{
    units.resize(kMaxUnits);
    CWoFileKey key(documentsFolder);
    key.Create(kEnvironmentKey);
    for (int position = 0; position < kMaxUnits; ++position)
    {
        key.SetStringValue(SerialName(position), units[position].deviceId);
        key.SetDWORDValue(CheckName(position), units[position].selected);
    }
}

std::vector<ModelCode> ReadModels(HardwareLibrary& hardware, int unitCount)
{
    std::vector<ModelCode> models;
    models.reserve(static_cast<std::size_t>(std::max(unitCount, 0)));
    for (int unit = 0; unit < unitCount; ++unit)
        models.push_back(hardware.KivGetID(unit));
    return models;
}

PerUnit<DeviceRecord> ReadRecords(HardwareLibrary& hardware, int unitCount)
{
    PerUnit<DeviceRecord> records{};
    for (int unit = 0; unit < unitCount; ++unit)
        records[unit] = QueryDevice(hardware, unit);
    return records;
}

/// Orders several units of one kind in the library. Returns how many are used; 0 when a named one is missing.
int StackUnits(const Instrument& instrument, HardwareLibrary& hardware, int unitCount,
               std::span<const std::string> namedUnits, const AskStackOrder& ask)
{
    PerUnit<DeviceRecord> records = ReadRecords(hardware, unitCount);
    std::vector<std::string> ids;
    ids.reserve(static_cast<std::size_t>(std::max(unitCount, 0)));
    for (int unit = 0; unit < unitCount; ++unit)
        ids.emplace_back(records[unit].DeviceId());
    StackOrder order(ids);

    if (instrument.remote.m_fVisa)
    {
        if (namedUnits.empty())
            return unitCount;
        if (!order.SelectNamed(namedUnits))
            return 0;
    }
    else
    {
        order.Restore(LoadRememberedOrder(instrument.files.documentsFolder));
        if (!ask(order))
            return unitCount;
        RememberOrder(instrument.files.documentsFolder, order.Units());
    }

    const std::vector<int> positions = order.Positions();
    for (int unit = 0; unit < unitCount; ++unit)
        records[unit].stackPosition = positions[unit];
    hardware.KivSetting(SettingCode::StackOrder, unitCount, records.data());
    return order.SelectedCount();
}

} // namespace

void DetectDevices(Instrument& instrument, HardwareLibrary& hardware, std::span<const std::string> namedUnits,
                   const AskStackOrder& ask)
{
    int unitCount = hardware.KivHasHw() ? QueryUnitCount(hardware) : 0;
    if (unitCount > 1)
    {
        const std::vector<ModelCode> models = ReadModels(hardware, unitCount);
        const bool fit = std::ranges::all_of(models, [&](ModelCode model) { return CanStack(models[0], model); });
        unitCount = fit ? StackUnits(instrument, hardware, unitCount, namedUnits, ask) : 1;
        hardware.KivReleaseMore(unitCount);
    }
    if (unitCount == 0)
    {
        EnterDemoMode(instrument);
        return;
    }
    instrument.devices.m_DevRec = ReadRecords(hardware, unitCount);
    ClassifyUnits(instrument, ReadModels(hardware, unitCount));
}

} // namespace kiv
