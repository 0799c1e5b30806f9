#include "app/core/hints.h"

#include "instrument/instrument.h"
#include "instrument/wo_sys.h"

#include <gtest/gtest.h>

namespace kiv
{
namespace
{

TEST(Hints, ALanguageChangeClearsAHintButNoOtherMessage)
{
    Instrument instrument;
    instrument.display.m_wszInfo.Set(woSys::LoadText(TextId::HintChannelKnob, Language::Spanish));
    EXPECT_TRUE(ClearHint(instrument));
    EXPECT_EQ(instrument.display.m_wszInfo.Get(), "");

    instrument.display.m_wszInfo.Set("File Save Failed: C:\\a.csv");
    EXPECT_FALSE(ClearHint(instrument));
    EXPECT_EQ(instrument.display.m_wszInfo.Get(), "File Save Failed: C:\\a.csv");
}

} // namespace
} // namespace kiv
