// The pictures inside the built program, as Windows decodes them.
#include "display/core/pointer_shape.h"
#include "display/core/skin_layout.h"
#include "instrument/panel_picture.h"
#include "instrument/screen_layout.h"
#include "panel/core/dialogs/display_options.h"
#include "panel/dialogs/settings_ids.h"
#include "system/harness/harness.h"
#include "win/image.h"

#include <set>

namespace kiv::test
{
namespace
{

class Artwork : public testing::Test
{
protected:
    std::string_view FileOf(int id) const
    {
        const HRSRC resource = FindResourceW(program, MAKEINTRESOURCEW(id), RT_RCDATA);
        if (resource == nullptr)
            return {};
        return {static_cast<const char*>(LockResource(LoadResource(program, resource))),
                SizeofResource(program, resource)};
    }

    Size SizeOfImage(int id) const { return win::SizeOf(win::DecodeImage(FileOf(id))); }

    const Installation installation;
    const win::GdiPlus gdiPlus;
    const win::Owned<HMODULE, win::closers::Module> program{
        LoadLibraryExW((installation.ProgramFolder() / "KIV.exe").c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE)};
};

TEST_F(Artwork, SkinImagesFitTheirHitRectangles)
{
    const Size windows[] = {{355, 230}, {532, 345}, {710, 460}, {888, 576}, {1065, 691}, {1243, 806}};
    for (int size = kMinWinSize; size <= kMaxWinSize; ++size)
    {
        const SkinLayout& layout = SkinLayoutFor(size);
        for (const int id : {layout.images.background, layout.images.pressedBackground, layout.images.outline})
            EXPECT_EQ(SizeOfImage(id), windows[size - kMinWinSize]) << id;
        const Size channel = layout.channelButtons.front().Extent();
        EXPECT_EQ(SizeOfImage(layout.images.channelStrip), (Size{channel.cx * kKeyLookCount, channel.cy * 12}));
        const Size function = layout.mathButton.Extent();
        for (const int id : {layout.images.mathStrip, layout.images.fftStrip})
            EXPECT_EQ(SizeOfImage(id), (Size{function.cx * kKeyLookCount, function.cy})) << id;
        const Size autoSet = layout.AreaOf(Command::AutoSet).Extent();
        EXPECT_EQ(SizeOfImage(layout.images.plainAutoSet), (Size{2 * autoSet.cx, autoSet.cy}));
    }
}

TEST_F(Artwork, WindowIsExactlyAsLargeAsItsSkin)
{
    Program kiv(installation);
    const auto main = kiv.WaitUntilReady();
    const Size client = main.ClientRect().Extent();
    int matches = 0;
    for (int size = kMinWinSize; size <= kMaxWinSize; ++size)
        matches += SkinLayoutFor(size).size == client;
    EXPECT_EQ(matches, 1) << client.cx << " x " << client.cy;
    SaveScreenshot("window", main);
}

TEST_F(Artwork, PanelPicturesAllDifferAndPointersLoad)
{
    using namespace pictures;
    std::set<std::string_view> files;
    const std::span<const PanelPicture> lists[] = {kPattern, kWidth, kRunt,       kState, kTimeout, kMath,
                                                   kSetup,   kHold,  kTransition, kBTrig, kBEvent,  kWindow};
    for (const auto list : lists)
    {
        for (const PanelPicture picture : list)
        {
            EXPECT_EQ(SizeOfImage(static_cast<int>(picture)).cx, kTallPictureArea.Width());
            files.insert(FileOf(static_cast<int>(picture)));
        }
    }
    EXPECT_EQ(files.size(), 66u);

    for (const PointerShape shape : {PointerShape::Hand, ChannelPointer(PointerShape::ChannelDrag, 15)})
        EXPECT_NE(LoadCursorW(program, MAKEINTRESOURCEW(static_cast<int>(shape))), nullptr);
}

TEST_F(Artwork, EveryOptionGroupHasAPictureInItsStrip)
{
    constexpr int kPictureSide = 16;
    const int pictures = SizeOfImage(IDR_OPTION_STRIP).cx / kPictureSide;
    for (const OptionGroup& group : OptionTree(true))
        EXPECT_LT(group.image, pictures) << group.caption;
}

} // namespace
} // namespace kiv::test
