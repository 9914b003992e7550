/*
 * Drives a keyboard through key events dispatched on a test stage and checks the states its keys
 * then take. An event changes a key's state at once; update() then closes a step, leaving a fresh
 * edge visible for that step and turning it into the steady state in the next. The tests read the
 * result through the name lists, the table-ordered queries, the raw key inputs, and record and
 * playback. Their order of events and updates therefore matters: an up that arrives before any
 * update is held back, and one that arrives after it counts immediately.
 */
#include "gx/input/keyboard/GxKeyboard.h"
#include "gx/input/GxInput.h"
#include "gx/input/keyboard/GxKey.h"

#include "kit/KeyboardEvent.h"
#include "kit/Stage.h"

#include "support/KitHarness.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
using kit::KeyboardEvent;

// The harness is declared before the keyboard, so the stage exists when the keyboard is built and
// is still there when the keyboard's destructor takes its listeners off it.
class KeyboardTest : public ::testing::Test
{
protected:
    void keyDown(int keyCode, int charCode = 0) { send(KeyboardEvent::KEY_DOWN, keyCode, charCode); }
    void keyUp(int keyCode, int charCode = 0) { send(KeyboardEvent::KEY_UP, keyCode, charCode); }
    // The helpers take the key code first, but the event's constructor takes the character code
    // first; swapping them would still compile and pick other keys.
    void send(const char* type, int keyCode, int charCode)
    {
        KeyboardEvent event(type, true, false, charCode, keyCode);
        harness.stage().dispatchEvent(event);
    }
    /// The current state of the key registered under code.
    [[nodiscard]] std::int32_t state(std::int32_t code) const { return keys->getKey(code)->current; }

    kit::test::KitHarness harness;
    std::unique_ptr<GxKeyboard> keys = std::make_unique<GxKeyboard>();
};

// Counts the key events that reach the stage's listeners after the keyboard's.
struct LaterListener
{
    std::vector<int> codes;
    // The cast is valid because this method is registered for KEY_DOWN alone, whose events are
    // sent as KeyboardEvent.
    void onKey(kit::Event& e) { codes.push_back(static_cast<KeyboardEvent&>(e).keyCode); }
};

TEST_F(KeyboardTest, TheCharCodeAndKeyCodePairPicksTheKey)
{
    // The pair is looked up first, and a pair without an entry falls back to the key code itself.
    // Key code 64 gives INSERT with character 0 but NUMPADZERO with character 48, while 13 with 13
    // has no entry and stays 13, ENTER. An entry may also map to NONE, as 0 with 69 does, and then
    // no key changes.
    const struct
    {
        const char* label;
        int charCode, keyCode;
        std::int32_t key; // -1: no key changes
    } CASES[] = {
        {"INSERT", 0, 64, GxKey::INSERT},
        {"the character decides: NUMPADZERO", 48, 64, GxKey::NUMPADZERO},
        {"TWO", 50, 233, GxKey::TWO},
        {"233 is no key code", 0, 233, -1},
        {"corrected to NONE", 0, 69, -1},
        {"not in the table: ENTER", 13, 13, GxKey::ENTER},
        {"P as the kit sends it", 'p', 80, GxKey::P},
        {"P without a character would be F1", 0, 80, GxKey::F1},
        {"F11", 0, 90, GxKey::F11},
        {"F12 has no entry", 0, 123, GxKey::F12},
        {"DELETE", 0, 266, GxKey::DELETE},
        {"LBRACKET", 123, 222, GxKey::LBRACKET},
        {"QUOTE as the kit sends it", '\'', 222, GxKey::QUOTE},
        {"NUMPADMULTIPLY", 42, 74, GxKey::NUMPADMULTIPLY},
        {"SLASH", 47, 79, GxKey::SLASH},
    };
    for (const auto& c : CASES)
    {
        // A fresh keyboard for each row keeps a key left down or just released by the previous row
        // out of the first-key queries.
        keys = std::make_unique<GxKeyboard>();
        const KeyboardEvent event(KeyboardEvent::KEY_DOWN, true, false, c.charCode, c.keyCode);
        keyDown(c.keyCode, c.charCode);
        EXPECT_EQ(keys->firstJustPressed(), c.key) << c.label;
        EXPECT_EQ(keys->getIsDown().size(), c.key == -1 ? 0u : 1u) << c.label;
        if (c.key != -1)
        {
            EXPECT_EQ(keys->resolveKeyCode(event), c.key) << c.label;
        }
        // The press must be seen by a step before the up is sent; otherwise the release would be
        // held back and firstJustReleased() would not find it yet.
        keys->update();
        keyUp(c.keyCode, c.charCode);
        EXPECT_EQ(keys->firstJustReleased(), c.key) << c.label << ": the up resolves like the down";
    }
}

TEST_F(KeyboardTest, KeyListsAnswerByNameForOneStepPerEdge)
{
    keyDown(13, 13);
    keys->update();
    EXPECT_TRUE(keys->justPressed->get_ENTER());
    EXPECT_TRUE(keys->pressed->get_ENTER());
    EXPECT_FALSE(keys->justReleased->get_ENTER());
    EXPECT_EQ(keys->justPressed->getProperty("ENTER"), true);
    EXPECT_EQ(keys->justPressed->getProperty("ANY"), true);
    EXPECT_EQ(keys->justPressed->getProperty("SPACE"), false);
    // An empty optional means there is no such property, which callers can tell apart from false,
    // a known key that is not in the list's state.
    EXPECT_EQ(keys->justPressed->getProperty("NONE"), std::nullopt);
    EXPECT_EQ(keys->justPressed->getProperty("enter"), std::nullopt) << "properties are named exactly";
    // The first update after the down kept JUST_PRESSED for its step; this second one moves the
    // key to PRESSED, so the justPressed list, ANY included, turns false while pressed stays true.
    keys->update();
    EXPECT_FALSE(keys->justPressed->get_ENTER());
    EXPECT_FALSE(keys->justPressed->get_ANY());
    EXPECT_TRUE(keys->pressed->get_ENTER());
    keyUp(13, 13);
    keys->update();
    EXPECT_TRUE(keys->justReleased->get_ENTER());
    EXPECT_TRUE(keys->justReleased->get_ANY());
    EXPECT_FALSE(keys->pressed->get_ENTER());
    keys->update();
    EXPECT_FALSE(keys->justReleased->get_ANY());

    // Every key of the table has its property, bound to its own code.
    for (const GxKey::Name& key : GxKey::names())
    {
        if (key.code == GxKey::ANY)
            continue;
        // The state is written straight into the input, without an event, so the property is
        // tested apart from key code resolution. Releasing the key again before the next round
        // leaves a single key down at a time, so a property bound to the wrong code would read
        // false.
        keys->getKey(key.code)->current = GxInputStatus::PRESSED;
        EXPECT_EQ(keys->pressed->getProperty(key.name), true) << key.name;
        keys->getKey(key.code)->current = GxInputStatus::RELEASED;
        EXPECT_EQ(keys->pressed->getProperty(key.name), false) << key.name;
    }
    EXPECT_TRUE(keys->pressed->get_NUMPADZERO() == keys->pressed->check(96));
}

TEST_F(KeyboardTest, AKeyTappedWithinOneStepIsSeenDownForOneStepThenUp)
{
    // Each case: what reaches the keyboard, STEP for an update step, and what each step sees of P. A reset is a
    // state switch or a focus loss: a tap already up reads released at once, as a mouse button does.
    enum Event
    {
        DOWN,
        UP,
        RESET,
        STEP
    };
    using S = GxInputStatus;
    const struct
    {
        const char* label;
        std::vector<Event> events;
        // One expected state for each STEP in events, in order; the other events add no entry.
        std::vector<std::int32_t> steps;
    } CASES[] = {
        {"a tap", {DOWN, UP, STEP, STEP, STEP}, {S::JUST_PRESSED, S::JUST_RELEASED, S::RELEASED}},
        {"down, up and down again: still down", {DOWN, UP, DOWN, STEP, STEP, STEP},
         {S::JUST_PRESSED, S::PRESSED, S::PRESSED}},
        {"a tap, then focus lost", {DOWN, UP, RESET, STEP, STEP}, {S::RELEASED, S::RELEASED}},
        {"a tap seen down, then a state switch", {DOWN, UP, STEP, RESET, STEP, STEP},
         {S::JUST_PRESSED, S::RELEASED, S::RELEASED}},
        {"held, then a state switch", {DOWN, STEP, RESET, STEP, STEP},
         {S::JUST_PRESSED, S::JUST_RELEASED, S::RELEASED}},
        {"two taps count once", {DOWN, UP, DOWN, UP, STEP, STEP, STEP},
         {S::JUST_PRESSED, S::JUST_RELEASED, S::RELEASED}},
    };
    // For the plain tap, the up arrives while the press is still unseen, so it is kept for later:
    // the first step reads JUST_PRESSED, the second delivers the release as JUST_RELEASED and the
    // third reads RELEASED. A second down before the step cancels the kept release, and a reset
    // drops it and goes to RELEASED without the edge.
    for (const auto& c : CASES)
    {
        keys = std::make_unique<GxKeyboard>();
        std::vector<std::int32_t> seen;
        for (const Event e : c.events)
        {
            if (e == DOWN)
                keyDown(GxKey::P, 'p');
            else if (e == UP)
                keyUp(GxKey::P, 'p');
            else if (e == RESET)
                keys->reset();
            else
            {
                keys->update();
                seen.push_back(state(GxKey::P));
            }
        }
        EXPECT_EQ(seen, c.steps) << c.label;
    }

    // A key held across steps is released at once, as before.
    keys = std::make_unique<GxKeyboard>();
    keyDown(GxKey::P, 'p');
    keys->update();
    keyUp(GxKey::P, 'p');
    keys->update();
    EXPECT_TRUE(keys->justReleased->get_P());
}

TEST_F(KeyboardTest, ArraysAndFirstKeysFollowTheTable)
{
    const std::vector<std::int32_t> anyOnly{GxKey::ANY}, aAndAny{GxKey::A, GxKey::ANY}, none{};
    // No update runs in this test, so the four keys stay in JUST_PRESSED, which the pressed
    // queries count as down too.
    keyDown(GxKey::SPACE, ' ');
    keyDown(GxKey::Z, 'z');
    keyDown(GxKey::ZERO, '0');
    keyDown(GxKey::A, 'a');
    EXPECT_EQ(keys->firstPressed(), GxKey::A) << "table order, not the order pressed";
    const std::vector<GxInput*> down = keys->getIsDown();
    ASSERT_EQ(down.size(), 4u);
    EXPECT_EQ(down[0]->ID, GxKey::A);
    EXPECT_EQ(down[1]->ID, GxKey::Z);
    EXPECT_EQ(down[2]->ID, GxKey::ZERO) << "digits come before the named keys";
    EXPECT_EQ(down[3]->ID, GxKey::SPACE);
    EXPECT_FALSE(keys->anyPressed(anyOnly)) << "ANY has no input";
    EXPECT_TRUE(keys->anyPressed(aAndAny));
    EXPECT_FALSE(keys->checkStatus(GxKey::ANY, GxInputStatus::PRESSED));
    EXPECT_TRUE(keys->pressed->get_ANY()) << "the lists are the way to ask";
    EXPECT_FALSE(keys->anyJustPressed(none));
    EXPECT_FALSE(keys->anyJustReleased(aAndAny));
    // This event is never dispatched: inKeyArray() resolves the key from the event it is handed
    // and does not look at key states. ANY in the list matches it, and an empty list matches
    // nothing.
    const KeyboardEvent enter(KeyboardEvent::KEY_DOWN, true, false, 13, 13);
    const std::vector<std::int32_t> enterOnly{GxKey::ENTER};
    EXPECT_TRUE(keys->inKeyArray(anyOnly, enter));
    EXPECT_TRUE(keys->inKeyArray(enterOnly, enter));
    EXPECT_FALSE(keys->inKeyArray(none, enter));
    EXPECT_EQ(keys->getKey(233), nullptr);
    EXPECT_EQ(keys->_keyListArray.size(), 93u);
    // The reset alone turns the held keys to JUST_RELEASED, with no update needed, and A again
    // comes first by table order.
    keys->reset();
    EXPECT_EQ(keys->firstPressed(), -1);
    EXPECT_EQ(keys->firstJustReleased(), GxKey::A);
}

TEST_F(KeyboardTest, ListedKeysStopTheirEventsEvenWhileDisabled)
{
    LaterListener later;
    // Registered after the keyboard's own listener, so it hears just the events that the keyboard
    // lets through.
    harness.stage().addEventListener(KeyboardEvent::KEY_DOWN,
                                     kit::EventDispatcher::Listener::bind(&later, &LaterListener::onKey));
    keys->preventDefaultKeys = {GxKey::ENTER, 233};
    keyDown(GxKey::ENTER, 13);
    keyDown(GxKey::A, 'a');
    keyDown(233, 0);
    EXPECT_EQ(later.codes, (std::vector<int>{GxKey::A, 233})) << "an unregistered listed code is not stopped";
    EXPECT_EQ(state(GxKey::ENTER), GxInputStatus::JUST_PRESSED) << "a stopped key still counts";

    // Disabling cuts off state changes but not the stopping of listed keys: ENTER stays out of the
    // codes, while B passes. The up of A would not show there in any case, since the listener
    // hears KEY_DOWN alone; its effect is checked through the state of A instead.
    keys->enabled = false;
    later.codes.clear();
    keyDown(GxKey::ENTER, 13);
    keyDown(GxKey::B, 'b');
    keyUp(GxKey::A, 'a');
    EXPECT_EQ(later.codes, (std::vector<int>{GxKey::B}));
    EXPECT_EQ(state(GxKey::B), GxInputStatus::RELEASED) << "disabled: no state changes";
    EXPECT_EQ(state(GxKey::A), GxInputStatus::JUST_PRESSED);
    keys->enabled = true;
    keys->update();
    EXPECT_FALSE(keys->pressed->get_B()) << "the missed edge is not recovered";
    keys->preventDefaultKeys.clear();
    later.codes.clear();
    keyDown(GxKey::ENTER, 13);
    EXPECT_EQ(later.codes, (std::vector<int>{GxKey::ENTER})) << "an empty list stops nothing";
    // The listener points at a local object while the stage lives on in the fixture, so it has to
    // be removed before the test returns.
    harness.stage().removeEventListener(KeyboardEvent::KEY_DOWN,
                                        kit::EventDispatcher::Listener::bind(&later, &LaterListener::onKey));
}

TEST_F(KeyboardTest, ResetAndFocusLossReleaseHeldKeys)
{
    keyDown(GxKey::A, 'a');
    // The first down sets JUST_PRESSED and the repeat moves the key on to PRESSED, so by the time
    // a step looks, the press edge is already gone.
    keyDown(GxKey::A, 'a'); // the platform's auto-repeat before the first step
    keys->update();
    EXPECT_FALSE(keys->justPressed->get_A()) << "the repeat hid the press";
    EXPECT_TRUE(keys->pressed->get_A());

    keys->reset();
    keys->update();
    EXPECT_TRUE(keys->justReleased->get_A()) << "although still physically down";
    keys->update();
    EXPECT_EQ(state(GxKey::A), GxInputStatus::RELEASED);
    keyDown(GxKey::A, 'a'); // a further repeat while still down
    EXPECT_EQ(state(GxKey::A), GxInputStatus::JUST_PRESSED);
    // Two updates are needed to reach PRESSED, since the first keeps the new edge. From there one
    // focus loss gives JUST_RELEASED, and a second one, with no update between, gives RELEASED.
    keys->update();
    keys->update();
    keys->onFocusLost();
    EXPECT_EQ(state(GxKey::A), GxInputStatus::JUST_RELEASED);
    keys->onFocusLost();
    EXPECT_EQ(state(GxKey::A), GxInputStatus::RELEASED) << "a reset of a just-released key hides the edge";
    keyUp(GxKey::A, 'a');
    keys->update();
    EXPECT_FALSE(keys->justReleased->get_A()) << "the real release after a reset is no second edge";
    keys->onFocus();
    EXPECT_EQ(state(GxKey::A), GxInputStatus::RELEASED);
}

TEST_F(KeyboardTest, RecordsHeldKeysAndPlaysThemBack)
{
    EXPECT_EQ(keys->record(), std::nullopt);
    keyDown(GxKey::ENTER, 13);
    // Two updates take ENTER to PRESSED, while A and B, pressed afterwards, get one and stay
    // JUST_PRESSED. The record keeps that difference, so playback can reproduce a press edge.
    keys->update();
    keys->update();
    keyDown(GxKey::A, 'a');
    keyDown(GxKey::B, 'b');
    keys->update();
    keyUp(GxKey::B, 'b');
    const auto record = keys->record();
    ASSERT_TRUE(record.has_value());
    ASSERT_EQ(record->size(), 2u) << "a just-released key is not recorded";
    EXPECT_EQ((*record)[0].code, GxKey::A) << "registration order";
    EXPECT_EQ((*record)[0].value, GxInputStatus::JUST_PRESSED);
    EXPECT_EQ((*record)[1].code, GxKey::ENTER);
    EXPECT_EQ((*record)[1].value, GxInputStatus::PRESSED);
    keyUp(GxKey::A, 'a');
    keyUp(GxKey::ENTER, 13);
    keys->update();
    keys->update();
    EXPECT_EQ(keys->record(), std::nullopt) << "nothing down: no record, not an empty one";

    GxKeyboard replay;
    replay.getKey(GxKey::C)->current = GxInputStatus::PRESSED;
    std::vector<CodeValuePair> withStray = *record;
    // Code 233 has no key, so playback has to skip this entry instead of writing through a null
    // input.
    withStray.emplace_back(233, GxInputStatus::PRESSED);
    replay.playback(withStray);
    EXPECT_EQ(replay.getKey(GxKey::A)->current, GxInputStatus::JUST_PRESSED);
    EXPECT_EQ(replay.getKey(GxKey::A)->last, GxInputStatus::RELEASED) << "last is left";
    EXPECT_EQ(replay.getKey(GxKey::ENTER)->current, GxInputStatus::PRESSED);
    EXPECT_EQ(replay.getKey(GxKey::C)->current, GxInputStatus::PRESSED) << "keys not listed keep their state";
    replay.playback({});
    EXPECT_EQ(replay.getKey(GxKey::A)->current, GxInputStatus::JUST_PRESSED);
}

TEST_F(KeyboardTest, DestroyStopsListeningToTheStage)
{
    EXPECT_TRUE(harness.stage().hasEventListener(KeyboardEvent::KEY_DOWN));
    keys->destroy();
    EXPECT_FALSE(harness.stage().hasEventListener(KeyboardEvent::KEY_DOWN));
    EXPECT_FALSE(harness.stage().hasEventListener(KeyboardEvent::KEY_UP));
    // After destroy() the keyboard object still exists but has no keys: lookups give null, ANY is
    // false, and update() has to cope with the empty set.
    keyDown(GxKey::A, 'a'); // reached a destroyed keyboard before the mend
    EXPECT_EQ(keys->getKey(GxKey::A), nullptr);
    EXPECT_FALSE(keys->pressed->get_ANY());
    keys->update();
    keys = std::make_unique<GxKeyboard>();
    // This is the reset of the unique_ptr, which deletes the keyboard, not GxKeyboard::reset(); it
    // shows that the destructor takes the listeners off without a prior destroy().
    keys.reset();
    EXPECT_FALSE(harness.stage().hasEventListener(KeyboardEvent::KEY_DOWN)) << "nor does a keyboard that is gone";
}
} // namespace
