// The UART decode page's and trigger dialog's own rules: what a stored value that no list offers becomes, the
// defaults, and the way between the page and the trigger.
#pragma once

#include "bus/core/bus_texts.h"
#include "hwapi/decode_bus_fields.h"

#include <array>
#include <vector>

namespace kiv
{

struct Instrument;

inline constexpr std::array<std::int32_t, 20> kUartRates = {50,    75,    110,    134,    150,    200,   300,
                                                            600,   1200,  1800,   2400,   4800,   9600,  19200,
                                                            38400, 57600, 115200, 128000, 256000, 512000};
inline constexpr std::int32_t kUartDefaultRate = 9600;
inline constexpr int kUartMinDataBits = 4;
inline constexpr int kUartMaxDataBits = 16;
inline constexpr int kUartDefaultDataBits = 8;
inline constexpr int kUartStopBitChoices = 8;
inline constexpr int kUartParityChoices = 5;
inline constexpr int kUartConditionChoices = 5;
inline constexpr int kUartMaxBypass = 239;
inline constexpr int kUartThresholdLimitMv = 20'000;
/// The threshold that a trigger on the external input gives the page.
inline constexpr std::int64_t kUartExternalThresholdUv = 2'500'000;

/// The rate's entry in kUartRates, or -1.
int UartRateIndex(std::int32_t bitsPerSecond);

/// Gives every field that the page's lists do not offer its default: rate 0 is 9600, data bits 8, the rest the
/// first entry. A source that is neither a channel nor the external input's mark (the channel count) becomes CH1.
void RepairUartPage(UartDecodeFields& page, int channelCount);
/// Source CH1, 9600, 8 data bits, 1 stop bit, no parity, idle high, hex, rate detection off; the threshold stays.
void SetUartPageDefaults(UartDecodeFields& page);

/// Takes the trigger's source, level and character format, as "Same as Trigger Settings." does.
void FollowUartTrigger(const Instrument& instrument, UartDecodeFields& page);
/// "Copy Settings To Trigger". False, and nothing copied, while the page detects the rate: the trigger cannot.
bool CopyUartToTrigger(Instrument& instrument, const UartDecodeFields& page);

/// Data bits, stop bits, parity, condition and bypass as the dialog's lists offer them.
void RepairUartTrigger(UartTrigger& trigger);
/// The compared items; a count outside 0..16 counts as none.
std::vector<UartItem> UartTriggerItems(const UartTrigger& trigger);
/// Items past the first sixteen are dropped; the unused entries compare nothing.
void SetUartTriggerItems(UartTrigger& trigger, const std::vector<UartItem>& items);

} // namespace kiv
