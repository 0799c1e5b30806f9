// Serves UM_EXPORT and UM_COPY_SCREEN: stops the capture, finds the target, runs the writer and reports its failure.
#pragma once

#include "files/core/capture_pause.h"
#include "instrument/messages.h"

#include <optional>
#include <span>

namespace kiv
{

/// For the user-interface thread. A remote command fills `Instrument::files` and posts the message with wParam 0;
/// the handlers end the request with FileState::EndExport on every way out.
class Exports
{
public:
    Exports(const FileLinks& links, CapturePause& pause) : m_links(links), m_pause(pause) {}

    /// `reposted` is the message's wParam: the handler has posted it again to wait for the stop.
    void OnExport(Command command, bool reposted);
    void OnCopyToClipboard(bool reposted);

private:
    using Path = std::filesystem::path;

    bool AwaitStop(UserMessage message, bool reposted, std::intptr_t lParam);
    void Finish();

    void Export(Command command);
    void ExportText(Command command);
    void ExportMedia(Command command);
    void ExportImage();
    void ExportFftCsv();
    void SaveKivFile();

    /// The remote target, or the user's; `withChannels` asks with the export target dialog.
    std::optional<Path> NamedOrAskedFile(const FileKind& kind, bool withChannels);
    /// A remote request has named the target, and nobody need be at the instrument: a box that only tells holds
    /// nobody (Shell::ShowNotice).
    bool IsUnattended() const;
    /// Asks before existing files are replaced, unless a remote request named them.
    bool MayReplace(std::span<const Path> targets);

    FileLinks m_links;
    CapturePause& m_pause;
};

} // namespace kiv
