/*
 * Checks an event that pairs an optional callback with an optional sound, and fires the callback
 * first. A fake sound is loaded through the real sound front end, and the number of its channels
 * tells how often it was played. Both parts are let go by destroy, which may happen even inside
 * the callback.
 */
#include "gx/ui/GxButtonEvent.h"
#include "gx/GxG.h"
#include "gx/input/InputFixture.h"
#include "gx/system/FakeSound.h"
#include "gx/system/GxSound.h"
#include "gx/system/frontEnds/SoundFrontEnd.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
class GxButtonEventTest : public InputFixture
{
protected:
    void SetUp() override
    {
        InputFixture::SetUp();
        fake = std::make_shared<FakeSound>();
        sound = GxG::sound->load(GxSoundSource(std::shared_ptr<kit::Sound>(fake)));
        ASSERT_TRUE(sound);
    }

    std::shared_ptr<FakeSound> fake;
    std::shared_ptr<GxSound> sound;
};

TEST_F(GxButtonEventTest, FireCallsTheCallbackThenRestartsTheSound)
{
    std::string order;
    // The callback notes whether a channel already exists, which reveals the order of the two
    // effects.
    GxButtonEvent event([&] { order += fake->channels.empty() ? "callback " : "late callback "; }, sound);
    event.fire();
    order += fake->channels.size() == 1 ? "sound" : "no sound";
    EXPECT_EQ(order, "callback sound");
    event.fire();
    EXPECT_EQ(fake->channels.size(), 2u) << "a playing sound starts again from its start";
    EXPECT_EQ(fake->channels.back()->position, 0);
}

TEST_F(GxButtonEventTest, AnEmptyEventFiresNothing)
{
    GxButtonEvent event;
    event.fire();
    GxButtonEvent soundOnly(nullptr, sound);
    soundOnly.fire();
    EXPECT_EQ(fake->channels.size(), 1u);
}

TEST_F(GxButtonEventTest, DestroyLetsGoOfTheSoundWithoutDestroyingIt)
{
    int calls = 0;
    GxButtonEvent first([&] { ++calls; }, sound);
    GxButtonEvent second(nullptr, sound);
    first.destroy();
    // A second call must be harmless, since the members are already empty.
    first.destroy();
    EXPECT_EQ(first.sound, nullptr);
    EXPECT_FALSE(first.callback);
    EXPECT_TRUE(sound->exists) << "the sound front end's list still owns it";
    first.fire();
    EXPECT_EQ(calls, 0);
    second.fire();
    EXPECT_EQ(fake->channels.size(), 1u) << "the other event still plays it";
}

TEST_F(GxButtonEventTest, ACallbackMayDestroyItsOwnEvent)
{
    GxButtonEvent event(nullptr, sound);
    std::string seen = "before";
    // Writing to seen after destroy uses the lambda's own captures, so fire must keep the function
    // alive although the event's callback has been cleared.
    event.callback = [&event, &seen]
    {
        event.destroy();
        seen = "after";
    };
    event.fire();
    EXPECT_EQ(seen, "after");
    EXPECT_TRUE(fake->channels.empty()) << "the sound was let go by the callback";
}
} // namespace
