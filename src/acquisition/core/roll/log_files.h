// The capture thread's side of the logger: the raw file of the recording on show, and the requests to save or load one.
#pragma once

#include <filesystem>

#include "acquisition/core/links.h"

namespace kiv
{

class LogFiles
{
public:
    explicit LogFiles(const AcquisitionLinks& links) : m_links(links) {}

    void SaveIfAsked();
    /// A file is loaded in Stop only, so while the capture runs this asks for a stop.
    void LoadIfAsked();

    /// Discards the raw file and names the next one, in the data folder.
    const std::filesystem::path& Renew();
    /// Closes the raw file and deletes it.
    void Discard();

private:
    AcquisitionLinks m_links;
    std::filesystem::path m_rawFile;
};

} // namespace kiv
