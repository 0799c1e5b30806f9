// The exports and the logger of the running program, with the files checked as other programs read them.

#include "base/file.h"
#include "base/format.h"
#include "base/parse.h"
#include "base/text.h"
#include "files/export_ids.h"
#include "instrument/messages.h"
#include "instrument/wo_sys.h"
#include "panel/core/panel_items.h"
#include "system/harness/front_panel.h"
#include "system/harness/harness.h"

#include <algorithm>
#include <cstring>
#include <ranges>

namespace kiv::test
{
namespace
{

constexpr Colour kFirstTrace = Rgb(255, 255, 0);
constexpr Rect kGrid{70, 70, 520, 460}; // without the markers at its edges

/// Where the files are kept after the test, for other programs to read.
std::filesystem::path KeptFolder()
{
    return KeptFolderOfTest("exports");
}

std::vector<std::string> LinesOf(const std::filesystem::path& file)
{
    std::vector<std::string> lines;
    const std::string text = ContentsOf(file);
    for (std::size_t start = 0; start < text.size();)
    {
        const std::size_t end = std::min(text.find("\r\n", start), text.size());
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

void WaitForFile(const std::filesystem::path& file)
{
    WaitUntil(file.filename().string(), [&] { return PathExists(file) && std::filesystem::file_size(file) > 0; });
}

/// The size of the bitmap on the clipboard; empty while there is none.
Size ClipboardBitmapSize()
{
    if (!OpenClipboard(nullptr))
        return {};
    // Another process sees the bitmap as the device-independent one that the system makes of it.
    Size size;
    if (const HANDLE memory = GetClipboardData(CF_DIB))
    {
        if (const auto* header = static_cast<const BITMAPINFOHEADER*>(GlobalLock(memory)))
        {
            size = {header->biWidth, std::abs(header->biHeight)};
            GlobalUnlock(memory);
        }
    }
    CloseClipboard();
    return size;
}

class Exports : public testing::Test
{
protected:
    void Export(Command command, std::string_view title, const std::filesystem::path& file, int scope) const
    {
        panel.Main().Post(WM_COMMAND, MAKEWPARAM(command, kNotifyMenu));
        const auto dialog = kiv.WaitForWindow(title);
        // Whatever the scope, the channel list shows the channel that a single export would take.
        EXPECT_TRUE(dialog.Item(IDC_TARGET_CHANNEL).Text().starts_with("CH"));
        dialog.Item(IDC_TARGET_NAME).SetText(file.string());
        Click(dialog.Item(scope));
        SaveScreenshot(Format("export-target-%d", static_cast<int>(command)), dialog);
        Click(dialog.Item(IDOK));
        WaitForFile(file);
    }

    void SaveAs(Command command, const std::filesystem::path& file) const
    {
        panel.Main().Post(WM_COMMAND, MAKEWPARAM(command, kNotifyMenu));
        kiv.AnswerFileDialog("Save As", file);
        WaitForFile(file);
    }

    void AwaitTrace(int columns = 400) const
    {
        WaitUntil("a trace", [&] { return Picture(panel.Main()).BoundsOf(kFirstTrace, kGrid).Width() >= columns; });
    }

    Installation installation;
    Program kiv{installation};
    FrontPanel panel{kiv};
};

TEST_F(Exports, TheDemoSignalGoesToCsvWavAndFivePictureFormats)
{
    const std::filesystem::path kept = KeptFolder();
    AwaitTrace();
    const std::filesystem::path csv = kept / "demo.csv";
    std::filesystem::remove(csv);
    Export(Command::ExportCsv, "Export to CSV", csv, IDC_SINGLE_CHANNEL);

    // The demo signal: evenly spaced times around the trigger, and a sine of a few volts.
    const std::vector<std::string> lines = LinesOf(csv);
    ASSERT_GT(lines.size(), 1000U);
    std::vector<double> times;
    std::vector<double> volts;
    for (std::string_view line : lines)
    {
        times.push_back(TakeDouble(line).value_or(0));
        ASSERT_TRUE(line.starts_with(","));
        line.remove_prefix(1);
        volts.push_back(TakeDouble(line).value_or(0));
    }
    EXPECT_LT(times.front(), 0);
    EXPECT_GT(times.back(), 0);
    EXPECT_NEAR(times[2] - times[1], times[1] - times[0], 1e-12);
    const auto [low, high] = std::ranges::minmax(volts);
    EXPECT_GT(high - low, 0.5);
    const double middle = (high + low) / 2;
    const auto crossings = std::ranges::count_if(std::views::iota(std::size_t{1}, volts.size()), [&](std::size_t i) {
        return (volts[i - 1] < middle) != (volts[i] < middle);
    });
    EXPECT_GE(crossings, 4);

    const std::filesystem::path wav = kept / "demo.wav";
    std::filesystem::remove(wav);
    Export(Command::ExportWav, "Export to WAV", wav, IDC_ALL_SAME_FILE);
    const std::string sound = ContentsOf(wav);
    EXPECT_TRUE(sound.starts_with("RIFF") && sound.substr(8, 8) == "WAVEfmt ");

    const struct
    {
        std::string_view name;
        std::string_view magic;
    } kPictures[] = {{"screen.png", "\x89PNG"},
                     {"screen.jpg", "\xFF\xD8\xFF"},
                     {"screen.bmp", "BM"},
                     {"screen.gif", "GIF8"},
                     {"screen.tiff", "II*"}};
    for (const auto& picture : kPictures)
    {
        std::filesystem::remove(kept / picture.name);
        SaveAs(Command::ExportBitmap, kept / picture.name);
        WaitUntil("the whole picture", [&] { return ContentsOf(kept / picture.name).starts_with(picture.magic); });
    }
    AwaitTrace(); // the capture runs again
    SaveScreenshot("exports-after", panel.Main());

    // The clipboard gets the screen's area exactly, one pixel less each way than the pictures.
    if (OpenClipboard(nullptr))
    {
        EmptyClipboard();
        CloseClipboard();
    }
    panel.Main().Post(WM_COMMAND, MAKEWPARAM(Command::ExportClipboard, kNotifyMenu));
    const Size copied = WaitFor("the screen on the clipboard", [] {
                            const Size size = ClipboardBitmapSize();
                            return size.cx > 0 ? std::optional(size) : std::nullopt;
                        }).value();
    EXPECT_EQ(copied.cx, 619);
    EXPECT_EQ(copied.cy, 452);
    AwaitTrace();
}

TEST_F(Exports, TheSpectrumFilePeaksAtTheDemoFrequency)
{
    panel.ShowPage(PanelPage::Display);
    panel.Choose(0, 2, 3);
    panel.Choose(7, 1, 3); // FFT source CH1
    const std::filesystem::path file = KeptFolder() / "spectrum.csv";
    std::filesystem::remove(file);
    SaveAs(Command::ExportFft, file);

    std::vector<std::string> lines;
    WaitUntil("the whole spectrum", [&] {
        lines.clear();
        const std::string text = ContentsOf(file);
        for (std::size_t start = 0; start < text.size();)
        {
            const std::size_t end = std::min(text.find('\n', start), text.size());
            lines.push_back(text.substr(start, end - start));
            start = end + 1;
        }
        return lines.size() > 1 && lines.back().find(',') != std::string::npos;
    });
    ASSERT_EQ(lines.size(), 2049U) << "a header and two lines for each of 1024 bins";
    EXPECT_EQ(lines[0], "Frequency,mV");
    EXPECT_TRUE(lines[1].starts_with("0 Hz(DC),"));
    const auto levelOf = [](const std::string& line) {
        return ParseDouble(line.substr(line.rfind(',') + 1)).value_or(0);
    };
    const auto peak = std::ranges::max_element(lines.begin() + 3, lines.end(), {}, levelOf);
    EXPECT_TRUE(peak->starts_with("1.2") || peak->starts_with("1.3")) << *peak;
    EXPECT_NE(peak->find("MHz"), std::string::npos) << *peak;
}

TEST_F(Exports, ARollRecordingIsLoggedAndReplayed)
{
    const std::filesystem::path kept = KeptFolder();
    AwaitTrace();
    panel.Main().Post(WM_COMMAND, MAKEWPARAM(Command::AcquirePage, kNotifyRightClick));
    panel.Main().Post(WM_COMMAND,
                      MAKEWPARAM(static_cast<int>(Command::FirstPanelItem) + static_cast<int>(AcquireItem::RollMode),
                                 kNotifyLeftClick));
    AwaitTrace(100);

    panel.ShowPage(PanelPage::Utility);
    panel.ClickItem(static_cast<int>(UtilityItem::Logger));
    const auto dialog = kiv.WaitForWindow("Data Logger Selection");
    EXPECT_EQ(dialog.Item(IDC_FORMAT_WAVEFORM).Text(), "LOG(Binary)");
    EXPECT_FALSE(dialog.Item(IDC_EVERY_TRIGGER).IsEnabled());
    SaveScreenshot("logger-roll", dialog);
    CloseWithButton(dialog, IDOK);

    // Recording: the trace goes on rolling.
    Picture earlier(panel.Main());
    WaitUntil("the trace to roll", [&] { return Picture(panel.Main()).Differs(earlier, kGrid); });
    earlier = Picture(panel.Main());
    WaitUntil("the trace to roll on", [&] { return Picture(panel.Main()).Differs(earlier, kGrid); });

    const std::filesystem::path log = kept / "roll.log";
    std::filesystem::remove(log);
    panel.ClickItem(static_cast<int>(UtilityItem::Logger));
    kiv.AnswerFileDialog("Save As", log);
    WaitForFile(log);
    const std::string file = ContentsOf(log);
    ASSERT_GT(file.size(), 188U);
    EXPECT_TRUE(file.starts_with(std::string_view("Zorva Technology Inc. LOG V2.00\0", 32)));
    std::int64_t count = 0;
    std::memcpy(&count, file.data() + 84, sizeof(count));
    EXPECT_EQ(count, static_cast<std::int64_t>(file.size() - 188) / 4);
    AwaitTrace(20);
    SaveScreenshot("logger-replay", panel.Main());

    // Loaded again, it replays the same.
    panel.Main().Post(WM_COMMAND, MAKEWPARAM(Command::ImportLogger, kNotifyMenu));
    kiv.AnswerFileDialog("Import Logger File", log);
    AwaitTrace(20);
    SaveScreenshot("logger-imported", panel.Main());
    EXPECT_EQ(kiv.Close(), 0);
}

TEST_F(Exports, TheLoggerDialogRefusesShortIntervalsAndApplyStoresTheRest)
{
    panel.ShowPage(PanelPage::Utility);
    panel.ClickItem(static_cast<int>(UtilityItem::Logger));
    auto dialog = kiv.WaitForWindow("Data Logger Selection");
    // The demo runs in Auto mode, which may save at intervals.
    EXPECT_EQ(SendMessageW(dialog.Item(IDC_AT_INTERVAL), BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_FALSE(dialog.Item(IDC_EVERY_SAMPLING).IsEnabled());
    dialog.Item(IDC_LOG_INTERVAL).SetText("99");
    Click(dialog.Item(IDC_APPLY));
    kiv.AnswerMessage("Duration Value is too small.(min. = 100)");
    Click(dialog.Item(IDC_EVERY_TRIGGER));
    Click(dialog.Item(IDC_FORMAT_TABLE));
    dialog.Item(IDC_LOG_INTERVAL).SetText("100");
    Click(dialog.Item(IDC_APPLY));
    CloseWithButton(dialog, IDCANCEL);

    // Apply has stored the interval and the format.
    panel.ClickItem(static_cast<int>(UtilityItem::Logger));
    dialog = kiv.WaitForWindow("Data Logger Selection");
    EXPECT_EQ(dialog.Item(IDC_LOG_INTERVAL).Text(), "100");
    EXPECT_EQ(SendMessageW(dialog.Item(IDC_FORMAT_TABLE), BM_GETCHECK, 0, 0), BST_CHECKED);
    SaveScreenshot("logger-applied", dialog);
    CloseWithButton(dialog, IDCANCEL);
}

TEST_F(Exports, TheLoggerQuickSavesEveryTriggeredFrame)
{
    panel.ShowPage(PanelPage::Utility);
    panel.ClickItem(static_cast<int>(UtilityItem::Logger));
    const auto dialog = kiv.WaitForWindow("Data Logger Selection");
    Click(dialog.Item(IDC_EVERY_TRIGGER));
    Click(dialog.Item(IDC_FORMAT_TABLE));
    CloseWithButton(dialog, IDOK);

    const std::filesystem::path folder = installation.ProgramFolder() / "QuickSave";
    const auto saved = [&] {
        std::vector<std::filesystem::path> files;
        if (PathExists(folder))
            for (const auto& entry : std::filesystem::directory_iterator(folder))
                if (entry.path().extension() == ".csv")
                    files.push_back(entry.path());
        std::ranges::sort(files);
        return files;
    };
    WaitUntil("two saved frames", [&] { return saved().size() >= 2; });
    panel.ClickItem(static_cast<int>(UtilityItem::Logger)); // stops
    const std::vector<std::string> lines = LinesOf(saved().front());
    ASSERT_GE(lines.size(), 2001u);
    EXPECT_EQ(lines[0], "Unit:ps, Unit:uV, Unit:uV");
    // The demo's first channel swings 1.5 V from peak to peak.
    std::int64_t lowest = INT64_MAX;
    std::int64_t highest = INT64_MIN;
    for (std::size_t i = 1; i < 2001; ++i)
    {
        const std::vector<std::string_view> fields = Split(lines[i], ',');
        ASSERT_EQ(fields.size(), 3u) << lines[i];
        lowest = std::min(lowest, LeadingInt64(fields[1]));
        highest = std::max(highest, LeadingInt64(fields[1]));
    }
    EXPECT_NEAR(static_cast<double>(highest - lowest), 1.5e6, 0.2e6);
}

TEST_F(Exports, TheirDialogsSpeakEveryLanguage)
{
    for (int row = 0; row < std::ssize(kLanguages); ++row)
    {
        panel.ShowPage(PanelPage::Utility);
        panel.Choose(0, row, std::ssize(kLanguages));
        const Language language = kLanguages[row];

        panel.Main().Post(WM_COMMAND, MAKEWPARAM(Command::ExportText, kNotifyMenu));
        std::string caption = woSys::LoadText(TextId::ExportTargetCaption, language);
        caption.replace(caption.find("..."), 3, "TXT");
        auto dialog = kiv.WaitForWindow(caption);
        EXPECT_EQ(dialog.Item(IDC_SINGLE_CHANNEL).Text(), woSys::LoadText(TextId::ExportSingleChannel, language));
        SaveScreenshot(Format("export-target-%d", static_cast<int>(language)), dialog);
        CloseWithButton(dialog, IDCANCEL);

        panel.ClickItem(static_cast<int>(UtilityItem::Logger));
        dialog = kiv.WaitForWindow(woSys::LoadText(TextId::LoggerCaption, language));
        EXPECT_EQ(dialog.Item(IDC_APPLY).Text(), woSys::LoadText(TextId::LoggerApply, language));
        SaveScreenshot(Format("logger-%d", static_cast<int>(language)), dialog);
        CloseWithButton(dialog, IDCANCEL);
    }
}

} // namespace
} // namespace kiv::test
