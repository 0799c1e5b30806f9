#include "files/core/export/exports.h"

#include "base/encoding.h"
#include "base/file.h"
#include "files/core/block_writer.h"
#include "files/core/export/data_writers.h"
#include "files/core/export/export_source.h"
#include "files/core/log_map_file.h"
#include "instrument/frame_view.h"
#include "instrument/instrument.h"
#include "instrument/shell.h"
#include "instrument/wo_sys.h"

#include <mutex>
#include <vector>

namespace kiv
{
namespace
{

struct TextExport
{
    Command command;
    TextLayout layout;
    FileKind kind;
};

constexpr std::array kTextExports{
    TextExport{Command::ExportCsv, TextLayout::Csv, {"csv", "CSV(*.csv)|*.csv||", true}},
    TextExport{Command::ExportText, TextLayout::Values, {"txt", "Text(*.txt)|*.txt||", true}},
    TextExport{Command::ExportTsv, TextLayout::Tsv, {"tsv", "TSV(*.tsv)|*.tsv||", true}},
};

constexpr FileKind kMatlabKind{"m", "Matlab(*.m)|*.m||"};
constexpr FileKind kWavKind{"wav", "Wave(*.wav)|*.wav||"};
constexpr FileKind kImageKind{
    "jpg", "JPEG(*.jpg)|*.jpg|PNG(*.png)|*.png|GIF(*.gif)|*.gif|TIFF(*.tiff)|*.tiff|Bitmap(*.bmp)|*.bmp||"};
constexpr FileKind kSpectrumKind{"csv", "CSV(*.csv)|*.csv||"};

/// The name without the extension, and the extension: a remote target may name its own. Only the file name is
/// searched, so that a dot in a folder's name is not taken for one.
std::pair<std::filesystem::path, std::string> SplitExtension(const std::filesystem::path& path,
                                                             std::string_view kindExt)
{
    const std::string name = PathToUtf8(path.filename());
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos)
        return {path, std::string(kindExt)};
    return {path.parent_path() / PathFromUtf8(name.substr(0, dot)), name.substr(dot + 1)};
}

std::filesystem::path WithExtension(const std::filesystem::path& stem, std::string_view extension,
                                    std::string_view suffix = {})
{
    std::filesystem::path result = stem;
    result += PathFromUtf8(std::string(suffix) + "." + std::string(extension));
    return result;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

} // namespace

void Exports::OnExport(Command command, bool reposted)
{
    if (!AwaitStop(UM_EXPORT, reposted, static_cast<std::intptr_t>(command)))
        return;
    Export(command);
    Finish();
}

void Exports::OnCopyToClipboard(bool reposted)
{
    if (!AwaitStop(UM_COPY_SCREEN, reposted, 0))
        return;
    // The copy shows the MEASURE page beside the screen, drawn afresh.
    Instrument& instrument = m_links.instrument;
    if (instrument.panel.iFlowFunc != PanelPage::Measure)
    {
        m_links.controls.BuildPanelPage(PanelPage::Measure);
        m_links.shell.Repaint();
    }
    m_links.windows.CopyScreenToClipboard();
    Finish();
}

bool Exports::AwaitStop(UserMessage message, bool reposted, std::intptr_t lParam)
{
    if (!reposted)
        m_pause.Begin();
    if (m_pause.IsReached())
        return true;
    m_links.shell.Post(message, 1, lParam);
    return false;
}

void Exports::Finish()
{
    m_pause.End();
    m_links.instrument.files.EndExport();
}

void Exports::Export(Command command)
{
    switch (command)
    {
    case Command::ExportCsv:
    case Command::ExportText:
    case Command::ExportTsv:
        return ExportText(command);
    case Command::ExportMatlab:
    case Command::ExportWav:
        return ExportMedia(command);
    case Command::ExportBitmap:
        return ExportImage();
    case Command::ExportFft:
        return ExportFftCsv();
    case Command::ExportKiv:
        return SaveKivFile();
    default:
        return;
    }
}

void Exports::ExportText(Command command)
{
    const auto chosen = std::ranges::find(kTextExports, command, &TextExport::command);
    Instrument& instrument = m_links.instrument;
    if (LiveFrameView(instrument).IsEmpty() && !instrument.roll.m_fRollMode)
        return;
    const std::optional<Path> target = NamedOrAskedFile(chosen->kind, true);
    if (!target)
        return;

    // A remote target may bring its own extension; a chosen one has the kind's, which is not doubled.
    auto [stem, extension] = SplitExtension(*target, chosen->kind.m_strExportExt);
    if (!EqualsIgnoringCase(extension, chosen->kind.m_strExportExt) && instrument.files.m_strExportPath.empty())
    {
        stem = *target;
        extension = chosen->kind.m_strExportExt;
    }

    const std::lock_guard lock(instrument.m_hDrawSem);
    const ExportSource source(instrument, m_links.logMap);
    const int scope = instrument.files.m_iExportChSel;
    std::vector<std::pair<int, Path>> files;
    if (scope == kExportOneFile)
    {
        files.emplace_back(kExportOneFile, WithExtension(stem, extension));
    }
    else
    {
        for (int channel = 0; channel < source.ChannelCount(); ++channel)
        {
            if (scope == kExportEachChannel)
                files.emplace_back(channel, WithExtension(stem, extension, "-CH" + std::to_string(channel + 1)));
            else if (scope == channel)
                files.emplace_back(channel, WithExtension(stem, extension));
        }
    }
    std::vector<Path> paths;
    paths.reserve(files.size());
    for (const auto& [channel, path] : files)
        paths.push_back(path);
    if (files.empty() || !MayReplace(paths))
        return;

    RowProgress progress(m_links.shell, source.Count() * static_cast<std::int64_t>(files.size()));
    for (const auto& [channel, path] : files)
    {
        const bool written = channel == kExportOneFile
                                 ? SaveAllChannelsText(source, path, chosen->layout, &progress)
                                 : SaveChannelText(source, path, chosen->layout, channel, &progress);
        if (!written)
        {
            ShowCannotOverwrite(m_links.shell, path, IsUnattended());
            return;
        }
    }
}

void Exports::ExportMedia(Command command)
{
    Instrument& instrument = m_links.instrument;
    if (LiveFrameView(instrument).IsEmpty() && !instrument.roll.m_fRollMode)
        return;
    const bool isWav = command == Command::ExportWav;
    const std::optional<Path> target = NamedOrAskedFile(isWav ? kWavKind : kMatlabKind, true);
    if (!target || !MayReplace(std::span(&*target, 1)))
        return;

    const std::lock_guard lock(instrument.m_hDrawSem);
    const ExportSource source(instrument, m_links.logMap);
    // One file holds all channels anyway, so the one-file scope means all of them.
    const int scope = instrument.files.m_iExportChSel;
    std::vector<int> channels;
    for (int channel = 0; channel < source.ChannelCount(); ++channel)
    {
        if (source.IsExportable(channel) && (scope < 0 || scope == channel))
            channels.push_back(channel);
    }
    if (isWav && channels.empty())
        return;
    const bool written = isWav ? SaveWav(source, *target, channels) : SaveMatlab(source, *target, channels);
    if (!written)
        ShowCannotOverwrite(m_links.shell, *target, IsUnattended());
}

void Exports::ExportImage()
{
    Instrument& instrument = m_links.instrument;
    if (LiveFrameView(instrument).IsEmpty() && !instrument.roll.m_fRollMode)
        return;
    const std::optional<Path> target = NamedOrAskedFile(kImageKind, false);
    if (!target)
        return;
    const bool onWhite = instrument.print.fWordInvert;
    if (onWhite)
        m_links.controls.BuildPanelPage(PanelPage::Measure);
    if (!m_links.windows.SaveImage(*target, onWhite))
        ShowCannotOverwrite(m_links.shell, *target, IsUnattended());
}

void Exports::ExportFftCsv()
{
    Instrument& instrument = m_links.instrument;
    if (LiveFrameView(instrument).IsEmpty())
        return;
    if (!instrument.spectrum.IsOn())
    {
        m_links.shell.Tell(IsUnattended(), "FFT function not enabled!", BoxStyle::Topmost | BoxStyle::Error);
        return;
    }
    const std::optional<Path> target = NamedOrAskedFile(kSpectrumKind, false);
    if (!target)
        return;
    const std::vector<double> magnitudes = m_links.analysis.ComputeSpectrum();
    std::int64_t sampleRate = 0;
    {
        const std::lock_guard lock(instrument.m_hDrawSem);
        sampleRate = LiveFrameView(instrument).Block().sampleRate;
    }
    if (!WriteSpectrumCsv(*target, static_cast<int>(instrument.spectrum.iFFTType), sampleRate, magnitudes))
        ShowCannotOverwrite(m_links.shell, *target, IsUnattended());
}

std::optional<Exports::Path> Exports::NamedOrAskedFile(const FileKind& kind, bool withChannels)
{
    const FileState& files = m_links.instrument.files;
    if (!files.m_strExportPath.empty())
        return files.m_strExportPath;
    std::optional<Path> answer =
        withChannels ? m_links.windows.AskExportTarget(kind) : m_links.windows.AskFileToSave(kind);
    if (!answer || answer->empty())
        return std::nullopt;
    return answer;
}

bool Exports::IsUnattended() const
{
    return !m_links.instrument.files.m_strExportPath.empty();
}

bool Exports::MayReplace(std::span<const Path> targets)
{
    // A remote request has named its target; the user is asked once for all the files that exist.
    if (IsUnattended())
        return true;
    std::string existing;
    for (const Path& target : targets)
    {
        if (PathExists(target))
            existing += PathToUtf8(target) + "\n";
    }
    if (existing.empty())
        return true;
    const std::string question = existing + woSys::LoadText(TextId::ReplaceExistingFiles);
    return m_links.shell.ShowMessage(question, BoxStyle::YesNo | BoxStyle::Warning) == BoxAnswer::Yes;
}

} // namespace kiv
