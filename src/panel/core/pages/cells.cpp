#include "panel/core/pages/cells.h"

#include "base/format.h"
#include "instrument/wo_sys.h"

namespace kiv
{

std::string Wording::Text() const
{
    const auto* id = std::get_if<TextId>(&m_text);
    return id != nullptr ? woSys::LoadText(*id) : std::get<std::string>(m_text);
}

std::string ChannelName(int channel)
{
    return Format("CH%d", channel + 1);
}

std::string VoltageText(std::int64_t microvolts)
{
    return woSys::FormatVoltage(microvolts, false, 0, true);
}

std::string TimeText(std::int64_t picoseconds)
{
    return woSys::FormatTime(picoseconds, woSys::kToNanoseconds);
}

PanelCell Plain(const Wording& text)
{
    return {.text = text.Text()};
}

PanelCell Box(const Wording& text)
{
    return Plain(text) | PANEL_BOX;
}

PanelCell BoxIf(bool active, const Wording& text)
{
    return Plain(text) | (active ? PANEL_BOX : PANEL_INACTIVE);
}

PanelCell BoxUnlessRolling(const Wording& text)
{
    return Box(text) | PANEL_ROLL_OFF;
}

PanelCell Picture(PanelPicture picture)
{
    if (picture == PanelPicture::None)
        return {};
    return {.text = {}, .state = PANEL_PICTURE, .picture = static_cast<int>(picture)};
}

} // namespace kiv
