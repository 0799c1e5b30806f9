// Keeps the configuration across runs: one environment file, and one file for each unit, named after its device ID.
// Whatever a file holds, the state is usable afterwards: a value that is missing or out of range takes its default.
#pragma once

#include "hwapi/channels.h"

#include <string>
#include <string_view>

namespace kiv
{

class HardwareLibrary;
class Shell;
struct Instrument;

// The files lie below files.documentsFolder. One that existed but could not be read at the load is never saved over.
class SettingsStore
{
public:
    SettingsStore(Instrument& instrument, HardwareLibrary& hardware, Shell& shell)
        : m_instrument(instrument), m_hardware(hardware), m_shell(shell)
    {
    }

    // In this order, once the units are known: the environment's checks need the record length.
    void LoadDeviceSettings();
    void LoadEnvironment();

    // False when a file was not written.
    bool SaveDeviceSettings();
    bool SaveEnvironment();

private:
    Instrument& m_instrument;
    HardwareLibrary& m_hardware;
    Shell& m_shell;
    bool m_environmentUnread = false;
    PerUnit<bool> m_unitUnread{};
};

// Gives every per-unit value its first-use default, the factory calibration included. No file is read.
void ResetDeviceSettings(Instrument& instrument, HardwareLibrary& hardware);

// The keys for CWoFileKey.
std::string DeviceKey(std::string_view deviceId);
std::string SetupSlotKey(int slot);

} // namespace kiv
