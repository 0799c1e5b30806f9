#include "bus/bus_fields.h"

#include "bus/core/bus_texts.h"
#include "hwapi/decode_bus_fields.h"
#include "instrument/wo_sys.h"

#include <algorithm>

namespace kiv
{

void FillSourceList(win::ComboBox list, int channelCount)
{
    list.Clear();
    for (int channel = 0; channel < channelCount; ++channel)
        list.Add("CH" + std::to_string(channel + 1));
}

void FillToleranceList(win::ComboBox list)
{
    for (int percent = 1; percent <= kToleranceChoices; ++percent)
        list.Add(std::to_string(percent) + "%");
}

void SelectIndex(win::ComboBox list, std::int64_t index)
{
    list.Select(index >= 0 && index < list.Count() ? static_cast<int>(index) : -1);
}

void EnableItems(win::WindowRef dialog, std::span<const int> ids, bool enabled)
{
    for (const int id : ids)
        dialog.Item(id).Enable(enabled);
}

void ThresholdSlider::SetUp(win::WindowRef dialog) const
{
    const auto slider = dialog.Item<win::Slider>(m_sliderId);
    slider.SetRange(m_lowestMv, m_highestMv);
    // Away from 0, so that the first position shown is a change and the thumb is drawn where it belongs.
    slider.SetPosition(m_highestMv);
}

std::int64_t ThresholdSlider::Show(win::WindowRef dialog, std::int64_t thresholdUv) const
{
    const int position = std::clamp(
        static_cast<int>(std::clamp<std::int64_t>(thresholdUv / 1000, INT32_MIN, INT32_MAX)), m_lowestMv, m_highestMv);
    dialog.Item<win::Slider>(m_sliderId).SetPosition(position);
    const std::int64_t shown = std::int64_t{position} * 1000;
    ShowText(dialog, shown);
    return shown;
}

std::int64_t ThresholdSlider::Read(win::WindowRef dialog) const
{
    const std::int64_t thresholdUv = std::int64_t{dialog.Item<win::Slider>(m_sliderId).Position()} * 1000;
    ShowText(dialog, thresholdUv);
    return thresholdUv;
}

void ThresholdSlider::ShowText(win::WindowRef dialog, std::int64_t thresholdUv) const
{
    dialog.Item(m_textId).SetText(woSys::FormatVoltage(thresholdUv, false, 0, true));
}

void RateCombo::Fill(win::WindowRef dialog) const
{
    const auto list = dialog.Item<win::ComboBox>(m_id);
    list.Clear();
    for (const std::int32_t rate : m_rates)
        list.Add(TextOf(rate));
}

void RateCombo::Show(win::WindowRef dialog, std::int32_t bitsPerSecond) const
{
    const auto list = dialog.Item<win::ComboBox>(m_id);
    const auto found = std::ranges::find(m_rates, bitsPerSecond);
    if (found != m_rates.end())
    {
        list.Select(static_cast<int>(found - m_rates.begin()));
        return;
    }
    list.Select(-1);
    list.SetText(TextOf(bitsPerSecond));
}

std::int32_t RateCombo::Chosen(win::WindowRef dialog) const
{
    const int entry = dialog.Item<win::ComboBox>(m_id).Selection();
    if (entry >= 0 && static_cast<std::size_t>(entry) < m_rates.size())
        return m_rates[static_cast<std::size_t>(entry)];
    return Typed(dialog);
}

std::int32_t RateCombo::Typed(win::WindowRef dialog) const
{
    return ReadRateText(dialog.Item(m_id).Text());
}

std::string RateCombo::TextOf(std::int32_t bitsPerSecond) const
{
    if (m_style == Style::PlainOrAuto && bitsPerSecond <= 0)
        return "Auto";
    if (m_style == Style::ScaledFine)
        return RateText(bitsPerSecond, 2);
    return m_style == Style::Scaled ? RateText(bitsPerSecond) : std::to_string(bitsPerSecond);
}

void RadioGroup::Check(win::WindowRef dialog, std::int64_t index) const
{
    for (std::size_t i = 0; i < m_ids.size(); ++i)
        dialog.Item<win::Button>(m_ids[i]).Check(static_cast<std::int64_t>(i) == index);
}

int RadioGroup::Checked(win::WindowRef dialog) const
{
    for (std::size_t i = 0; i < m_ids.size(); ++i)
    {
        if (dialog.Item<win::Button>(m_ids[i]).IsChecked())
            return static_cast<int>(i);
    }
    return -1;
}

bool RadioGroup::OnClicked(win::WindowRef dialog, int id) const
{
    const auto found = std::ranges::find(m_ids, id);
    if (found == m_ids.end())
        return false;
    Check(dialog, found - m_ids.begin());
    return true;
}

void DrawPlusMinus(const DRAWITEMSTRUCT& item)
{
    const RECT& r = item.rcItem;
    const int h = r.bottom - r.top;
    const int centreX = (r.left + r.right) / 2;
    const int centreY = (r.top + r.bottom) / 2;
    const auto line = [dc = item.hDC](int x0, int y0, int x1, int y1) {
        MoveToEx(dc, x0, y0, nullptr);
        LineTo(dc, x1, y1);
    };
    line(r.left + 1, r.top + h / 4, r.right - 1, r.top + h / 4);
    line(centreX, r.top + 1, centreX, centreY);
    line(r.left + 1, r.top + 3 * h / 4, r.right - 1, r.top + 3 * h / 4);
}

} // namespace kiv
