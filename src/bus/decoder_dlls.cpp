#include "bus/decoder_dlls.h"

#include "win/system.h"

#include <algorithm>

namespace kiv
{

DecoderDlls::DecoderDlls()
{
    const std::filesystem::path folder = win::ProgramFile().parent_path();
    for (std::size_t index = 0; index < m_modules.size(); ++index)
    {
        if (const auto bus = static_cast<Bus>(index); IsDecodable(bus))
            m_modules[index] = win::Library(folder / DecoderLibraryName(bus));
    }
}

DecoderTable DecoderDlls::EntryPoints() const
{
    DecoderTable table;
    std::ranges::transform(m_modules, table.begin(), [](const win::Library& module) {
        return DecoderDll{
            module.Find<KivDllInfoFunction*>("KivDllInfo"), module.Find<KivAnalysisFunction*>("KivAnalysis"),
            module.Find<KivDataConvFunction*>("KivDataConv"), module.Find<KivFreeResFunction*>("KivFreeRes")};
    });
    return table;
}

} // namespace kiv
