/*
 * Drives a stage through a test harness that owns the clock, and checks frame pacing, focus, size,
 * quitting, event sinks, redrawing and the start and end of a run. Most tests follow one path: set
 * up the harness, attach listeners, move the clock or queue events, run loop passes, then compare
 * counters or logs. Time passes for the loop mainly through the harness, so a pass without a clock
 * step normally brings no new frame. The last two tests use no harness and let the library open
 * the stage, run the loop and close it.
 */
#include "kit/Stage.h"
#include "kit/Bitmap.h"
#include "kit/BitmapData.h"
#include "kit/Capabilities.h"
#include "kit/FocusEvent.h"
#include "kit/GL.h"
#include "kit/Lib.h"
#include "kit/OpenGLView.h"
#include "kit/Renderer.h"
#include "kit/SdlEventSink.h"
#include "kit/System.h"

#include "support/KitHarness.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include <string>
#include <vector>

namespace
{
using kit::Event;
using kit::EventDispatcher;
using kit::test::KitHarness;

// Counts calls to a bound listener. The listener is bound to the counter's address, so the counter
// has to stay in place while events can still reach it.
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
    // 1234.9 tells truncation from rounding: rounding would give 1235.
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
    // The clock moves before each pass, so the first pass already happens stepMs after the start.
    // With 1 ms steps over 1000 ms this makes 1000 passes. For steps such as 1000/60 the rounding
    // in the sum can add a pass at the end, which the callers' tolerance of one frame allows for.
    for (double t = 0; t < totalMs; t += stepMs)
    {
        h.setTime(h.now() + stepMs);
        h.tick();
    }
    return frames.count;
}

TEST(Stage, EnterFrameIsPacedAtTheFrameRateWhateverTheLoopRate)
{
    // The 144 Hz row is the telling one. Its passes are 6.94 ms apart, so a frame due every 16.67
    // ms falls between two of them. Pacing that restarted its wait at each late pass would run on
    // every third pass, 48 frames a second, and miss the lower bound of 59. The time a frame runs
    // late has to be credited to the next one.
    const struct
    {
        const char* label;
        double stepMs;
    } DISPLAYS[] = {{"1 ms polling", 1.0}, {"144 Hz", 1000.0 / 144}, {"120 Hz", 1000.0 / 120}, {"60 Hz", 1000.0 / 60}};
    for (const auto& d : DISPLAYS)
    {
        // A new harness for each row keeps the pacing left by one display rate out of the next
        // count.
        KitHarness h;
        const int frames = framesOver(h, d.stepMs, 1000);
        EXPECT_GE(frames, 59) << d.label;
        EXPECT_LE(frames, 61) << d.label;
    }
    KitHarness h;
    // At 10 frames a second a frame is due every 100 ms, so 1000 passes of 1 ms give about 10
    // frames.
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
    // The first pass runs a frame at once, with no clock step before it.
    EXPECT_TRUE(h.tick());
    // 100 ms covers about six frame periods, yet only one frame may come of it; the second pass at
    // the same time must find nothing due.
    h.advance(100);
    EXPECT_TRUE(h.tick());
    EXPECT_FALSE(h.tick()) << "no catching up at the same moment";
    // Just over one period of 16.67 ms, so the next frame is due again. The total of 3 is the
    // opening frame, the one after the stall and this one.
    h.advance(16.7);
    EXPECT_TRUE(h.tick());
    EXPECT_EQ(frames.count, 3);
}

TEST(Stage, WindowFocusBecomesFocusInAndFocusOutOncePerChange)
{
    KitHarness h;
    h.pumpEvents(); // whatever the driver reports at start
    // Whether the window starts focused depends on the video driver, so the expected log is built
    // from this value.
    const bool startedFocused = h.stage().hasFocus();
    std::vector<std::string> log;
    EventDispatcher::Listener record = [&](Event& e) { log.push_back(e.type()); };
    h.stage().addEventListener(kit::FocusEvent::FOCUS_IN, record);
    h.stage().addEventListener(kit::FocusEvent::FOCUS_OUT, record);
    // Lost, gained, gained, lost all come before one frame, and the log must still hold each
    // change in order. Comparing only the state before and after the frame would lose the gain in
    // the middle.
    h.pushFocusLost();
    h.pushFocusGained();
    h.pushFocusGained();
    h.pushFocusLost();
    h.frame();
    std::vector<std::string> expected = {"focusIn", "focusOut"};
    // Starting focused, the first loss is a change and leads the log: out, in, out. Starting
    // without focus, that loss changes nothing and the log begins with the gain.
    if (startedFocused)
        expected.insert(expected.begin(), "focusOut");
    EXPECT_EQ(log, expected) << "one event per change; the repeated gain is not reported twice";
    EXPECT_FALSE(h.stage().hasFocus());
}

TEST(Stage, ResizeEventsCarryTheNewSize)
{
    KitHarness h(64, 48);
    // Settling before the listener is added keeps size reports from the window's opening out of
    // the count.
    h.settleWindow();
    int seenWidth = 0, seenHeight = 0, events = 0;
    h.stage().addEventListener(Event::RESIZE, EventDispatcher::Listener(
                                                  [&](Event&)
                                                  {
                                                      // The size is read inside the handler, so the stage
                                                      // must already hold the new values when the event is
                                                      // sent, not just after the frame.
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
    // Offscreen the size reported is the video driver's own, in a window the window manager's; a late first word
    // from the server on the window's size would overwrite it.
    h.settleWindow();
    int events = 0;
    h.stage().addEventListener(Event::RESIZE, EventDispatcher::Listener([&](Event&) { ++events; }));
    h.stage().set_displayState(kit::StageDisplayState::FULL_SCREEN);
    // The window system may take several frames to answer, so the wait is on the event and not on
    // a fixed number of frames. The exact count checked afterwards rejects a second report of the
    // same change.
    EXPECT_TRUE(h.frameUntil([&] { return events >= 1; }));
    EXPECT_EQ(h.stage().get_displayState(), kit::StageDisplayState::FULL_SCREEN);
    EXPECT_EQ(events, 1);
    EXPECT_EQ(h.stage().get_stageWidth(), static_cast<int>(kit::Capabilities::screenResolutionX()));
    h.stage().set_displayState(kit::StageDisplayState::NORMAL);
    EXPECT_TRUE(h.frameUntil([&] { return events >= 2; }));
    EXPECT_EQ(events, 2);
    // Leaving full screen must bring back the 64 pixels the window had before, not keep the
    // screen's width.
    EXPECT_EQ(h.stage().get_stageWidth(), 64);
}

TEST(Stage, QuitEndsTheLoopCleanly)
{
    KitHarness h;
    // The quit is queued before the loop starts; run() would otherwise have nothing to make it
    // return.
    h.pushQuit();
    EXPECT_EQ(h.stage().run(), 0);
    EXPECT_TRUE(h.stage().isExitRequested());
}

TEST(Stage, AQuitEndsTheLoopWithTheQuitCodeSet)
{
    // A program that can only show why it failed must not end as a good run when its window is closed.
    KitHarness h;
    // The code is set before the quit arrives and is what run() returns; without this call the
    // same quit gives 0, as in the test above.
    h.stage().setQuitExitCode(1);
    h.pushQuit();
    EXPECT_EQ(h.stage().run(), 1);
}

// Counts user events only, so that window or focus events from the driver cannot disturb the
// total.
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
    // The second registration must change nothing. Were the sink held twice, the first push would
    // count 2, and a single removal would leave one entry to count the second push. The expected 1
    // rules out both.
    kit::addSdlEventSink(&sink);
    SDL_Event e{};
    e.type = SDL_USEREVENT;
    // SDL copies the event into its queue, so the same variable can be pushed again below.
    SDL_PushEvent(&e);
    h.pumpEvents();
    // The sink is a local registered by address, so it is taken off before it goes out of scope.
    kit::removeSdlEventSink(&sink);
    SDL_PushEvent(&e);
    h.pumpEvents();
    EXPECT_EQ(sink.userEvents, 1);
}

// One loop pass a whole frame later; returns whether "enterFrame" ran.
bool nextFrame(KitHarness& h)
{
    // 17.17 ms in all: the extra half millisecond keeps rounding from leaving the pass just short
    // of the next frame.
    h.advance(1000.0 / 60 + 0.5);
    return h.tick();
}

std::shared_ptr<kit::Sprite> redSquare(KitHarness& h)
{
    // The square covers pixels 0 to 7 both ways, so (2, 2) lies inside it and (20, 20) shows the
    // background. It is only put on the tree here; the caller runs the pass that draws it.
    auto square = std::make_shared<kit::Sprite>();
    square->get_graphics().beginFill(0xFF0000);
    square->get_graphics().drawRect(0, 0, 8, 8);
    square->get_graphics().endFill();
    h.root()->addChild(square);
    return square;
}

TEST(Stage, TheLoopKeepsAFrameThatRepeatsThePictureShownAndDrawsOneThatDiffers)
{
    KitHarness h(32, 24);
    h.settleWindow();
    Counter frames;
    h.stage().addEventListener(Event::ENTER_FRAME, EventDispatcher::Listener::bind(&frames, &Counter::onEvent));
    const auto square = redSquare(h);
    EXPECT_TRUE(h.tick());
    EXPECT_EQ(h.stage().framesDrawn(), 1u);
    // Three further frames with the tree untouched: the event count goes from 1 to 4 while the
    // drawn count stays at 1.
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(nextFrame(h));
    EXPECT_EQ(frames.count, 4) << "the frame event runs whether or not the frame is drawn";
    EXPECT_EQ(h.stage().framesDrawn(), 1u) << "a static tree is drawn once";
    // One pixel of movement is enough to make the picture differ. The frame after it repeats the
    // new picture and is kept again.
    square->set_x(1);
    nextFrame(h);
    EXPECT_EQ(h.stage().framesDrawn(), 2u);
    nextFrame(h);
    EXPECT_EQ(h.stage().framesDrawn(), 2u);
    // The background colour is part of the picture compared, although no object on the tree has
    // changed.
    h.stage().set_color(0x0000FF);
    nextFrame(h);
    EXPECT_EQ(h.stage().framesDrawn(), 3u);
}

TEST(Stage, AKeptFrameReadsBackAsThePictureShown)
{
    KitHarness h(32, 24, 0x00FF00);
    h.settleWindow();
    const auto square = redSquare(h);
    h.tick();
    // The back buffer gets another picture, never shown: the screen still shows the square.
    square->set_visible(false);
    h.stage().render();
    // The square is visible again before the loop runs, so the tree matches the picture on screen
    // and the next frame is kept. The drawn count of 1 also shows that the render() by hand is not
    // counted.
    square->set_visible(true);
    nextFrame(h);
    ASSERT_EQ(h.stage().framesDrawn(), 1u);
    // Reading the back buffer as it was left would give the green background here, since the
    // hidden square was not drawn into it. The colours read back carry a full alpha byte on top.
    EXPECT_EQ(h.pixel(2, 2), kit::test::Argb{0xFFFF0000});
    EXPECT_EQ(h.pixel(20, 20), kit::test::Argb{0xFF00FF00});
    // A frame shown by hand leaves the loop not knowing what is on screen.
    h.stage().present();
    // The tree has not changed since the last frame, so only the present() by hand can account for
    // the second draw.
    nextFrame(h);
    EXPECT_EQ(h.stage().framesDrawn(), 2u);
}

// The memory of deleted textures goes back to the system once the screen has rested a second, when a frame's
// delay shows nothing; on a screen that never rests, ten seconds after they went; never while none went.
TEST(Stage, TheMemoryOfDeletedTexturesGoesBackOnceTheScreenRestsOrAtTheLatest)
{
    // Longer than a frame period, so each pass has a frame due; one second takes 20 passes.
    constexpr double STEP_MS = 50;
    const struct
    {
        const char* label;
        bool deleted, moving;
        // Each pair of bounds brackets a delay: 900 to 1300 ms around the one-second rest, 9500 to
        // 11500 ms around the ten-second limit. The last row runs 20 seconds, past both, and
        // expects nothing.
        double noneBeforeMs, oneByMs; // from the frame that took the picture away; oneByMs < 0: none at all
    } CASES[] = {
        {"at rest", true, false, 900, 1300},
        {"never at rest", true, true, 9500, 11500},
        {"at rest, nothing deleted", false, false, 20000, -1},
    };
    for (const auto& c : CASES)
    {
        KitHarness h(32, 24);
        h.settleWindow();
        const auto square = redSquare(h);
        auto picture = std::make_shared<kit::BitmapData>(16, 16, true, 0);
        picture->setPixel32(3, 3, 0xFF00FF00);
        auto shown = std::make_shared<kit::Bitmap>(picture);
        h.root()->addChild(shown);
        h.tick();
        // The texture has to exist by now, or dropping the picture would delete none and the test
        // would show nothing.
        ASSERT_TRUE(picture->hasTexture()) << c.label;
        if (c.deleted)
        {
            // The tree, the bitmap and the test each had a hold on the picture, directly or
            // through one another, so all three let go.
            h.root()->removeChild(shown);
            shown.reset();
            picture.reset();
        }
        // The count is static and carries on from one case to the next, so the checks compare
        // against its value here.
        const std::uint64_t before = kit::Renderer::heapTrims();
        const double start = h.now();
        // The time is measured from start and not from the call, so later calls prolong the same
        // run: after 900 ms, a call with 1300 adds only 400 ms.
        const auto runUntil = [&](double ms)
        {
            while (h.now() - start < ms)
            {
                if (c.moving)
                    square->set_x(square->get_x() > 0 ? 0 : 1);
                h.advance(STEP_MS);
                h.tick();
            }
        };
        runUntil(c.noneBeforeMs);
        EXPECT_EQ(kit::Renderer::heapTrims(), before) << c.label << ", after " << c.noneBeforeMs << " ms";
        if (c.oneByMs < 0)
            continue;
        runUntil(c.oneByMs);
        EXPECT_EQ(kit::Renderer::heapTrims(), before + 1) << c.label << ", after " << c.oneByMs << " ms";
        // Three more seconds hold several one-second rests, so a trim repeated on each rest would
        // show here.
        runUntil(c.oneByMs + 3000);
        EXPECT_EQ(kit::Renderer::heapTrims(), before + 1) << c.label << ": once for one deletion";
    }
}

TEST(Stage, AGlViewACaptureOrAnExposedWindowAlwaysGetsTheFrameDrawn)
{
    KitHarness h(32, 24);
    h.settleWindow();
    redSquare(h);
    h.tick();
    SDL_Event exposed{};
    exposed.type = SDL_WINDOWEVENT;
    exposed.window.event = SDL_WINDOWEVENT_EXPOSED;
    // The event must name the stage's own window, found through the GL context that is current.
    exposed.window.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
    h.push(exposed);
    nextFrame(h);
    EXPECT_EQ(h.stage().framesDrawn(), 2u) << "the window system may have lost the picture";
    // One exposure forces one draw; the following frame is kept as before.
    nextFrame(h);
    EXPECT_EQ(h.stage().framesDrawn(), 2u);

    auto view = std::make_shared<kit::OpenGLView>();
    int viewFrames = 0;
    view->render = [&](const kit::Rectangle&) { ++viewFrames; };
    h.root()->addChild(view);
    for (int i = 0; i < 3; ++i)
        nextFrame(h);
    // The tree does not change between these frames, yet all three are drawn: 2 + 3 = 5. What the
    // view's callback paints is its own affair, so an unchanged tree does not prove an unchanged
    // picture.
    EXPECT_EQ(h.stage().framesDrawn(), 5u);
    EXPECT_EQ(viewFrames, 3);
    h.root()->removeChild(view);
    // Taking the view off changes the picture, which is drawn once; the second frame is kept, so
    // the count is 6 and not 7.
    nextFrame(h);
    nextFrame(h);
    ASSERT_EQ(h.stage().framesDrawn(), 6u);

    // A post-processing capture: the frame goes into a framebuffer bound during "enterFrame".
    using kit::GL;
    const kit::GLTexture texture = GL::createTexture();
    GL::bindTexture(GL::TEXTURE_2D, texture);
    // The texture has the stage's size; the null pointer reserves its storage without filling it.
    GL::texImage2D(GL::TEXTURE_2D, 0, GL::RGBA, 32, 24, 0, GL::RGBA, GL::UNSIGNED_BYTE, nullptr);
    const kit::GLFramebuffer capture = GL::createFramebuffer();
    GL::bindFramebuffer(GL::FRAMEBUFFER, capture);
    GL::framebufferTexture2D(GL::FRAMEBUFFER, GL::COLOR_ATTACHMENT0, GL::TEXTURE_2D, texture, 0);
    // The default framebuffer is bound again, so the capture takes effect only when the listener
    // binds it during a frame.
    GL::bindFramebuffer(GL::FRAMEBUFFER, kit::GLFramebuffer{});
    // Kept in a variable because the same listener is needed again to remove it.
    const EventDispatcher::Listener bindCapture = [&](Event&) { GL::bindFramebuffer(GL::FRAMEBUFFER, capture); };
    h.stage().addEventListener(Event::ENTER_FRAME, bindCapture);
    nextFrame(h);
    nextFrame(h);
    // Both frames are drawn although the tree is static, 6 + 2 = 8: a kept frame would leave the
    // capture without its picture.
    EXPECT_EQ(h.stage().framesDrawn(), 8u);
    // The listener goes first, since it would bind the framebuffer again on the next frame.
    h.stage().removeEventListener(Event::ENTER_FRAME, bindCapture);
    GL::deleteFramebuffer(capture);
    GL::deleteTexture(texture);
}

TEST(Lib, CreateCallsOnReadyOnceBeforeTheFirstFrameAndReturnsWhenTheWindowCloses)
{
    // The final 0 keeps a driver already set in the environment. The call comes before create() so
    // that SDL finds the value when it starts its video.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    std::vector<std::string> log;
    // create() returns only when the loop has ended, so the callbacks can hold the local log by
    // reference.
    const int code = kit::Lib::create(
        [&]
        {
            // The stage is already open at its requested width when onReady runs, which the "ready
            // 320" entry shows.
            log.push_back("ready " + std::to_string(kit::Lib::current()->get_stage()->get_stageWidth()));
            kit::Lib::current()->get_stage()->addEventListener(Event::ENTER_FRAME, EventDispatcher::Listener(
                                                                                       [&](Event&)
                                                                                       {
                                                                                           log.push_back("frame");
                                                                                           // The quit is queued from within the first frame; a
                                                                                           // single "frame" in the log shows that the loop ends
                                                                                           // before running another.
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

// However the run ends, System::exit from a frame (asked twice: the first code holds) or an exception escaping
// onReady, the loop returns, the program's shutdown runs once with the stage still open, then the stage closes.
TEST(Lib, EveryEndOfARunGoesThroughTheShutdownWhileTheStageStands)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    const struct
    {
        const char* label;
        bool throwAtReady;
        int code;
    } CASES[] = {{"System::exit from a frame", false, 4}, {"an exception from onReady", true, 1}};
    for (const auto& c : CASES)
    {
        std::vector<std::string> log;
        // The hook writes to this pass's log by reference, so each pass sets its own before the
        // run starts. It records whether the stage is still there at that moment, which tells a
        // shutdown before closing from one after.
        kit::Lib::setShutdown(
            [&] { log.push_back(kit::Lib::stage() != nullptr ? "shutdown, stage open" : "shutdown, stage closed"); });
        const int code = kit::Lib::create(
            [&]
            {
                // The throw comes before the listener is added, so no frame is logged in this case
                // and the run ends with code 1.
                if (c.throwAtReady)
                    throw std::runtime_error("a fault at start");
                kit::Lib::current()->get_stage()->addEventListener(Event::ENTER_FRAME, EventDispatcher::Listener(
                                                                                           [&](Event&)
                                                                                           {
                                                                                               log.push_back("frame");
                                                                                               kit::System::exit(4);
                                                                                               kit::System::exit(5);
                                                                                           }));
            },
            320, 200, 60, 0x000000, 0, "The Marrowick");
        EXPECT_EQ(code, c.code) << c.label;
        // Comparing the whole log checks the order, the frame before the shutdown, and also that
        // the shutdown ran exactly once.
        const std::vector<std::string> expected = c.throwAtReady
                                                      ? std::vector<std::string>{"shutdown, stage open"}
                                                      : std::vector<std::string>{"frame", "shutdown, stage open"};
        EXPECT_EQ(log, expected) << c.label;
        EXPECT_EQ(kit::Lib::current(), nullptr) << c.label << ": the stage is closed";
    }
}
} // namespace
