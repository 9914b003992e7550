// The game object on a real window's events: SDL focus events through the kit's pump reach the frame loop.
#include "gx/GxG.h"
#include "gx/GxGame.h"
#include "gx/GxState.h"

#include "support/KitHarness.h"

#include "kit/Lib.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
// The game receives only this class's info, so the test holds no pointer to the state it runs. The
// counter is static for that reason, and a test must zero it first because it outlives a game.
class CountingState : public GxState
{
public:
    void update(double elapsed) override
    {
        ++updates;
        GxState::update(elapsed);
    }
    static inline int updates = 0;
    static const core::ClassInfo& CLASS_INFO()
    {
        static const core::ClassInfo info = core::makeClassInfo<CountingState>("test.CountingState",
                                                                               &GxState::CLASS_INFO());
        return info;
    }
    const core::ClassInfo* classInfo() const override { return &CLASS_INFO(); }
};

// Reads the red channel alone, 0 to 255, which is enough while the picture holds just black, white
// and their blends.
int grey(const kit::test::Argb& c)
{
    return static_cast<int>((c.value >> 16) & 0xFF);
}
} // namespace

TEST(GxGameWindow, LosingTheWindowFocusPausesBehindTheFocusLostScreen)
{
    kit::test::KitHarness harness(1920, 1080);
    GxG::initStatics();
    CountingState::updates = 0;
    auto game = std::make_shared<GxGame>(1920, 1080, &CountingState::CLASS_INFO(), 1.0, 60, 60, true, false);
    harness.root()->addChild(game);

    harness.pushFocusGained();
    // 17 ms is just over one frame at 60 per second (16.67), so exactly one update is due.
    harness.advance(17);
    harness.frame();
    EXPECT_EQ(CountingState::updates, 1);
    EXPECT_EQ(grey(harness.pixel(960, 540)), 0) << "an empty state on black";

    harness.pushFocusLost();
    // 100 ms is one whole frame at the lowered rate of 10, so the unchanged count comes from the
    // pause, not from too little time.
    harness.advance(100);
    harness.frame();
    EXPECT_EQ(CountingState::updates, 1) << "paused";
    // White at 0.65 over the half-dark backdrop over black: 0.65 * 255.
    EXPECT_NEAR(grey(harness.pixel(960, 540)), 166, 3);
    EXPECT_EQ(grey(harness.pixel(1900, 20)), 0);
    EXPECT_DOUBLE_EQ(harness.stage().get_frameRate(), 10);

    harness.pushFocusGained();
    harness.advance(17);
    harness.frame();
    EXPECT_EQ(CountingState::updates, 2) << "running again";
    EXPECT_EQ(grey(harness.pixel(960, 540)), 0) << "the screen is gone";
    EXPECT_DOUBLE_EQ(harness.stage().get_frameRate(), 60);
    harness.root()->removeChild(game);
    // The test's own reference goes before the statics are released.
    game.reset();
    GxG::releaseStatics();
}
