#include "analysis/core/pass_fail_window.h"

#include "base/arithmetic.h"
#include "instrument/scales.h"
#include "instrument/view_state.h"

namespace kiv
{

std::optional<MaskWindow> MaskWindowOf(const RefSlot& reference)
{
    const std::int64_t period = reference.Period;
    if (period <= 0 || reference.TimeDiv <= 0)
    {
        return std::nullopt;
    }
    const std::int64_t span = SpanFromTimeBase(reference.TimeDiv);
    const std::int64_t screenStart = SaturatingSub(reference.HorzOrigin, span / 2);
    const std::int64_t screenEnd = SaturatingAdd(screenStart, span);

    MaskWindow window{0, reference.Start, reference.End};
    if (screenStart > reference.Start)
    {
        window.firstIndex = SaturatingSub(screenStart, reference.Start) / period;
        window.firstPs += window.firstIndex * period;
        if (window.firstPs >= screenEnd || window.firstPs >= reference.End)
        {
            return std::nullopt;
        }
    }
    if (reference.End > screenEnd)
    {
        window.lastPs -= SaturatingSub(reference.End, screenEnd) / period * period;
    }
    return window;
}

std::int64_t ReferenceRow(const RefSlot& reference, const Rect& wave, std::int64_t microvolts)
{
    const std::int64_t rows = wave.Height() + 1;
    const std::int64_t screenMicrovolts = std::int64_t{reference.VoltDiv} * kDivisionsDown * 1000;
    return SaturatingSub(wave.bottom - rows * reference.Ground / kScreenUnits,
                         MulDiv(microvolts, rows, screenMicrovolts));
}

} // namespace kiv
