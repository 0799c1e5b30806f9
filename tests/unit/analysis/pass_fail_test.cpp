#include "analysis/core/pass_fail.h"

#include "unit/support/instruments.h"

#include <gtest/gtest.h>

namespace kiv
{
namespace
{

/// A reference of 0 V fills the screen exactly, with a mask of 10 rows, or 40 mV, to either side.
class PassFail : public testing::Test, public FailedFrameStore
{
protected:
    static constexpr int kSamples = 100'000;
    static constexpr int kZeroRow = 266;

    PassFail()
    {
        RefSlot& reference = scope.references.slots[2];
        reference.FileTimeDiv = reference.TimeDiv = scope.timeBase.i64TimeDiv;
        reference.FileVoltDiv = reference.VoltDiv = 200;
        reference.Ground = kScreenCentre;
        reference.End = SpanFromTimeBase(reference.TimeDiv) / 2;
        reference.Start = -reference.End;
        reference.Period = 2 * reference.End / kSamples;
        reference.Data.resize(kSamples);
        scope.references.m_iRefState[2] = RefState::Shown;
        scope.passFail.m_iPassFailRef = 2;
        scope.passFail.m_fPassFailOn = true;

        PassFailColumnLimits limits;
        limits.Cover(scope.layout.m_rcWave.left, kZeroRow - 10, scope.layout.m_rcWave.right, kZeroRow + 10);
        test.SetLimits(limits);
    }

    /// Judges a frame that is 0 V but for one late sample.
    Verdict JudgeSpike(int millivolts, int samples = kSamples)
    {
        scope.SetFrame(samples, kPicosecondsPerSecond / scope.references.slots[2].Period,
                       [=](int /*channel*/, int i) { return i == 90'000 ? millivolts : 0; });
        return test.EvaluatePassFail();
    }

    void SaveFailedFrame(int channel) override { saved.push_back(channel); }

    test::DemoInstrument scope;
    PassFailTest test{scope, scope.shell, *this};
    std::vector<int> saved;
};

TEST_F(PassFail, OneSampleOutsideTheMaskStopsTheCapture)
{
    EXPECT_EQ(JudgeSpike(40), Verdict::Pass);
    EXPECT_EQ(JudgeSpike(-40), Verdict::Pass);
    EXPECT_FALSE(scope.run.m_fRunStopRequest);
    EXPECT_EQ(JudgeSpike(44), Verdict::Fail);
    EXPECT_EQ(JudgeSpike(-44), Verdict::Fail);
    EXPECT_TRUE(scope.run.m_fRunStopRequest);
    // What an earlier, longer frame left in the buffer is not judged.
    EXPECT_EQ(JudgeSpike(44, 2000), Verdict::Pass);
}

TEST_F(PassFail, DoesNotRestartASingleShot)
{
    scope.KvTrig.mode = TriggerMode::Single;
    scope.run.m_iSinglePhase = SinglePhase::LastFrame;
    EXPECT_EQ(JudgeSpike(500), Verdict::Fail);
    EXPECT_FALSE(scope.run.m_fRunStopRequest);
}

TEST_F(PassFail, TestsNeitherAnotherTimeBaseNorASwitchedOffChannel)
{
    scope.timeBase.i64TimeDiv *= 10;
    EXPECT_EQ(JudgeSpike(500), Verdict::NotTested);
    scope.timeBase.i64TimeDiv /= 10;
    scope.KvTrig.flags |= 1;
    EXPECT_EQ(JudgeSpike(500), Verdict::NotTested);
    EXPECT_FALSE(scope.run.m_fRunStopRequest);
}

TEST_F(PassFail, AColumnThatTheMaskMissesFailsEveryPoint)
{
    PassFailColumnLimits limits;
    limits.Cover(0, 0, 299, 1000);
    limits.Cover(301, 0, 5000, 1000);
    test.SetLimits(limits);
    EXPECT_EQ(JudgeSpike(0), Verdict::Fail);
}

TEST_F(PassFail, SavesFailuresAndEndsWhenTheUserSaysNo)
{
    scope.passFail.m_iPassFailCh = 1;
    scope.passFail.iFailType = PassFailAction::SaveWaveform;
    scope.passFail.iPassType = PassFailAction::ShowMessage;
    JudgeSpike(500);
    EXPECT_EQ(saved, std::vector{1});

    scope.shell.Answer(BoxAnswer::Yes);
    scope.shell.Answer(BoxAnswer::No);
    EXPECT_EQ(JudgeSpike(0), Verdict::Pass);
    EXPECT_EQ(JudgeSpike(0), Verdict::Pass);
    EXPECT_EQ(JudgeSpike(0), Verdict::NotTested);
    EXPECT_TRUE(scope.shell.Log().boxes.at(0).starts_with("Testing Pass !"));
}

} // namespace
} // namespace kiv
