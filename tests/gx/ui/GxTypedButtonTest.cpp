/*
 * Plays scripted mouse and touch actions against a sprite button and compares what it did with
 * what was expected. Most tests put a button in the running state, feed run() a list of actions
 * and then read the fixture's shared log, which holds callback names in firing order and a dot for
 * each step. Other tests skip the state: they call setters and handlers directly or send a
 * mouse-up to the stage, to look at the label, the animations, the sounds or the stage listener
 * alone. Buttons that were put in the state must leave it before they are destroyed and another
 * case starts.
 */
#include "gx/ui/ButtonFixture.h"

#include "gx/GxCamera.h"
#include "gx/GxG.h"
#include "gx/GxSprite.h"
#include "gx/animation/GxAnimationController.h"
#include "gx/graphics/GxGraphic.h"
#include "gx/graphics/atlas/GxAtlas.h"
#include "gx/input/mouse/GxMouse.h"
#include "gx/input/mouse/GxMouseButton.h"
#include "gx/math/GxPoint.h"
#include "gx/system/FakeSound.h"
#include "gx/system/GxSound.h"
#include "gx/system/frontEnds/SoundFrontEnd.h"
#include "gx/ui/GxTypedButton.h"

#include "kit/MouseEvent.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace
{
using SpriteButton = GxTypedButton<GxSprite>;
using GxTypedButtonTest = ButtonFixture;

// The built-in picture is 80 x 20: a button at (100, 100) covers [100, 180) x [100, 120) on the screen.
constexpr int BUTTON_X = 100, BUTTON_Y = 100;
// A point 20 pixels right of and 10 below the button's corner, so well inside its 80 x 20 area.
constexpr int IN_X = 120, IN_Y = 110;
// The fixture's resting place for the pointer, off the button. The table tests go back to it
// between cases so that no hover carries over.
constexpr int OUT_X = ButtonFixture::REST_X, OUT_Y = ButtonFixture::REST_Y;

// The picture's look does not matter to the callers: they compare the label's position, alpha,
// cameras, graphic and lifetime.
std::shared_ptr<GxSprite> makeLabel()
{
    auto label = std::make_shared<GxSprite>();
    label->makeGraphic(10, 10);
    return label;
}

// Sends the event straight to the stage with no step after it, so that whatever changes is the
// work of a stage listener and not of a button update.
void mouseUpOnStage()
{
    kit::MouseEvent up(kit::MouseEvent::MOUSE_UP);
    kit::Lib::stage()->dispatchEvent(up);
}

// Each row builds a new button, plays its actions and compares the log and the final status. In
// "over . down . . up over ." the first step hovers, the second sees the press, the third changes
// nothing, the release event fires up, and the fourth step hovers again.
TEST_F(GxTypedButtonTest, StatusesFollowTheScriptedMouseAndTouches)
{
    // An infinite limit lets the pointer move any distance from the press point, so the movement
    // rule matters just in the two rows that set 10.
    const double NO_LIMIT = std::numeric_limits<double>::infinity();
    const std::vector<std::int32_t> LEFT = {GxMouseButton::LEFT};
    const std::vector<std::int32_t> RIGHT = {GxMouseButton::RIGHT};
    const struct
    {
        const char* name;
        bool allowSwiping;
        std::vector<std::int32_t> mouseButtons;
        double maxInputMovement;
        // The order against stepOnce() matters: an input placed before a step is seen by that
        // step, while two inputs before one step test how the button spreads them over later
        // steps.
        std::vector<ButtonAction> actions;
        // One dot stands for each stepOnce() in the row, and a name stands before the dot of the
        // step during which, or just ahead of which, its callback ran.
        const char* log;
        // The status after the last action. It tells apart rows that end with the pointer over the
        // button but ignored (NORMAL) from those where it hovers (HIGHLIGHT).
        std::int32_t status;
    } CASES[] = {
        {"hovering fires onOver once",
         true,
         LEFT,
         NO_LIMIT,
         {moveTo(IN_X, IN_Y), stepOnce(), stepOnce(), stepOnce()},
         "over . . .",
         SpriteButton::HIGHLIGHT},
        // onUp comes from the release event itself, before the next step; that step then hovers again.
        {"a click on the button",
         true,
         LEFT,
         NO_LIMIT,
         {moveTo(IN_X, IN_Y), stepOnce(), pressAt(IN_X, IN_Y), stepOnce(), stepOnce(), releaseAt(IN_X, IN_Y),
          stepOnce()},
         "over . down . . up over .",
         SpriteButton::HIGHLIGHT},
        // Both events before one step (a tap, a slow frame): that step sees the press, the next the release.
        {"a click within one step",
         true,
         LEFT,
         NO_LIMIT,
         {moveTo(IN_X, IN_Y), stepOnce(), pressAt(IN_X, IN_Y), releaseAt(IN_X, IN_Y), stepOnce(), stepOnce()},
         "over . down . up over .",
         SpriteButton::HIGHLIGHT},
        // A reset after that step (a sub-state opening in it) drops the release the click still owes: the next
        // press is held until it is let go, not released one step later.
        {"a click within one step, a reset, then a press held",
         true,
         LEFT,
         NO_LIMIT,
         {moveTo(IN_X, IN_Y), stepOnce(), pressAt(IN_X, IN_Y), releaseAt(IN_X, IN_Y), stepOnce(), inputsReset(),
          pressAt(IN_X, IN_Y), stepOnce(), stepOnce(), stepOnce(), releaseAt(IN_X, IN_Y), stepOnce()},
         "over . down . down . . . up over .",
         SpriteButton::HIGHLIGHT},
        {"pressed and released beside the button",
         true,
         LEFT,
         NO_LIMIT,
         {moveTo(OUT_X, OUT_Y), stepOnce(), pressAt(OUT_X, OUT_Y), stepOnce(), releaseAt(OUT_X, OUT_Y), stepOnce()},
         ". . .",
         SpriteButton::NORMAL},
        {"pressed, dragged off and released away",
         true,
         LEFT,
         NO_LIMIT,
         {moveTo(IN_X, IN_Y), stepOnce(), pressAt(IN_X, IN_Y), stepOnce(), moveTo(OUT_X, OUT_Y), stepOnce(),
          releaseAt(OUT_X, OUT_Y), stepOnce()},
         "over . down . out . .",
         SpriteButton::NORMAL},
        {"dragged off and back while held",
         true,
         LEFT,
         NO_LIMIT,
         {moveTo(IN_X, IN_Y), stepOnce(), pressAt(IN_X, IN_Y), stepOnce(), moveTo(OUT_X, OUT_Y), stepOnce(),
          moveTo(IN_X, IN_Y), stepOnce(), releaseAt(IN_X, IN_Y), stepOnce()},
         "over . down . out . down . up over .",
         SpriteButton::HIGHLIGHT},
        {"swiped on with swiping allowed",
         true,
         LEFT,
         NO_LIMIT,
         {moveTo(OUT_X, OUT_Y), stepOnce(), pressAt(OUT_X, OUT_Y), stepOnce(), moveTo(IN_X, IN_Y), stepOnce(),
          releaseAt(IN_X, IN_Y), stepOnce()},
         ". . down . up over .",
         SpriteButton::HIGHLIGHT},
        {"swiped on without swiping",
         false,
         LEFT,
         NO_LIMIT,
         {moveTo(OUT_X, OUT_Y), stepOnce(), pressAt(OUT_X, OUT_Y), stepOnce(), moveTo(IN_X, IN_Y), stepOnce(),
          releaseAt(IN_X, IN_Y), stepOnce()},
         ". . over . .",
         SpriteButton::HIGHLIGHT},
        // The right button's release raises no "mouseUp": the next step sees it just released.
        {"operated by the right button",
         true,
         RIGHT,
         NO_LIMIT,
         {moveTo(IN_X, IN_Y), stepOnce(), rightPressAt(IN_X, IN_Y), stepOnce(), rightReleaseAt(IN_X, IN_Y), stepOnce()},
         "over . down . out .",
         SpriteButton::NORMAL},
        {"moved 10 pixels from the press point",
         true,
         LEFT,
         10,
         {moveTo(110, 105), stepOnce(), pressAt(110, 105), stepOnce(), moveTo(120, 105), stepOnce(),
          releaseAt(120, 105), stepOnce()},
         "over . down . . up over .",
         SpriteButton::HIGHLIGHT},
        // Still inside the button, but 11 pixels from the press: out, and that button stays ignored, so the
        // release over the button completes nothing.
        {"moved 11 pixels from the press point",
         true,
         LEFT,
         10,
         {moveTo(110, 105), stepOnce(), pressAt(110, 105), stepOnce(), moveTo(121, 105), stepOnce(), stepOnce(),
          releaseAt(121, 105), stepOnce()},
         "over . down . out . . .",
         SpriteButton::NORMAL},
        // The lifted touch stays in the list two more steps: just released (up), then released (over).
        {"a tap completes in the update",
         true,
         LEFT,
         NO_LIMIT,
         {touchBegin(IN_X, IN_Y), stepOnce(), stepOnce(), touchEnd(IN_X, IN_Y), stepOnce(), stepOnce(), stepOnce()},
         "down . . up . over . out .",
         SpriteButton::NORMAL},
        {"a finger slid off before it is lifted",
         true,
         LEFT,
         NO_LIMIT,
         {touchBegin(IN_X, IN_Y), stepOnce(), touchMove(OUT_X, OUT_Y), stepOnce(), touchEnd(OUT_X, OUT_Y), stepOnce(),
          stepOnce(), stepOnce()},
         "down . out . . . .",
         SpriteButton::NORMAL},
    };
    for (const auto& c : CASES)
    {
        SCOPED_TRACE(c.name);
        auto button = std::make_shared<SpriteButton>(BUTTON_X, BUTTON_Y);
        // The settings go in before the button joins the state, so the first step already works
        // with them.
        button->allowSwiping = c.allowSwiping;
        button->mouseButtons = c.mouseButtons;
        button->maxInputMovement = c.maxInputMovement;
        record(*button);
        addToState(button);
        // The log belongs to the fixture and is shared by all rows; without this a row would also
        // be compared with the text of the rows before it.
        log.clear();
        run(c.actions);
        EXPECT_EQ(log, c.log);
        EXPECT_EQ(button->status, c.status);

        // Away from the button, with every touch retired, before the next case.
        GxG::get_state()->remove(button);
        // Destroyed after leaving the state, so that the steps below cannot update a destroyed
        // button.
        button->destroy();
        // A lifted touch stays listed for two more steps, so a single step would let it leak into
        // the next row; four leave room to spare.
        run({moveTo(OUT_X, OUT_Y), stepOnce(), stepOnce(), stepOnce(), stepOnce()});
    }
}

// Looks at how the button picks among several cameras. A pointer that overlaps in two of them must
// not give two status changes in one step, and a camera missing from the button's list must not
// count.
TEST_F(GxTypedButtonTest, TheFirstCameraWhereThePointerOverlapsDecidesOncePerFrame)
{
    // Its view starts at screen x 960, so the screen point 1070 becomes 1070 - 960 = 110 in this
    // camera.
    auto rightHalf = std::make_shared<GxCamera>(960, 0, 960, 1080);
    // Covers the same 1920 x 1080 area as the main camera, so a pointer over the button in one is
    // over it in both.
    auto alsoMain = std::make_shared<GxCamera>(0, 0, 1920, 1080);
    // Wraps a braced list in a new shared camera list, so that no two rows share one.
    const auto cameraList = [](std::vector<std::shared_ptr<GxCamera>> list)
    { return std::make_shared<GxCameraList>(std::move(list)); };
    const struct
    {
        const char* name;
        std::shared_ptr<GxCameraList> cameras;
        int x, y;
        const char* log;
    } CASES[] = {
        // (1070, 110) is (110, 110) in the right-hand camera: over the button there only.
        {"over the button in the second camera only", cameraList({GxG::camera, rightHalf}), 1070, 110,
         "over . down . up over ."},
        {"over it in two cameras: one status change per frame", cameraList({GxG::camera, alsoMain}), IN_X, IN_Y,
         "over . down . up over ."},
        {"over it only in a camera the button is not drawn in", cameraList({rightHalf}), IN_X, IN_Y, ". . ."},
    };
    for (const auto& c : CASES)
    {
        SCOPED_TRACE(c.name);
        auto button = std::make_shared<SpriteButton>(BUTTON_X, BUTTON_Y);
        // Set before the first step, which would otherwise test the pointer against the default
        // cameras.
        button->set_cameras(c.cameras);
        record(*button);
        addToState(button);
        log.clear();
        // One step after each of move, press and release. In the last row the pointer is at the
        // button's own coordinates, yet the log stays ". . ." because the right-hand camera does
        // not show that spot.
        run({moveTo(c.x, c.y), stepOnce(), pressAt(c.x, c.y), stepOnce(), releaseAt(c.x, c.y), stepOnce()});
        EXPECT_EQ(log, c.log);
        GxG::get_state()->remove(button);
        button->destroy();
        // Two steps are enough here, since these rows use the mouse and leave no touch to retire.
        run({moveTo(OUT_X, OUT_Y), stepOnce(), stepOnce()});
    }
}

// The fake sound gains a channel each time it is played, so the number of channels seen inside the
// callback tells whether the sound started before or after it.
TEST_F(GxTypedButtonTest, AnEventCallsItsCallbackThenRestartsItsSound)
{
    auto fake = std::make_shared<FakeSound>();
    const std::shared_ptr<GxSound> sound = GxG::sound->load(GxSoundSource(std::shared_ptr<kit::Sound>(fake)));
    // Stops the test here, because a null sound would make the channel counts below meaningless.
    ASSERT_TRUE(sound);
    auto button = std::make_shared<SpriteButton>(BUTTON_X, BUTTON_Y);
    std::vector<std::size_t> channelsSeenByCallback;
    // Stores the count at the moment of the call; reading it after the run could not show the
    // order.
    button->onDown.callback = [&] { channelsSeenByCallback.push_back(fake->channels.size()); };
    button->onDown.sound = sound;
    addToState(button);

    // Ends with the pointer still over the button, so the second run can press again without
    // moving first.
    run({moveTo(IN_X, IN_Y), stepOnce(), pressAt(IN_X, IN_Y), stepOnce(), releaseAt(IN_X, IN_Y), stepOnce()});
    ASSERT_EQ(channelsSeenByCallback, std::vector<std::size_t>{0});
    EXPECT_EQ(fake->channels.size(), 1u) << "the sound plays after the callback";
    // The first channel never completed, so only a forced restart plays the sound again.
    run({pressAt(IN_X, IN_Y), stepOnce(), releaseAt(IN_X, IN_Y), stepOnce()});
    // The second call sees the one channel of the first press and not two, so the callback again
    // ran ahead of the sound.
    EXPECT_EQ(channelsSeenByCallback, (std::vector<std::size_t>{0, 1}));
    EXPECT_EQ(fake->channels.size(), 2u);
}

// Two buttons hold the same sound. Destroying one must drop its reference without destroying the
// sound, because the other still needs it.
TEST_F(GxTypedButtonTest, DestroyLeavesASoundSharedWithAnotherButtonAlone)
{
    auto fake = std::make_shared<FakeSound>();
    const std::shared_ptr<GxSound> sound = GxG::sound->load(GxSoundSource(std::shared_ptr<kit::Sound>(fake)));
    ASSERT_TRUE(sound);
    auto first = std::make_shared<SpriteButton>();
    auto second = std::make_shared<SpriteButton>();
    first->onOver.sound = sound;
    second->onOver.sound = sound;

    first->destroy();
    EXPECT_EQ(first->onOver.sound, nullptr) << "the event lets go of it";
    EXPECT_TRUE(sound->exists) << "the sound front end's list still owns a live sound";
    // Called directly because neither button is in a state, so no step would ever make it hover.
    second->onOverHandler();
    EXPECT_EQ(fake->channels.size(), 1u) << "the other button still plays it";
}

// Covers the label's offset, flooring and alpha. The offset depends on the status, but it is
// applied when the label is set or the button moves, not when the status changes.
TEST_F(GxTypedButtonTest, TheLabelFollowsPositionAndAlphaByStatus)
{
    SpriteButton button(10, 20);
    // The status is set before the label is attached, so the first placement already uses the
    // pressed offset: y = 20 + 1 = 21.
    button.set_status(SpriteButton::PRESSED);
    const std::shared_ptr<GxSprite> label = makeLabel();
    button.set_label(label);
    EXPECT_EQ(label->x, 10);
    EXPECT_EQ(label->y, 21) << "placed with the pressed offset (0, 1)";
    EXPECT_EQ(label->scrollFactor, button.scrollFactor) << "the label shares the button's scroll factor";
    // Zero means that the button, and the label with it, does not move when the camera scrolls.
    EXPECT_EQ(label->scrollFactor->x, 0);

    button.set_status(SpriteButton::NORMAL);
    EXPECT_EQ(label->y, 21) << "a status change alone does not move the label";
    // Moving the button is what applies the normal offset of 0: 40 + 0 = 40, where the pressed
    // offset would give 41.
    button.set_y(40);
    EXPECT_EQ(label->y, 40);
    button.pixelPerfectPosition = true;
    button.set_x(30.7);
    EXPECT_EQ(label->x, 30) << "floored for a pixel-perfect button";

    // The label's alpha is the button's alpha times a factor for the status: 1 for highlight, 0.5
    // for pressed and 0.8 for normal. Pressed at 0.5 gives 0.5 * 0.5 = 0.25, and normal at 0.5
    // gives 0.5 * 0.8 = 0.4.
    const struct
    {
        std::int32_t status;
        double buttonAlpha;
        double labelAlpha;
    } ALPHAS[] = {
        {SpriteButton::HIGHLIGHT, 0.5, 0.5},
        {SpriteButton::PRESSED, 0.5, 0.25},
        {SpriteButton::NORMAL, 0.5, 0.4},
        {SpriteButton::NORMAL, 1, 0.8},
    };
    for (const auto& a : ALPHAS)
    {
        button.set_status(a.status);
        // Set after the status. In the last row just the alpha differs from the row before, so 0.8
        // can be reached only if this setter updates the label.
        button.set_alpha(a.buttonAlpha);
        EXPECT_DOUBLE_EQ(label->alpha, a.labelAlpha) << "status " << a.status << ", alpha " << a.buttonAlpha;
    }
}

// The status indexes the offsets, the alphas and the animation names. An index outside them must
// leave the label as it was and clear the current animation, not read past an array.
TEST_F(GxTypedButtonTest, AStatusOutsideTheArraysLeavesTheLabelAndStopsTheAnimation)
{
    SpriteButton button(10, 20);
    const std::shared_ptr<GxSprite> label = makeLabel();
    button.set_label(label);
    button.set_alpha(0.5);
    ASSERT_DOUBLE_EQ(label->alpha, 0.4);
    // Starts the "normal" animation, so that the null animation found later is a real change and
    // not the initial state.
    button.update(0);
    ASSERT_EQ(button.animation->get_name(), std::optional<std::string>("normal"));

    // set_status takes any value; an update would return such a button to normal, so the animation step runs
    // by itself here.
    for (const std::int32_t status : {3, -1, 1000})
    {
        // The three values lie just past the last index (2), below zero and far outside.
        button.set_status(status);
        // Under the normal status this would give the label 0.25 * 0.8 = 0.2, so a label still at
        // 0.4 proves that it was skipped.
        button.set_alpha(0.25);
        button.set_x(50);
        button.updateStatusAnimation();
        EXPECT_DOUBLE_EQ(label->alpha, 0.4) << "status " << status << " has no alpha: unchanged";
        EXPECT_EQ(label->x, 10) << "status " << status << " has no offset: not moved";
        EXPECT_EQ(button.animation->get_curAnim(), nullptr) << "status " << status << " has no animation";
        // The valid status must come back first: while it is out of range, the alpha and position
        // set next would not reach the label, and the next round would start from wrong values.
        button.set_status(SpriteButton::NORMAL);
        button.set_alpha(0.5);
        button.set_x(10);
        button.updateStatusAnimation();
        ASSERT_DOUBLE_EQ(label->alpha, 0.4);
    }

    // Shortened arrays: the pressed status loses its entries.
    GxDestroyUtil::put(button.labelOffsets.back());
    // The point has just gone back to its pool, so its entry must go too; otherwise the button
    // would keep a pointer to a point that something else may take.
    button.labelOffsets.pop_back();
    button.labelAlphas.pop_back();
    button.statusAnimations.pop_back();
    // Index 2 was valid until now. With two entries left in each array it is one past the end, so
    // the check must follow the real array sizes and not a fixed count of three.
    button.set_status(SpriteButton::PRESSED);
    button.set_x(60);
    button.updateStatusAnimation();
    EXPECT_DOUBLE_EQ(label->alpha, 0.4);
    EXPECT_EQ(label->x, 10);
    EXPECT_EQ(button.animation->get_curAnim(), nullptr);
}

// Follows the animation through the three statuses and then through a change of graphic while the
// button is held down.
TEST_F(GxTypedButtonTest, EachStatusShowsItsOwnFrame)
{
    // (110, 105) stays over the button after it shrinks to 40 x 10 below.
    constexpr int OVER_X = 110, OVER_Y = 105;
    // After the shrink the button covers y from 100 up to 110, so IN_Y, which is 110, would fall
    // just below it.
    auto button = std::make_shared<SpriteButton>(BUTTON_X, BUTTON_Y);
    ASSERT_EQ(button->numFrames, 3) << "the built-in picture holds three 80 x 20 statuses";
    EXPECT_EQ(button->frameWidth, 80);
    EXPECT_EQ(button->frameHeight, 20);
    addToState(button);
    // Compares the name as well as the frame, because with a one-frame graphic the frame index is
    // 0 for every status.
    const auto shows = [&](const char* animationName, std::int32_t frameIndex)
    {
        EXPECT_EQ(button->animation->get_name(), std::optional<std::string>(animationName));
        EXPECT_EQ(button->animation->frameIndex, frameIndex);
    };

    run({stepOnce()});
    shows("normal", 0);
    run({moveTo(OVER_X, OVER_Y), stepOnce()});
    shows("highlight", 1);
    run({pressAt(OVER_X, OVER_Y), stepOnce()});
    shows("pressed", 2);

    // A new graphic rebuilds the animations but starts none until the status changes.
    button->makeGraphic(40, 10, 0xFF00FF00);
    EXPECT_EQ(button->animation->get_curAnim(), nullptr);
    EXPECT_EQ(button->animation->frameIndex, 0);
    // The mouse is still held, so this step leaves the status at PRESSED, and without a change of
    // status no animation starts.
    run({stepOnce()});
    EXPECT_EQ(button->status, SpriteButton::PRESSED);
    EXPECT_EQ(button->animation->get_curAnim(), nullptr);
    // One frame serves every status.
    run({releaseAt(OVER_X, OVER_Y), stepOnce()});
    // The release fires up and the step after it hovers again. That change of status starts
    // "highlight", which now shows frame 0 instead of 1.
    shows("highlight", 0);
}

// The first row meets every condition; each later row breaks a single one, so a failure names the
// condition that was missed.
TEST_F(GxTypedButtonTest, OnlyAVisibleExistingActivePressedButtonHearsMouseUp)
{
    SpriteButton button;
    int ups = 0;
    button.onUp.callback = [&] { ++ups; };
    const struct
    {
        const char* name;
        bool visible, exists, active;
        std::int32_t status;
        int ups;
    } CASES[] = {
        {"pressed", true, true, true, SpriteButton::PRESSED, 1},
        {"highlighted", true, true, true, SpriteButton::HIGHLIGHT, 0},
        {"invisible", false, true, true, SpriteButton::PRESSED, 0},
        {"not existing", true, false, true, SpriteButton::PRESSED, 0},
        {"inactive", true, true, false, SpriteButton::PRESSED, 0},
    };
    for (const auto& c : CASES)
    {
        // The callback adds to one counter for the whole table, so it starts from zero in each
        // row.
        ups = 0;
        button.visible = c.visible;
        button.exists = c.exists;
        button.active = c.active;
        button.set_status(c.status);
        mouseUpOnStage();
        EXPECT_EQ(ups, c.ups) << c.name;
        // When the event is accepted the status goes to NORMAL and stays there, since no step
        // follows to make the button hover. When it is refused the status must be untouched.
        EXPECT_EQ(button.status, c.ups == 1 ? SpriteButton::NORMAL : c.status) << c.name << ": status kept";
    }
}

TEST_F(GxTypedButtonTest, DestroyRemovesTheStageListener)
{
    SpriteButton button;
    // Destroyed first, so that whatever is set below belongs to a button that should no longer be
    // listening.
    button.destroy();
    // Everything the listener looks at, put back as if the button were live and pressed.
    int ups = 0;
    button.onUp.callback = [&] { ++ups; };
    button.visible = button.exists = button.active = true;
    // Written to the field and not through set_status(), so the setter does not run on a destroyed
    // button.
    button.status = SpriteButton::PRESSED;
    mouseUpOnStage();
    EXPECT_EQ(ups, 0);
}

// Dropping a button must end its listening even when destroy() was never called. The inner block
// makes the destructor run before the event is sent.
TEST_F(GxTypedButtonTest, AButtonDroppedWithoutDestroyStopsListening)
{
    {
        SpriteButton button;
        // PRESSED is the status in which a listening button acts on a mouse-up, so a leftover
        // listener would really touch the button.
        button.set_status(SpriteButton::PRESSED);
    }
    mouseUpOnStage(); // would reach freed memory if the listener stayed
    // There is no value to compare: getting past the event without a crash is the result.
    SUCCEED();
}

// While attached, a label shares the button's scroll factor point. When it is replaced it must get
// a point of its own, or destroying it would give the button's point back to the pool.
TEST_F(GxTypedButtonTest, DestroyReleasesTheLabelAndALabelLetGoKeepsItsOwnScrollFactor)
{
    auto button = std::make_shared<SpriteButton>();
    const std::shared_ptr<GxSprite> first = makeLabel();
    const std::shared_ptr<GxSprite> second = makeLabel();
    button->set_label(first);
    // Replacing the label lets go of the first one, which stays alive through the local pointer so
    // that it can be inspected.
    button->set_label(second);
    ASSERT_NE(first->scrollFactor, nullptr);
    EXPECT_NE(first->scrollFactor, button->scrollFactor);
    EXPECT_EQ(first->scrollFactor->x, 0) << "it keeps the values it had";
    // If the two still shared a point, this would mark the button's scroll factor as pooled, which
    // the next check would catch.
    first->destroy();
    EXPECT_FALSE(button->scrollFactor->_inPool) << "the let-go label gave back its own point, not the button's";

    button->destroy();
    EXPECT_EQ(button->label, nullptr);
    // A second pointer to the same label, so it has to be cleared together with the first.
    EXPECT_EQ(button->_spriteLabel, nullptr);
    // The local pointer keeps the object in memory, so its state can still be read after the
    // button has destroyed it.
    EXPECT_TRUE(second->isDestroyed()) << "the button owns its label";
    EXPECT_TRUE(button->labelOffsets.empty());
}

// Drawing is what hands the button's camera list to the label, and it does so only while the label
// is visible.
TEST_F(GxTypedButtonTest, TheLabelIsDrawnOnTheButtonsCameras)
{
    SpriteButton button(10, 20);
    const std::shared_ptr<GxSprite> label = makeLabel();
    button.set_label(label);
    // Holds the usual camera but in a new list. The checks compare list pointers, so an equal list
    // elsewhere cannot pass for this one.
    const auto ownCameras = std::make_shared<GxCameraList>(GxCameraList{GxG::camera});
    button.set_cameras(ownCameras);
    label->visible = false;
    button.draw();
    EXPECT_NE(label->get_cameras(), ownCameras) << "an invisible label is left alone";
    label->visible = true;
    button.draw();
    EXPECT_EQ(label->get_cameras(), ownCameras);
}

// Stamping copies the button's picture into an atlas and must be all or nothing: a refusal leaves
// the graphic as it was, a success replaces it for both button and label.
TEST_F(GxTypedButtonTest, StampOnAtlasMovesButtonAndLabelIntoTheAtlas)
{
    SpriteButton button;
    button.set_label(makeLabel());
    // Kept to compare with later, once the button may have been given another graphic.
    const std::shared_ptr<GxGraphic> builtIn = button.graphic;

    GxPoint small(50, 50);
    GxAtlas tooSmall("buttons-small", false, 1, false, &small, &small);
    // The whole picture has to fit: three frames of 20 pixels stacked are 60 high, with a width of
    // 80.
    EXPECT_FALSE(button.stampOnAtlas(tooSmall)) << "80 x 60 does not fit 50 x 50";
    EXPECT_EQ(button.graphic, builtIn) << "nothing changed";

    GxAtlas atlas("buttons");
    EXPECT_TRUE(button.stampOnAtlas(atlas));
    // Ends the test if the graphic was not replaced, since the checks below would then pass on the
    // old one.
    ASSERT_NE(button.graphic, builtIn);
    EXPECT_EQ(button.numFrames, 3) << "cut into the same 80 x 20 tiles";
    EXPECT_EQ(button.frameWidth, 80);
    EXPECT_NE(button.animation->getByName("pressed"), nullptr) << "the status animations were rebuilt";
    EXPECT_EQ(button._spriteLabel->graphic, button.graphic) << "the label shows from the same atlas";
}

// The button remembers the input that pressed it. When the mouse owning that input is replaced,
// the remembered pointer must not be followed any more.
TEST_F(GxTypedButtonTest, APressOfAMouseThatWasReplacedIsNoLongerRead)
{
    auto button = std::make_shared<SpriteButton>(BUTTON_X, BUTTON_Y);
    record(*button);
    addToState(button);
    run({moveTo(IN_X, IN_Y), stepOnce(), pressAt(IN_X, IN_Y), stepOnce()});
    ASSERT_NE(button->currentInput, nullptr);
    // The old mouse and its buttons are freed; the button still names one of them as its pressing input.
    GxG::set_mouse(std::make_shared<GxMouse>(nullptr));
    // The first step runs with the new mouse and no new event: it adds a bare dot and the press
    // stays in force. The release then fires up, and the last step hovers through the new mouse.
    run({stepOnce(), releaseAt(IN_X, IN_Y), stepOnce()});
    EXPECT_EQ(log, "over . down . . up over .");
}

// The button can be asked for its state like an input, and its handlers drive that state. They are
// called directly, so no mouse or step takes part.
TEST_F(GxTypedButtonTest, TheButtonsOwnInputFollowsItsPresses)
{
    SpriteButton button;
    button.onDownHandler();
    EXPECT_TRUE(button.get_justPressed());
    // Right after a press both questions hold: just pressed also counts as pressed. The release
    // below behaves alike.
    EXPECT_TRUE(button.get_pressed());
    button.onUpHandler();
    EXPECT_TRUE(button.get_justReleased());
    EXPECT_TRUE(button.get_released());
    // Letting go also forgets the input that did the pressing.
    EXPECT_EQ(button.currentInput, nullptr);
}
} // namespace
