#include "app/core/hints.h"
#include "instrument/wo_sys.h"
#include "unit/support/instruments.h"

#include <gtest/gtest.h>

namespace kiv::test
{
namespace
{

class Hints : public testing::Test
{
protected:
    void TearDown() override { woSys::ApplyLanguage(Language::English); }

    DemoInstrument instrument;
};

TEST_F(Hints, AHintShownFollowsALanguageChangeAndOtherLinesStay)
{
    instrument.display.m_fHintDisplayEnable = true;
    woSys::ApplyLanguage(Language::ChineseSimplified);
    RotateHint(instrument, kHintCount + 5);
    ASSERT_EQ(instrument.display.m_wszInfo.Get(), woSys::LoadText(TextId::HintDragWaveform));

    woSys::ApplyLanguage(Language::French);
    TranslateHint(instrument);
    EXPECT_EQ(instrument.display.m_wszInfo.Get(), woSys::LoadText(TextId::HintDragWaveform, Language::French));

    const std::string failure = "File Save Failed: C:\\Data\\1.txt";
    instrument.display.m_wszInfo.Set(failure);
    woSys::ApplyLanguage(Language::Spanish);
    TranslateHint(instrument);
    EXPECT_EQ(instrument.display.m_wszInfo.Get(), failure);
}

} // namespace
} // namespace kiv::test
