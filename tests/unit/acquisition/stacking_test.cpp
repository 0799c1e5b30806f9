#include "acquisition/core/device_detection.h"
#include "instrument/instrument.h"
#include "kivrun/core/simulator.h"
#include "unit/support/folders.h"

#include <gmock/gmock.h>

namespace kiv::test
{
namespace
{

using testing::ElementsAre;

const std::vector<std::string> kIds{"RA", "RB", "RC"};
constexpr std::string_view kThreeUnits = "[unit]\nid = RA\n[unit]\nid = RB\n[unit]\nid = RC\n";

TEST(StackOrder, StaysAPermutationOfTheSelectedRows)
{
    StackOrder order(kIds);
    order.MoveTo(2, 0);
    EXPECT_THAT(order.Positions(), ElementsAre(1, 2, 0));
    order.Select(2, false);
    EXPECT_THAT(order.Positions(), ElementsAre(0, 1, 2));
    order.MoveTo(0, 2); // beyond the two selected
    EXPECT_THAT(order.Positions(), ElementsAre(0, 1, 2));
    order.Select(0, false);
    order.Select(2, true);
    order.Select(0, true);
    EXPECT_THAT(order.Positions(), ElementsAre(2, 0, 1));
}

class Detection : public testing::Test
{
protected:
    /// The IDs of the units in use. Without `ask` the start is the bridge program's.
    std::vector<std::string> Detect(std::string_view rig, const AskStackOrder& ask, std::vector<std::string> named = {})
    {
        Instrument instrument;
        instrument.files.documentsFolder = documents.Path();
        instrument.remote.m_fVisa = !ask;
        sim::Simulator hardware(rig);
        DetectDevices(instrument, hardware, named, ask);

        std::vector<std::string> ids;
        for (int unit = 0; unit < instrument.devices.m_iDevCount; ++unit)
            ids.emplace_back(instrument.devices.m_DevRec[unit].DeviceId());
        return ids;
    }

    static bool Accept(StackOrder&) { return true; }

    ScratchFolder documents;
};

TEST_F(Detection, RemembersTheOrderForTheSameUnitsOnly)
{
    const auto edit = [](StackOrder& order) {
        order.MoveTo(2, 0);
        order.Select(1, false);
        return true;
    };
    EXPECT_THAT(Detect(kThreeUnits, edit), ElementsAre("RC", "RA"));
    EXPECT_THAT(Detect(kThreeUnits, Accept), ElementsAre("RC", "RA"));
    EXPECT_THAT(Detect("[unit]\nid = RA\n[unit]\nid = RX\n[unit]\nid = RC\n", Accept), ElementsAre("RA", "RX", "RC"));
}

TEST_F(Detection, TheBridgeProgramNamesTheUnits)
{
    EXPECT_THAT(Detect(kThreeUnits, {}), ElementsAre("RA", "RB", "RC"));
    EXPECT_THAT(Detect(kThreeUnits, {}, {"rb", "RA", "RB"}), ElementsAre("RB", "RA"));
    EXPECT_THAT(Detect(kThreeUnits, {}, {"RB", "RZ"}), ElementsAre("Demo"));
}

TEST_F(Detection, UnitsThatDoNotFitLeaveTheFirstAlone)
{
    EXPECT_THAT(Detect("[unit]\nid = RA\n[unit]\nid = RB\nmodel = 0xABCE\n", Accept), ElementsAre("RA"));
    EXPECT_THAT(Detect("[unit]\nid = RA\n[unit]\nid = RB\nmodel = 0x7A41\n", Accept), ElementsAre("RA", "RB"));
    EXPECT_THAT(Detect("", Accept), ElementsAre("Demo"));
}

} // namespace
} // namespace kiv::test
