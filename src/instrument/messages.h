// The main window's private messages, timers and commands: how threads, dialogs and outside programs ask for work on
// the user-interface thread. Outside programs rely on the numbers.
#pragma once

#include <cstdint>

namespace kiv
{

// WM_USER + n. Unscoped, so that a window procedure can switch on them beside the system's messages. Any program can
// post them, so none carries an address: a request that needs one is lent on a LoanDesk and goes by its ticket.
enum UserMessage : unsigned
{
    UM_APPLY_TRIGGER_LEVEL = 0x401, // wParam kApplyStoredLevels
    UM_START_ACQUISITION = 0x402,
    UM_STOP_ACQUISITION = 0x403,
    UM_START_CALIBRATION = 0x404,
    UM_ABORT_CALIBRATION = 0x405,
    UM_MEASURE_MENU = 0x407,
    UM_START_AUTOSET = 0x408,
    UM_CURSORS_INTO_VIEW = 0x409,
    UM_WEB_ACTION = 0x40a,
    UM_STRING_MENU = 0x40b, // wParam the ticket of a lent range request, lParam the point
    UM_HARD_COPY = 0x40c,
    UM_PRINT_PREVIEW = 0x40d,
    UM_WORD_REPORT = 0x40e,
    UM_EXCEL_REPORT = 0x40f, // lParam kExcelWorkbook or kExcelHtml
    UM_COPY_SCREEN = 0x410,
    UM_PROGRESS = 0x411,  // wParam a ProgressOp, lParam its argument
    UM_START_FFT = 0x412, // lParam the record length
    UM_SET_MODE = 0x413,  // wParam the PanelPage to rebuild or kShownPage; lParam non-zero: repaint as well
    UM_QUERY_PREVIEW = 0x414,
    UM_COMMIT_MEASURE_TEXT = 0x415,
    UM_ABORT_AUTOSET = 0x416,
    UM_KEY_NAVIGATE = 0x417,
    UM_RENDER_PREVIEW_PAGE = 0x418, // lParam the ticket of a lent page request
    UM_CGI_COMMAND = 0x419,
    UM_HOTKEY_ACTION = 0x41a,
    UM_REPAINT = 0x41b,
    UM_PING = 0x41c,
    UM_REMOTE_COMMAND = 0x41d,
    UM_EXPORT = 0x41e, // lParam one of the export commands
    UM_TRAY_NOTIFY = 0x41f,
    UM_WHEEL_AT_POINT = 0x420,
    UM_SHOW_REPORT = 0x421,
    UM_DVM_UPDATE = 0x422, // wParam the channel; lParam 1 asks the unit, 0 shows the readings
    UM_BUILD_PASSFAIL_MASK = 0x423,
    UM_REVIEW_FILE = 0x424,           // shows the waveform file that was read, once capture has stopped
    UM_RENDER_REPORT_PICTURE = 0x425, // lParam the ticket of the lent JPEG path; answers 1 once it is written
    UM_HTTP_REQUEST_DONE = 0x466,
    UM_PRESS_RUN_STOP = 0x4c8,
};

inline constexpr std::intptr_t kApplyStoredLevels = 4;
inline constexpr std::intptr_t kShownPage = -1;
inline constexpr std::intptr_t kExcelWorkbook = 0;
inline constexpr std::intptr_t kExcelHtml = 3;

enum class ProgressOp
{
    Open, // argument: the expected duration in ms, over which the bar advances by itself; 0 for none
    Close,
    SetPosition,
    GetPosition,
    SetRange, // argument: upper << 16 | lower
    GetRange,
    Move,
};

enum TimerId : unsigned
{
    TIMER_REPAINT = 100,
    TIMER_ROLL_REPAINT = 101,
    TIMER_PROGRESS_STEP = 102,
    TIMER_NEW_DATA = 103,
    TIMER_QUICKSAVE_INTERVAL = 104,
    TIMER_CLIENT_POLL = 105,
    TIMER_TEMPERATURE = 106,
    TIMER_POINTER_REPEAT = 108,
    TIMER_HINT = 109,
};

inline constexpr int kRollRepaintPeriodMs = 100;
inline constexpr int kNewDataPeriodMs = 500;
inline constexpr int kTemperaturePeriodMs = 1000;
inline constexpr int kPointerRepeatPeriodMs = 100;
inline constexpr int kHintPeriodMs = 10'000;

// The low word of WM_COMMAND. The page, export and import commands share their numbers with their texts.
enum class Command : unsigned
{
    Minimize = 1109,
    Close = 1110,

    TriggerPage = 2000, // + PanelPage
    DisplayPage,
    CursorPage,
    MeasurePage,
    UtilityPage,
    SaveRecallPage,
    AcquirePage,
    DemoPage,
    RunStop,
    AutoSet,
    ForceTrigger,
    SetTo50Percent,
    HardCopyButton,

    HardCopy = 2720,
    Preview,
    ExportWord,
    ExportExcel,
    ExportCsv,
    ExportText,
    ExportHtml,
    ExportClipboard,
    ExportCurrentSetup,
    ExportAllSetups,
    ExportMatlab,
    ExportTsv,
    ExportWav,
    ExportBitmap,
    ExportFft,
    ExportKiv,

    ImportLogger = 2740,
    ImportCurrentSetup,
    ImportAllSetups,
    ImportKiv,

    ShowMonitor = 32772,
    ExitMonitor,
    AreaMeasure = 32778,
    AreaSetOffset,
    AreaFitWaveform,
    Copy,
    FirstPanelItem = 32792, // + item 0 to 9
    LastPanelItem = 32801,
    TimeDivKnob = 32822,
    IncTime,
    DecTime,
    VoltDivKnob,
    IncVolt,
    DecVolt,
    Zoom,

    SetupKey = 0x9800, // the notification word holds the key's character
};

// The high word of WM_COMMAND: where the command came from.
inline constexpr unsigned kNotifyMenu = 0;
inline constexpr unsigned kNotifyLeftClick = 0x101;
inline constexpr unsigned kNotifyRightClick = 0x104;

} // namespace kiv
