#include "GameFixture.h"

#include "gx/effects/postprocess/PostProcess.h"
#include "gx/input/mouse/GxMouse.h"
#include "gx/system/debug/completion/CompletionList.h"
#include "gx/system/debug/completion/CompletionListEntry.h"
#include "gx/system/frontEnds/InputFrontEnd.h"
#include "gx/util/GxBitmapDataPool.h"

#include "kit/Bitmap.h"
#include "kit/BitmapData.h"
#include "kit/BuiltInAssets.h"
#include "kit/EventDispatcher.h"
#include "kit/Lib.h"
#include "kit/MouseEvent.h"
#include "kit/Stage.h"
#include "kit/System.h"

#include "support/ChildProcess.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace
{
class GxGTest : public GameFixture
{
};
} // namespace

TEST(GxGUrl, AddressesWithoutAnHttpSchemeGetOne)
{
    const struct
    {
        const char* in;
        const char* out;
    } CASES[] = {
        {"example.org/page", "http://example.org/page"},
        {"http://example.org", "http://example.org"},
        {"https://example.org", "https://example.org"},
        {"HTTPS://example.org", "HTTPS://example.org"}, // schemes do not care about case
        {"Http://example.org", "Http://example.org"},
        {"httpsexample.org", "http://httpsexample.org"},
        {"", "http://"},
    };
    for (const auto& c : CASES)
        EXPECT_EQ(GxG::urlWithScheme(c.in), c.out) << c.in;
}

TEST_F(GxGTest, PostProcessesChainInOrderAndLeaveCleanly)
{
    startGame(nullptr);
    auto first = std::make_shared<PostProcess>();
    auto second = std::make_shared<PostProcess>();
    auto third = std::make_shared<PostProcess>();
    EXPECT_EQ(GxG::addPostProcess(first), first);
    GxG::addPostProcess(second);
    GxG::addPostProcess(third);
    EXPECT_EQ(first->get_to(), second.get());
    EXPECT_EQ(second->get_to(), third.get());
    EXPECT_EQ(third->get_to(), nullptr);
    EXPECT_EQ(first->get_parent(), game->postProcessLayer.get());

    GxG::removePostProcess(second);
    EXPECT_EQ(first->get_to(), third.get());
    EXPECT_EQ(second->get_to(), nullptr);
    EXPECT_EQ(second->get_parent(), nullptr);
    ASSERT_EQ(game->postProcesses.size(), 2u);

    GxG::removePostProcess(std::make_shared<PostProcess>());
    EXPECT_EQ(game->postProcesses.size(), 2u) << "a pass outside the chain changes nothing";
}

TEST_F(GxGTest, ReplacingTheMouseDestroysTheOldOneInItsPlace)
{
    startGame(nullptr);
    const auto old = GxG::mouse;
    auto replacement = std::make_shared<GxMouse>(game->_inputContainer);
    EXPECT_EQ(GxG::set_mouse(replacement), replacement);
    EXPECT_EQ(GxG::mouse, replacement);
    EXPECT_EQ(GxG::inputs->list[1], replacement);
    EXPECT_EQ(GxG::inputs->list.size(), 4u);
    // The old one is destroyed: its buttons and cursor are gone and it listens to the stage no more.
    EXPECT_EQ(old->_leftButton, nullptr);
    EXPECT_EQ(old->cursorContainer, nullptr);
    replacement->destroy();
    EXPECT_FALSE(kit::Lib::stage()->hasEventListener(kit::MouseEvent::MOUSE_DOWN))
        << "a listener of the replaced mouse is left";
}

TEST_F(GxGTest, GameStartsInAWindow)
{
    startGame(nullptr);
    EXPECT_FALSE(GxG::get_fullscreen());
    EXPECT_EQ(kit::Lib::stage()->get_displayState(), kit::StageDisplayState::NORMAL);
}

namespace
{
// The child's own status, beside the run's.
constexpr int STATUS_STILL_HELD = 90; // the exit handlers found an engine static holding a picture

/// Run by the exit handlers after everything made during the run is gone, before the statics made before main:
/// by then the engine must hold no picture, or its destruction comes after the kit's own bookkeeping has gone.
void checkNoPictureHeld()
{
    if (CompletionListEntry::normalBitmapData || CompletionListEntry::highlightBitmapData ||
        GxBitmapDataPool::get_length() != 0)
    {
        std::fputs("release test: an engine static still holds a picture at the exit\n", stderr);
        std::fflush(stderr);
        ::_exit(STATUS_STILL_HELD);
    }
}

enum class Shown
{
    CompletionList, // the console's completion list, its rows drawn
    PooledBitmap,   // a bitmap drawn, then given to the pool of scratch bitmaps
};

/// An engine caller's run as the program runs it: three frames on a 320x200 stage ended by System::exit(0), the
/// shutdown letting go of the display list and the engine's statics.
int runShowing(Shown shown)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    // First, so that it runs after everything made from here on has been destroyed.
    std::atexit(checkNoPictureHeld);
    GxG::initStatics();
    std::shared_ptr<CompletionList> list;
    std::shared_ptr<kit::Bitmap> scratch;
    int frames = 0;
    kit::Lib::setShutdown(
        [&]
        {
            kit::Lib::current()->removeChildren();
            list.reset();
            scratch.reset();
            GxG::releaseStatics();
        });
    const auto frame = [&](kit::Event&)
    {
        ++frames;
        if (frames == 2 && scratch)
        {
            kit::Lib::current()->removeChild(scratch);
            GxBitmapDataPool::put(scratch->get_bitmapData());
        }
        if (frames == 3)
            kit::System::exit(0);
    };
    return kit::Lib::create(
        [&]
        {
            kit::BuiltInAssets::registerFonts();
            if (shown == Shown::CompletionList)
            {
                list = std::make_shared<CompletionList>(5);
                kit::Lib::current()->addChild(list);
                list->show(0, {"alpha", "beta", "gamma"});
            }
            else
            {
                scratch = std::make_shared<kit::Bitmap>(GxBitmapDataPool::get(32, 32, true, 0xFF336699));
                kit::Lib::current()->addChild(scratch);
            }
            kit::Lib::stage()->addEventListener(kit::Event::ENTER_FRAME, kit::EventDispatcher::Listener(frame));
        },
        320, 200, 60, 0x000000, 0, "The Marrowick");
}
} // namespace

TEST(GxGRelease, TheEnginesStaticPicturesGoWithItsStaticsBeforeTheKitCloses)
{
    const struct
    {
        const char* label;
        Shown shown;
    } CASES[] = {{"the completion list shown", Shown::CompletionList}, {"a drawn bitmap pooled", Shown::PooledBitmap}};
    for (const auto& c : CASES)
    {
        // A sanitized run on a loaded machine takes seconds; one past two minutes is a hang.
        const support::ChildEnding ending =
            support::runInChild([&] { return runShowing(c.shown); }, std::chrono::seconds(120));
        const std::string fault = support::faultOfEnding(ending, 0);
        EXPECT_TRUE(fault.empty()) << c.label << ": " << fault;
    }
}
