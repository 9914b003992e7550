#include "GameFixture.h"

#include "gx/effects/postprocess/PostProcess.h"
#include "gx/input/mouse/GxMouse.h"
#include "gx/system/frontEnds/InputFrontEnd.h"

#include "kit/Lib.h"
#include "kit/MouseEvent.h"
#include "kit/Stage.h"

#include <gtest/gtest.h>

#include <memory>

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
