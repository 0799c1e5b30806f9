// What the file operations share with the rest of the instrument: folders, setup slots and the logger.
#pragma once

#include "instrument/sync.h"

#include <array>
#include <cstdint>
#include <filesystem>

namespace kiv
{

inline constexpr int kSetupSlotCount = 40;
inline constexpr int kFirstKeySetupSlot = 4; // 0 to 3 are on the SAVE/RECALL page, 4 to 38 on the keys 1-9 and A-Z
inline constexpr int kUndoSetupSlot = 39;

// What a setup-slot key does.
enum class SetupKeyMode
{
    Recall,
    Save,
    Delete,
};

// The channels that a data export covers: one channel's index, or one of these.
inline constexpr int kExportEachChannel = -1; // all, in a file each
inline constexpr int kExportOneFile = -2;     // all, in the same file

struct FileState
{
    // Every handler of an export, print or report message calls this on every way out.
    void EndExport()
    {
        m_strExportPath.clear();
        m_fRemoteExport = false;
        m_fExportBusy = false;
    }

    // Set once at start-up.
    std::filesystem::path documentsFolder; // the settings files lie below it
    std::filesystem::path g_szDataFolder;
    std::filesystem::path g_szExeFolder;
    std::filesystem::path m_strQuickSaveDir;

    std::filesystem::path m_strExportPath; // named by a remote command; empty: ask the user
    std::filesystem::path m_strImportPath; // likewise for Command::ImportKiv, which clears it
    bool m_fRemoteExport = false;
    AtomicFlag m_fExportBusy; // from a remote export command until its handler ends
    int m_iExportChSel = kExportEachChannel;

    std::array<std::int64_t, kSetupSlotCount> m_i64SetupTime{}; // seconds since 1970; 0 marks an empty slot
    SetupKeyMode m_iSetupKeyMode = SetupKeyMode::Recall;
};

enum class LoggerTrigMode
{
    EveryTrigger,
    Interval,
};

enum class QuickSaveFileType : std::int32_t
{
    WaveformText,
    Csv,
};

enum class RollLoggerFileType : std::int32_t
{
    Binary,
    Text,
};

struct LoggerState
{
    static constexpr std::int32_t kMinDurationMs = 100;

    std::int32_t iLoggerDuration = 5000; // the interval between saves, in milliseconds
    bool fLoggerQuick = false;           // the hot key may start the logger
    bool fLoggerExTimeOut = false;       // frames taken without a trigger are not saved
    QuickSaveFileType iLoggerFileType = QuickSaveFileType::WaveformText;
    RollLoggerFileType iRollLoggerFileType = RollLoggerFileType::Binary;

    AtomicFlag m_fLoggerMode; // the logger is recording
    Atomic<LoggerTrigMode> m_iLoggerTrigMode;
    AtomicFlag m_fLoggerIntervalDue;

    // Requests to the capture thread; both concern m_strLogFile.
    AtomicFlag m_fLogSaveRequest;
    AtomicFlag m_fLogLoadRequest;
    Guarded<std::filesystem::path> m_strLogFile;

    AtomicFlag m_fLogLoaded;             // a logger file is shown
    Atomic<std::int64_t> LogCaptureTime; // when that file was recorded, in seconds since 1970; 0 for unknown
};

} // namespace kiv
