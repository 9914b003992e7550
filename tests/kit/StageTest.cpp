#include "kit/Stage.h"
#include "kit/Capabilities.h"
#include "kit/FocusEvent.h"
#include "kit/Lib.h"
#include "kit/SdlEventSink.h"

#include "support/KitHarness.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using kit::Event;
using kit::EventDispatcher;
using kit::test::KitHarness;

struct Counter
{
    int count = 0;
    void onEvent(Event&) { ++count; }
};

TEST(Stage, OpensWithTheRootContainerOnItAndTheClockUnderTest)
{
    KitHarness h(80, 50);
    EXPECT_EQ(h.stage().get_stageWidth(), 80);
    EXPECT_EQ(h.stage().get_stageHeight(), 50);
    ASSERT_NE(kit::Lib::current(), nullptr);
    EXPECT_EQ(kit::Lib::current()->get_stage(), &h.stage());
    EXPECT_EQ(kit::Lib::stage(), &h.stage());
    h.setTime(1234.9);
    EXPECT_EQ(kit::Lib::getTimer(), 1234) << "whole milliseconds";
    EXPECT_GT(kit::Capabilities::screenResolutionX(), 0);
    EXPECT_GT(kit::Capabilities::screenResolutionY(), 0);
}

// Steps the loop with the clock moving stepMs per pass for totalMs; returns the "enterFrame" count.
int framesOver(KitHarness& h, double stepMs, double totalMs)
{
    Counter frames;
    EventDispatcher offStage; // the frame event reaches listeners that are not on the stage
    offStage.addEventListener(Event::ENTER_FRAME, EventDispatcher::Listener::bind(&frames, &Counter::onEvent));
    for (double t = 0; t < totalMs; t += stepMs)
    {
        h.setTime(h.now() + stepMs);
        h.tick();
    }
    return frames.count;
}

TEST(Stage, EnterFrameIsPacedAtTheFrameRateWhateverTheLoopRate)
{
    const struct
    {
        const char* label;
        double stepMs;
    } DISPLAYS[] = {{"1 ms polling", 1.0}, {"144 Hz", 1000.0 / 144}, {"120 Hz", 1000.0 / 120}, {"60 Hz", 1000.0 / 60}};
    for (const auto& d : DISPLAYS)
    {
        KitHarness h;
        const int frames = framesOver(h, d.stepMs, 1000);
        EXPECT_GE(frames, 59) << d.label;
        EXPECT_LE(frames, 61) << d.label;
    }
    KitHarness h;
    h.stage().set_frameRate(10);
    const int slow = framesOver(h, 1.0, 1000);
    EXPECT_GE(slow, 9);
    EXPECT_LE(slow, 11);
}

TEST(Stage, AStallRunsOneFrameNotABurst)
{
    KitHarness h;
    Counter frames;
    h.stage().addEventListener(Event::ENTER_FRAME, EventDispatcher::Listener::bind(&frames, &Counter::onEvent));
    EXPECT_TRUE(h.tick());
    h.advance(100);
    EXPECT_TRUE(h.tick());
    EXPECT_FALSE(h.tick()) << "no catching up at the same moment";
    h.advance(16.7);
    EXPECT_TRUE(h.tick());
    EXPECT_EQ(frames.count, 3);
}

TEST(Stage, WindowFocusBecomesFocusInAndFocusOutOncePerChange)
{
    KitHarness h;
    h.pumpEvents(); // whatever the driver reports at start
    const bool startedFocused = h.stage().hasFocus();
    std::vector<std::string> log;
    EventDispatcher::Listener record = [&](Event& e) { log.push_back(e.type()); };
    h.stage().addEventListener(kit::FocusEvent::FOCUS_IN, record);
    h.stage().addEventListener(kit::FocusEvent::FOCUS_OUT, record);
    h.pushFocusLost();
    h.pushFocusGained();
    h.pushFocusGained();
    h.pushFocusLost();
    h.frame();
    std::vector<std::string> expected = {"focusIn", "focusOut"};
    if (startedFocused)
        expected.insert(expected.begin(), "focusOut");
    EXPECT_EQ(log, expected) << "one event per change; the repeated gain is not reported twice";
    EXPECT_FALSE(h.stage().hasFocus());
}

TEST(Stage, ResizeEventsCarryTheNewSize)
{
    KitHarness h(64, 48);
    int seenWidth = 0, seenHeight = 0, events = 0;
    h.stage().addEventListener(Event::RESIZE, EventDispatcher::Listener(
                                                  [&](Event&)
                                                  {
                                                      ++events;
                                                      seenWidth = h.stage().get_stageWidth();
                                                      seenHeight = h.stage().get_stageHeight();
                                                  }));
    h.stage().resize(96, 40);
    h.frame();
    EXPECT_EQ(events, 1);
    EXPECT_EQ(seenWidth, 96);
    EXPECT_EQ(seenHeight, 40);
    h.stage().set_displayState(kit::StageDisplayState::NORMAL); // already windowed: nothing happens
    h.frame();
    EXPECT_EQ(events, 1);
}

TEST(Stage, GoingFullScreenReportsTheNewSize)
{
    KitHarness h(64, 48);
    int events = 0;
    h.stage().addEventListener(Event::RESIZE, EventDispatcher::Listener([&](Event&) { ++events; }));
    h.stage().set_displayState(kit::StageDisplayState::FULL_SCREEN);
    h.frame();
    EXPECT_EQ(h.stage().get_displayState(), kit::StageDisplayState::FULL_SCREEN);
    EXPECT_EQ(events, 1);
    EXPECT_EQ(h.stage().get_stageWidth(), static_cast<int>(kit::Capabilities::screenResolutionX()));
    h.stage().set_displayState(kit::StageDisplayState::NORMAL);
    h.frame();
    EXPECT_EQ(events, 2);
    EXPECT_EQ(h.stage().get_stageWidth(), 64);
}

TEST(Stage, QuitEndsTheLoopCleanly)
{
    KitHarness h;
    h.pushQuit();
    EXPECT_EQ(h.stage().run(), 0);
    EXPECT_TRUE(h.stage().isExitRequested());
}

struct Sink : kit::SdlEventSink
{
    int userEvents = 0;
    void onSdlEvent(const SDL_Event& e) override
    {
        if (e.type == SDL_USEREVENT)
            ++userEvents;
    }
};

TEST(Stage, EverySdlEventReachesTheRegisteredSinks)
{
    KitHarness h;
    Sink sink;
    kit::addSdlEventSink(&sink);
    kit::addSdlEventSink(&sink);
    SDL_Event e{};
    e.type = SDL_USEREVENT;
    SDL_PushEvent(&e);
    h.pumpEvents();
    kit::removeSdlEventSink(&sink);
    SDL_PushEvent(&e);
    h.pumpEvents();
    EXPECT_EQ(sink.userEvents, 1);
}

TEST(Lib, CreateCallsOnReadyOnceBeforeTheFirstFrameAndReturnsWhenTheWindowCloses)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    std::vector<std::string> log;
    const int code = kit::Lib::create(
        [&]
        {
            log.push_back("ready " + std::to_string(kit::Lib::current()->get_stage()->get_stageWidth()));
            kit::Lib::current()->get_stage()->addEventListener(Event::ENTER_FRAME, EventDispatcher::Listener(
                                                                                       [&](Event&)
                                                                                       {
                                                                                           log.push_back("frame");
                                                                                           SDL_Event quit{};
                                                                                           quit.type = SDL_QUIT;
                                                                                           SDL_PushEvent(&quit);
                                                                                       }));
        },
        320, 200, 60, 0x000000, kit::Lib::RESIZABLE | kit::Lib::HARDWARE | kit::Lib::VSYNC | kit::Lib::ALLOW_SHADERS,
        "The Marrowick");
    EXPECT_EQ(code, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"ready 320", "frame"}));
    EXPECT_EQ(kit::Lib::current(), nullptr) << "the stage is closed";
}
} // namespace
