// Works the running program at random, as a hurried user and a careless script would at once, while it captures: panel
// presses, drags, the wheel, keys, new window sizes, remote commands, peers that go away in the middle of a command,
// commands that arrive while a dialog is open, and damaged files. The program must neither crash
// nor hang, and must not grow in memory, handles or GDI objects once it has warmed up.
//
// It runs on the build with undefined-behaviour traps and library assertions, which scripts/test lays out for it (the
// 32-bit one for system32). KIV_OPERATIONS sets the number of operations (CI runs a few hundred), and KIV_SEED the
// seed, which every failure reports:
//
//     KIV_OPERATIONS=100000 KIV_SEED=7 scripts/test system RandomOperations
//     KIV_OPERATIONS=100000 KIV_SEED=7 scripts/test system32 RandomOperations
//
// The bus rig is chosen by the seed, so that runs on several seeds go over several buses.

#include "base/file.h"
#include "base/format.h"
#include "instrument/messages.h"
#include "remote/remote_ids.h"
#include "system/harness/front_panel.h"
#include "system/harness/harness.h"
#include "system/remote_peer.h"

#include <psapi.h>
#include <winternl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <ranges>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

namespace kiv::test
{
namespace
{

constexpr Rect kScreen = Rect::At({30, 48}, {620, 453});
constexpr Point kSizeGrip{857, 548};

/// The side panel's pages lead the list.
constexpr std::size_t kPageCount = 8;
constexpr Command kButtons[] = {
    Command::TriggerPage,    Command::DisplayPage,    Command::CursorPage,  Command::MeasurePage, Command::UtilityPage,
    Command::SaveRecallPage, Command::AcquirePage,    Command::DemoPage,    Command::RunStop,     Command::AutoSet,
    Command::ForceTrigger,   Command::SetTo50Percent, Command::TimeDivKnob, Command::VoltDivKnob, Command::Zoom,
};

/// The DISPLAY page's first item, which turns to its next part, and the Decode dialog's item on the second part.
constexpr int kDisplayPartItem = 0;
constexpr int kDecodeItem = 8;

/// The UTILITY page's item that turns to its second part, and there the voltmeter's and the VISA monitor's items.
constexpr int kUtilityPartItem = 9;
constexpr int kVoltmeterItem = 3;
constexpr int kVisaMonitorItem = 6;

constexpr int kKeys[] = {
    VK_LEFT,  VK_RIGHT, VK_UP, VK_DOWN, VK_PRIOR, VK_NEXT, VK_HOME, VK_END, VK_RETURN, VK_ESCAPE,
    VK_SPACE, VK_TAB,   'A',   'C',     'D',      'M',     'R',     'S',    'T',       'Z',
    '1',      '2',      '5',   VK_F2,   VK_F3,    VK_F5,   VK_F6,   VK_F10, VK_ADD,    VK_SUBTRACT,
};

// Well-formed and malformed, in range and far outside it.
constexpr std::string_view kCommands[] = {
    "*IDN?",
    "*RST",
    "*STB?",
    "RUN",
    "STOP",
    "SINGLE",
    "LOCK",
    "UNLOCK",
    "HOR:SCALE 1MS",
    "HOR:SCALE 0",
    "HOR:SCALE 5NS",
    "HOR:SCALE 99999999999999S",
    "CH1:VOLTS 1",
    "CH1:VOLTS -5",
    "CH2:VOLTS 0.002",
    "CH1:OFFSET 1E30",
    "CH2:PROBE 0",
    "CH1:COUPLING AC",
    "TRIG:A:MODE AUTO",
    "TRIG:A:MODE NORMAL",
    "TRIG:A:LEVEL 1.5V",
    "TRIG:A:LEVEL -1E99",
    "TRIG:A:SOURCE CH12",
    "TRIG:A:METHOD STATE CH2 !CH1",
    "TRIG:A:METHOD WIDTH",
    "MEASUREMENT:ALL?",
    "MEAS:CH1:FREQ?",
    "WAVEFORM?",
    "WAVEFORM:START -7",
    "CURSOR:VBARS:POSITION1 1E12",
    "CURSOR:HBARS:POSITION2 -3V",
    "DISPLAY:PERSISTENCE 3",
    "MATH:TYPE 7",
    "MATH:SOURCE 99",
    "FFT:VERTICAL:SCALE 0",
    "FFT:SOURCE CH1",
    "FFT:SOURCE?",
    "PASSFAIL:START",
    "SETMASK 3",
    "ACQUIRE:AVERAGE 64",
    "ACQ:RECORDLENGTH 99",
    "RECALL SETUP 41",
    "EXPORT KIVW 13",
    ":::",
    "CH1:",
    "?",
    "",
    "TRIG:A:METHOD PATTERN XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX",
};

/// What a process holds that a leak would make grow.
struct Holdings
{
    std::size_t privateBytes = 0;
    DWORD handles = 0;
    DWORD gdiObjects = 0;
    DWORD userObjects = 0;
};

// Wine counts neither the handles nor the GUI objects of a process and leaves its private bytes at zero, so where a
// count comes back as zero it is taken another way: the committed bytes, the process's entries in the system's handle
// list, the used entries of its GDI handle table (which its process block points to) and its windows.

template <typename Function>
Function NativeFunction(const char* name)
{
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), name)));
}

std::size_t HandlesFromSystemList(DWORD processId)
{
    // The extended handle list: its entries carry whole process ids.
    struct Entry
    {
        ULONG_PTR object;
        ULONG_PTR processId;
        ULONG_PTR handle;
        ULONG access;
        USHORT backTrace;
        USHORT type;
        ULONG attributes;
        ULONG reserved;
    };
    struct List
    {
        ULONG_PTR count;
        ULONG_PTR reserved;
        Entry entries[1];
    };
    constexpr ULONG kExtendedHandleInformation = 64;
    constexpr NTSTATUS kLengthMismatch = static_cast<NTSTATUS>(0xC0000004);
    const auto query = NativeFunction<NTSTATUS(WINAPI*)(ULONG, PVOID, ULONG, PULONG)>("NtQuerySystemInformation");
    if (!query)
        return 0;
    std::vector<std::byte> buffer(std::size_t{1} << 20);
    NTSTATUS status;
    while ((status = query(kExtendedHandleInformation, buffer.data(), static_cast<ULONG>(buffer.size()), nullptr)) ==
           kLengthMismatch)
        buffer.resize(buffer.size() * 2);
    if (status < 0)
        return 0;
    const auto* list = reinterpret_cast<const List*>(buffer.data());
    return static_cast<std::size_t>(std::ranges::count_if(std::span(list->entries, list->count),
                                                          [&](const Entry& e) { return e.processId == processId; }));
}

std::size_t GdiObjectsFromHandleTable(HANDLE process)
{
    struct TableEntry
    {
        std::uint64_t object;
        std::uint32_t owner;
        std::uint16_t unique;
        std::uint8_t type; ///< 0 in a free entry
        std::uint8_t flags;
        std::uint64_t user;
    };
    // Wine shows this table to 64-bit programs only.
    if constexpr (sizeof(void*) == 4)
        return 0;
    constexpr std::size_t kTableEntries = 0x10000;
    constexpr std::size_t kTableInProcessBlock = 0xF8; // the 64-bit process block's GDI handle table pointer
    const auto query =
        NativeFunction<NTSTATUS(WINAPI*)(HANDLE, PROCESSINFOCLASS, PVOID, ULONG, PULONG)>("NtQueryInformationProcess");
    PROCESS_BASIC_INFORMATION basic{};
    if (!query || query(process, ProcessBasicInformation, &basic, sizeof basic, nullptr) < 0)
        return 0;
    std::uint64_t table = 0;
    if (!ReadProcessMemory(process,
                           static_cast<const std::byte*>(static_cast<const void*>(basic.PebBaseAddress)) +
                               kTableInProcessBlock,
                           &table, sizeof table, nullptr) ||
        table == 0)
        return 0;
    std::vector<TableEntry> entries(kTableEntries);
    if (!ReadProcessMemory(process, reinterpret_cast<const void*>(table), entries.data(),
                           entries.size() * sizeof(TableEntry), nullptr))
        return 0;
    return static_cast<std::size_t>(std::ranges::count_if(entries, [](const TableEntry& e) { return e.type != 0; }));
}

struct WindowCount
{
    DWORD processId;
    std::size_t windows = 0;
};

BOOL CALLBACK CountChild(HWND, LPARAM count)
{
    ++reinterpret_cast<WindowCount*>(count)->windows;
    return TRUE;
}

BOOL CALLBACK CountWithChildren(HWND window, LPARAM context)
{
    auto& count = *reinterpret_cast<WindowCount*>(context);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == count.processId)
    {
        ++count.windows;
        EnumChildWindows(window, CountChild, context);
    }
    return TRUE;
}

std::size_t WindowsOf(DWORD processId)
{
    WindowCount count{processId};
    EnumWindows(CountWithChildren, reinterpret_cast<LPARAM>(&count));
    return count.windows;
}

Holdings HoldingsOf(HANDLE process)
{
    Holdings holdings;
    PROCESS_MEMORY_COUNTERS_EX memory{.cb = sizeof memory};
    if (GetProcessMemoryInfo(process, reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&memory), sizeof memory))
        holdings.privateBytes = memory.PrivateUsage ? memory.PrivateUsage : memory.PagefileUsage;
    const DWORD processId = GetProcessId(process);
    if (!GetProcessHandleCount(process, &holdings.handles) || holdings.handles == 0)
        holdings.handles = static_cast<DWORD>(HandlesFromSystemList(processId));
    holdings.gdiObjects = GetGuiResources(process, GR_GDIOBJECTS);
    if (holdings.gdiObjects == 0)
        holdings.gdiObjects = static_cast<DWORD>(GdiObjectsFromHandleTable(process));
    holdings.userObjects = GetGuiResources(process, GR_USEROBJECTS);
    if (holdings.userObjects == 0)
        holdings.userObjects = static_cast<DWORD>(WindowsOf(processId));
    return holdings;
}

/// How many readings a run takes after warming up.
constexpr int kReadings = 12;

constexpr std::size_t kKilobyte = 1024;
constexpr std::size_t kMegabyte = 1024 * kKilobyte;
/// How far the floor of the committed bytes may rise over a run. The runs that held no leak raised it by up to 6 MB,
/// as their heaps kept more free space; a leak of 1 KB an operation raises it by 10 MB in 20,000 operations.
constexpr std::size_t kCommittedFloorRise = 8 * kMegabyte;

/// In how many steps from one reading to the next a count grew by more than `tolerance`.
template <typename Count>
std::size_t Rises(const std::vector<Holdings>& readings, Count Holdings::* count, std::type_identity_t<Count> tolerance)
{
    std::size_t rises = 0;
    for (std::size_t reading = 1; reading < readings.size(); ++reading)
        rises += readings[reading].*count > readings[reading - 1].*count + tolerance ? 1 : 0;
    return rises;
}

/// The lowest that a count came to in some of the readings.
template <typename Count>
Count FloorOf(std::span<const Holdings> readings, Count Holdings::* count)
{
    return std::ranges::min(readings | std::views::transform(count));
}

/// A count at each reading, for the message of a check that failed.
template <typename Count>
std::string Series(const std::vector<Holdings>& readings, Count Holdings::* count, Count unit = 1)
{
    std::string series;
    for (const Holdings& reading : readings)
        series += Format(" %llu", static_cast<unsigned long long>(reading.*count / unit));
    return series;
}

int FromEnvironment(const char* name, int otherwise)
{
    const char* text = std::getenv(name);
    return text ? std::atoi(text) : otherwise;
}

class RandomUser
{
public:
    RandomUser(Program& program, const Installation& installation, unsigned seed)
        : m_program(program), m_installation(installation), m_panel(program), m_main(m_panel.Main()), m_peer(m_main),
          m_random(seed)
    {
        m_peer.Register();
    }

    void Operate()
    {
        using Operation = void (RandomUser::*)();
        static constexpr Operation kOperations[] = {
            &RandomUser::PressItem,    &RandomUser::PressItem,
            &RandomUser::PressButton,  &RandomUser::PressButton,
            &RandomUser::Drag,         &RandomUser::TurnWheel,
            &RandomUser::PressKey,     &RandomUser::SendCommand,
            &RandomUser::SendCommand,  &RandomUser::DoubleClick,
            &RandomUser::Resize,       &RandomUser::LoadDamagedFile,
            &RandomUser::AskAndVanish, &RandomUser::WorkBesideADialog,
        };
        (this->*kOperations[Below(std::size(kOperations))])();
        CloseWhatOpened();
        KeepOnTheDesktop();
        Settle(m_main);
    }

    win::WindowRef Main() const { return m_main; }

    /// Closes the windows that operations opened beside the main window and left open (the Report window, a
    /// measurement table, the monitor), so that each reading of what the program holds finds the same windows.
    void CloseOtherWindows()
    {
        // The VISA monitor logs every command, up to its longest list, while it is hidden too; the log is emptied, so
        // that its filling does not look like growth.
        if (const win::WindowRef monitor = m_program.WindowTitled("VISA Monitor"))
            monitor.Post(WM_COMMAND, MAKEWPARAM(IDC_MONITOR_CLEAR, BN_CLICKED), monitor.Item(IDC_MONITOR_CLEAR).Hwnd());
        for (const win::WindowRef window : m_program.Windows())
        {
            if (window != m_main && window.IsEnabled())
                window.Post(WM_CLOSE);
        }
        CloseWhatOpened();
        Settle(m_main);
    }

    /// Brings the capture back to its first settings, so that each reading of what the program holds finds buffers of
    /// the same lengths: memory otherwise follows the record length and the spectrum of the moment.
    void ComeToRest()
    {
        m_peer.Ask("*RST");
        Settle(m_main);
    }

    /// Shows each page of the side panel once: a page builds its controls the first time it is shown and keeps them,
    /// which would otherwise look like growth whenever a rare page first comes up.
    void ShowEveryPage()
    {
        for (const Command page : std::span(kButtons).first(kPageCount))
        {
            m_main.Post(WM_COMMAND, MAKEWPARAM(static_cast<unsigned>(page), kNotifyLeftClick));
            CloseWhatOpened();
            Settle(m_main);
        }
    }

    /// Opens the windows that the program builds the first time they are asked for and then keeps, hidden, when they
    /// are closed: the voltmeter and the VISA monitor. Otherwise the first of them to come up late in a run, after the
    /// first readings, would look like windows that are never given back.
    void OpenEveryKeptWindow()
    {
        ShowPanelWhereTheClicksGo();
        m_peer.Ask("*RST"); // which turns the UTILITY page back to its first part
        m_panel.ShowPage(PanelPage::Utility);
        m_panel.ClickItem(kUtilityPartItem);
        // Each is closed before the next is pressed: it would stand in front of the panel.
        for (const int item : {kVoltmeterItem, kVisaMonitorItem})
        {
            m_panel.ClickItem(item);
            Settle(m_main);
            CloseOtherWindows();
        }
    }

    /// Closes the program, answering whatever a last operation still opens, such as the hint after an auto-set.
    int Quit()
    {
        m_program.ExpectExit();
        m_main.Post(WM_CLOSE);
        int pokes = 0;
        WaitUntil("the program to end", [&] {
            for (const win::WindowRef window : m_program.Windows())
            {
                if (window != m_main && window.IsEnabled() && ClassOf(window) == "#32770")
                    PressCloseButton(window, ++pokes);
                else if (ClassOf(window) == "#32768") // a pop-up menu holds the close back, as it would a user's
                    m_main.Post(WM_CANCELMODE);
            }
            return WaitForSingleObject(m_program.Process(), 0) == WAIT_OBJECT_0;
        });
        return m_program.WaitForExit();
    }

private:
    std::size_t Below(std::size_t count) { return std::uniform_int_distribution<std::size_t>(0, count - 1)(m_random); }
    int Between(int low, int high) { return std::uniform_int_distribution(low, high)(m_random); }
    MouseButton AnyButton() { return Below(3) == 0 ? MouseButton::Right : MouseButton::Left; }
    Point OnScreen() { return {Between(kScreen.left, kScreen.right), Between(kScreen.top, kScreen.bottom)}; }

    void PressItem() { Click(m_main, FrontPanel::ItemArea(Between(0, kPanelItemCount - 1)).Centre(), AnyButton()); }

    void PressButton()
    {
        const Command command = kButtons[Below(std::size(kButtons))];
        m_main.Post(WM_COMMAND,
                    MAKEWPARAM(static_cast<unsigned>(command), Below(3) == 0 ? kNotifyRightClick : kNotifyLeftClick));
    }

    void Drag() { test::Drag(m_main, OnScreen(), OnScreen(), AnyButton()); }
    void DoubleClick() { test::DoubleClick(m_main, OnScreen()); }
    void TurnWheel() { test::TurnWheel(m_main, OnScreen(), Between(-4, 4)); }

    void PressKey()
    {
        static constexpr int kModifiers[][2] = {{0, 0}, {0, 0}, {VK_CONTROL, 0}, {VK_SHIFT, 0}, {VK_MENU, 0}};
        const int key = kKeys[Below(std::size(kKeys))];
        const auto& modifiers = kModifiers[Below(std::size(kModifiers))];
        if (modifiers[0] == 0)
            test::PressKey(key);
        else
            test::PressKey(key, {modifiers[0]});
    }

    /// A resized window draws its panel elsewhere: the pages and items that an operation means to press are where
    /// the window of the usual size has them.
    void ShowPanelWhereTheClicksGo()
    {
        m_peer.Ask("DISPLAY:PANELSIZE 3");
        Settle(m_main);
    }

    /// A drag that misses the size grip moves the window, as a user's would, and the user then brings it back: a
    /// window that has left the desktop takes no more clicks.
    void KeepOnTheDesktop()
    {
        const Rect bounds = m_main.Bounds();
        if (bounds.left < 0 || bounds.top < 0 || bounds.right > GetSystemMetrics(SM_CXSCREEN) ||
            bounds.bottom > GetSystemMetrics(SM_CYSCREEN))
            SetWindowPos(m_main, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }

    std::string_view AnyCommand() { return kCommands[Below(std::size(kCommands))]; }
    void SendCommand() { m_peer.Ask(AnyCommand()); }

    /// A second bridge program takes the link, sends a command and is gone before the answer; the first takes the
    /// link back.
    void AskAndVanish()
    {
        Peer passing(m_main);
        passing.Register();
        passing.AskAndVanish(AnyCommand());
        m_peer.Register();
    }

    /// Opens a dialog, in half the cases the Decode dialog where the DISPLAY page shows it, and while it is open sends
    /// commands, and has a peer take the link and go away.
    void WorkBesideADialog()
    {
        ShowPanelWhereTheClicksGo();
        if (Below(2) == 0)
        {
            m_panel.ShowPage(PanelPage::Display);
            for (std::size_t turn = Below(3); turn-- > 0;)
                m_panel.ClickItem(kDisplayPartItem);
            m_panel.ClickItem(kDecodeItem);
        }
        else
        {
            m_panel.ShowPage(static_cast<PanelPage>(Below(kPageCount)));
            m_panel.ClickItem(Between(0, kPanelItemCount - 1));
        }
        Settle(m_main);
        for (std::size_t command = Below(3); command-- > 0;)
            m_peer.Ask(AnyCommand());
        if (Below(2) == 0)
            AskAndVanish();
        Settle(m_main);
    }

    /// Drags the size grip somewhere, so that the window takes one of its sizes.
    void Resize()
    {
        test::Drag(m_main, kSizeGrip, {kSizeGrip.x + Between(-500, 300), kSizeGrip.y + Between(-350, 200)});
    }

    /// A frame file cut short, or with its bytes scrambled.
    void LoadDamagedFile()
    {
        std::string bytes = "Zorva Technology Inc. QTAW V1.00";
        bytes.resize(32 + Below(6000));
        for (char& byte : bytes | std::views::drop(Below(40)))
            byte = static_cast<char>(Below(256));
        // A name of its own each time: the program may still be reading the last one.
        const std::filesystem::path file = m_installation.DocumentsFolder() / Format("damaged-%d.kiv", ++m_files);
        ASSERT_TRUE(WriteWholeFile(file, bytes));
        m_peer.Ask(Format("IMPORT KIV %s", file.string()));
    }

    void CloseWhatOpened() { m_program.CloseWhatHoldsTheMainWindow(); }

    Program& m_program;
    const Installation& m_installation;
    FrontPanel m_panel;
    win::WindowRef m_main;
    Peer m_peer;
    std::minstd_rand m_random;
    int m_files = 0;
};

struct Rig
{
    std::string_view name;
    std::string_view file; ///< in rigs/, or empty for demo mode; "bus" takes the bus rig of the seed
};

constexpr std::string_view kBusRigs[] = {
    "bus-arinc429.ini",     "bus-can.ini",      "bus-dp-aux.ini", "bus-i2c.ini",  "bus-lin.ini",
    "bus-mil-std-1553.ini", "bus-profibus.ini", "bus-spi.ini",    "bus-uart.ini", "bus-usb.ini",
};

class RandomOperations : public testing::TestWithParam<Rig>
{
};

TEST_P(RandomOperations, NeitherCrashNorHangNorGrow)
{
    const int operations = FromEnvironment("KIV_OPERATIONS", 200);
    const auto seed = static_cast<unsigned>(FromEnvironment("KIV_SEED", 1));
    SCOPED_TRACE(Format("seed %u, %d operations", seed, operations));

    const std::string_view rig = GetParam().file == "bus" ? kBusRigs[seed % std::size(kBusRigs)] : GetParam().file;
    SCOPED_TRACE(Format("rig %s", rig.empty() ? "demo" : rig));
    const Installation installation;
    if (!rig.empty())
        installation.UseShippedRig(rig);
    Program kiv(installation);
    RandomUser user(kiv, installation, seed);

    // Caches, fonts and the largest buffers are in place once a fifth of the operations is done. From then on the
    // program is read at even steps.
    const int warmUp = operations / 5;
    const int step = std::max(1, (operations - warmUp) / kReadings);
    std::vector<Holdings> readings;
    for (int operation = 0; operation < operations; ++operation)
    {
        if (operation == warmUp)
        {
            user.ShowEveryPage();
            user.OpenEveryKeptWindow();
            user.CloseOtherWindows();
            const Holdings& warm = readings.emplace_back(HoldingsOf(kiv.Process()));
            // A count that cannot be read would let any leak pass.
            ASSERT_GT(warm.privateBytes, 0U);
            ASSERT_GT(warm.handles, 0U);
            // Under Wine the GDI objects of a 32-bit program cannot be counted from outside; the 64-bit run counts.
            if (sizeof(void*) == 8)
            {
                ASSERT_GT(warm.gdiObjects, 0U);
            }
            ASSERT_GT(warm.userObjects, 0U);
        }
        else if (operation > warmUp && (operation - warmUp) % step == 0)
        {
            user.CloseOtherWindows();
            user.ComeToRest();
            readings.push_back(HoldingsOf(kiv.Process()));
        }
        user.Operate();
        Program::ThrowIfAnyCrashed();
        // A long run says how far it is and what the program holds, so that a slow leak shows before the end.
        if ((operation + 1) % 1000 == 0)
        {
            const Holdings now = HoldingsOf(kiv.Process());
            std::printf("%d operations: %zu KB private, %lu handles, %lu GDI and %lu USER objects\n", operation + 1,
                        now.privateBytes / kKilobyte, static_cast<unsigned long>(now.handles),
                        static_cast<unsigned long>(now.gdiObjects), static_cast<unsigned long>(now.userObjects));
            std::fflush(stdout);
        }
    }
    SaveScreenshot(Format("random-%s", GetParam().name), user.Main());
    user.CloseOtherWindows();
    user.ComeToRest();
    readings.push_back(HoldingsOf(kiv.Process()));

    // A leak raises the counts from one reading to the next. A page or window that is built the first time it is
    // needed and then kept raises them once, in a step, so a few rises are allowed.
    const std::size_t allowedRises = (readings.size() - 1) / 3;
    EXPECT_LE(Rises(readings, &Holdings::gdiObjects, 4), allowedRises)
        << "GDI objects:" << Series(readings, &Holdings::gdiObjects);
    EXPECT_LE(Rises(readings, &Holdings::handles, 4), allowedRises)
        << "handles:" << Series(readings, &Holdings::handles);
    // Other counts swing. The windows that a dialog keeps open for a while come and go; the committed bytes go up and
    // down by a few megabytes with what the heaps hold free at the moment, while what they hand out stays level. For
    // these the floor of the last readings is held against that of the first, which a leak raises and a swing does not.
    const std::size_t third = std::max<std::size_t>(readings.size() / 3, 1);
    const auto firstThird = std::span(readings).first(third);
    const auto lastThird = std::span(readings).last(third);
    EXPECT_LE(FloorOf(lastThird, &Holdings::userObjects), FloorOf(firstThird, &Holdings::userObjects) + 2)
        << "USER objects:" << Series(readings, &Holdings::userObjects);
    EXPECT_LE(FloorOf(lastThird, &Holdings::privateBytes),
              FloorOf(firstThird, &Holdings::privateBytes) + kCommittedFloorRise)
        << "committed bytes, KB:" << Series(readings, &Holdings::privateBytes, kKilobyte);
    // However the steps fall, what all of them add stays small beside what a leak would add in so many operations.
    const Holdings& warm = readings.front();
    const Holdings& last = readings.back();
    EXPECT_LT(last.gdiObjects, warm.gdiObjects + 300);
    EXPECT_LT(last.userObjects, warm.userObjects + 60);
    EXPECT_LT(last.handles, warm.handles + 100);
    EXPECT_LT(last.privateBytes, warm.privateBytes + 256 * kMegabyte);
    EXPECT_EQ(user.Quit(), 0);
}

// A list view tells its parent of a key in a packed notification, whose header may stand at an address that is not
// aligned for it; the build with undefined-behaviour traps stopped the program where one was read in place. Here in
// the VISA monitor's list, where the random keys once reached one.
TEST(RandomOperations, KeysInTheMonitorsListReachTheMonitor)
{
    const Installation installation;
    Program kiv(installation);
    const FrontPanel panel(kiv);
    panel.ShowPage(PanelPage::Utility);
    panel.ClickItem(kUtilityPartItem);
    panel.ClickItem(kVisaMonitorItem);
    const win::WindowRef monitor = kiv.WaitForWindow("VISA Monitor");
    Click(monitor.Item(IDC_MONITOR_LIST));
    for (const int key : {VK_SHIFT, VK_DOWN, VK_UP, VK_HOME, VK_END, VK_SPACE, int{'D'}})
    {
        PressKey(key);
        Settle(monitor);
        Program::ThrowIfAnyCrashed();
    }
    monitor.Post(WM_CLOSE);
    WaitUntil("the monitor hidden", [&] { return !monitor.IsVisible(); });
    EXPECT_EQ(kiv.Close(), 0);
}

INSTANTIATE_TEST_SUITE_P(Rigs, RandomOperations,
                         testing::Values(Rig{"demo", ""}, Rig{"software", "software.ini"},
                                         Rig{"stack", "six-units.ini"}, Rig{"bus", "bus"}),
                         [](const auto& rig) { return std::string(rig.param.name); });

} // namespace
} // namespace kiv::test
