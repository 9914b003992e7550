/*
 * Steps a text widget that types and erases its words over time, and checks the visible text, the
 * callbacks and the state flags frame by frame. A test gets its widget from addText, which puts it
 * on the map so that frames update it, then calls start and steps. Expected partial texts come
 * from head, which counts code points as the widget does. The typing flag outlives completion by
 * 1/30 s, and several tests act inside that gap. Frame counts rely on 60 frames a second and two
 * characters per interval.
 */
#include "vava/entities/EntityFixture.h"

#include "vava/util/TypeText.h"

#include "gx/GxG.h"
#include "gx/group/GxTypedGroup.h"
#include "gx/input/keyboard/GxKey.h"
#include "gx/system/GxSound.h"
#include "gx/system/frontEnds/SoundFrontEnd.h"

#include "kit/TextField.h"

#include <gtest/gtest.h>

#include <string>

using vava::TypeText;

namespace
{
// Each of é, ö and ’ takes two or three bytes.
const std::string WORDS = "h\u00e9llo w\u00f6rld\u2019s";
// Counted in code points, not bytes: the string takes 17 bytes, as é and ö need two each and ’
// needs three. Keep it in step with WORDS.
constexpr int WORDS_CHARS = 13;

/// The first n code points of text.
std::string head(const std::string& text, int n)
{
    std::size_t at = 0;
    for (int i = 0; i < n && at < text.size(); ++i)
    {
        ++at;
        // UTF-8 continuation bytes have the form 10xxxxxx, so they are passed over with the byte
        // that leads them. For "hé" and n = 2 the index goes 1, 2, then 3, and the é stays whole.
        // An n beyond the end gives the whole text.
        while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80)
            ++at;
    }
    return text.substr(0, at);
}

class TypeTextTest : public vavatest::EntityFixture
{
protected:
    // Sets the step to two characters before any start. The default width leaves room for short
    // texts on one line; the wrapping test passes a narrow one.
    std::shared_ptr<TypeText> addText(const std::string& text, int width = 1800)
    {
        auto typed = std::make_shared<TypeText>(10, 10, width, text, 36);
        typed->charsPerInterval = 2;
        map().add(typed);
        return typed;
    }
};
} // namespace

TEST_F(TypeTextTest, StartsEmptyAndTypesWholeCharactersTwoEverySecondFrame)
{
    const auto typed = addText(WORDS);
    EXPECT_EQ(typed->get_text(), "");
    typed->start(0.03, true);
    // At 60 frames a second a step of 0.03 s fires every second frame and adds two code points.
    for (int frame = 1; frame <= 12; ++frame)
    {
        step();
        // The integer division gives the steps fired so far: frame 1 shows nothing, frames 2 and 3
        // show two characters, frame 12 shows twelve of the thirteen.
        EXPECT_EQ(typed->get_text(), head(WORDS, 2 * (frame / 2))) << "frame " << frame;
    }
    int completions = 0;
    typed->completeCallback = [&] { ++completions; };
    step();
    step();
    // 13 is odd: the seventh step overshoots and shows the whole text, completing in the same frame.
    EXPECT_EQ(typed->get_text(), WORDS);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(typed->typing);
    // The delay of 1/30 s is two frames, so three are enough to pass it.
    steps(3);
    EXPECT_FALSE(typed->typing) << "typing ends 1/30 s after completion";
    EXPECT_EQ(completions, 1);
}

TEST_F(TypeTextTest, ASkipKeyShowsTheWholeTextAndCompletesInTheSameFrame)
{
    const auto typed = addText(WORDS);
    int completions = 0;
    typed->start(0.03, true, false, std::vector<std::int32_t>{GxKey::ENTER}, [&] { ++completions; });
    steps(2);
    // Only two characters are out, so a key skips at a length where a click does not yet.
    ASSERT_EQ(typed->get_text(), head(WORDS, 2));
    pressKey(SDL_SCANCODE_RETURN, SDLK_RETURN);
    EXPECT_EQ(typed->get_text(), WORDS);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(typed->typing) << "the press that skipped is not also taken as the next";
}

TEST_F(TypeTextTest, AClickSkipsOnlyFromTheFifthCharacterOn)
{
    const auto typed = addText(WORDS);
    typed->start(0.03, true);
    steps(2);
    ASSERT_EQ(typed->get_length(), 2);
    clickAt(5, 5);
    EXPECT_LT(typed->get_length(), WORDS_CHARS) << "fewer than five characters shown at the release: no skip";
    steps(2);
    // Guards the second click: below five characters it would be ignored, and the final check
    // would fail for the wrong reason.
    ASSERT_GE(typed->get_length(), 5);
    clickAt(5, 5);
    EXPECT_EQ(typed->get_text(), WORDS);
}

TEST_F(TypeTextTest, ErasingFromAnOddLengthEndsAtZeroWithOneCallback)
{
    const auto typed = addText(WORDS);
    typed->start(0.03, true);
    run(0.3);
    ASSERT_EQ(typed->get_text(), WORDS);
    int erased = 0;
    // Taken away two at a time, 13 characters go down to 1 and the next step would reach -1. The
    // length has to stop at 0 and the callback must still come once.
    typed->erase(0.02, true, std::nullopt, [&] { ++erased; });
    run(0.5);
    EXPECT_EQ(typed->get_text(), "");
    EXPECT_EQ(typed->get_length(), 0);
    EXPECT_EQ(erased, 1);
    EXPECT_FALSE(typed->get_erasing());
}

TEST_F(TypeTextTest, AStartWithNothingLeftToTypeStillCompletesAtTheNextUpdate)
{
    // The story screen types the empty piece after a final mark and sets the callback after start.
    const struct
    {
        const char* name;
        std::string text;
        // When false, the text is first typed to its end and then started again without going back
        // to the beginning, so nothing remains to be typed.
        bool restart;
    } CASES[] = {{"empty text", "", true}, {"finished text started again", "Done.", false}};
    for (const auto& c : CASES)
    {
        const auto typed = addText("Done.");
        typed->start(0.03, true);
        run(0.3);
        typed->resetText(c.text);
        if (!c.restart)
        {
            typed->start(0.03, true);
            run(0.3);
        }
        int completions = 0;
        typed->start(0.03, c.restart);
        // Setting this after start works only because completion waits for the next update; fired
        // inside start, it would be missed.
        typed->completeCallback = [&] { ++completions; };
        step();
        EXPECT_EQ(completions, 1) << c.name;
        EXPECT_TRUE(typed->typing) << c.name;
        steps(3);
        EXPECT_FALSE(typed->typing) << c.name;
        EXPECT_EQ(completions, 1) << c.name;
    }
}

TEST_F(TypeTextTest, ANewTextStartedJustAfterCompletionKeepsTyping)
{
    const auto typed = addText("Hi.");
    typed->start(0.03, true);
    // Three characters need two steps, so the text completes in the fourth frame and the delayed
    // end of typing is still ahead.
    steps(4);
    ASSERT_EQ(typed->get_text(), "Hi.");
    // The previous text's typingDone is still due; the new text must not lose its typing flag to it.
    typed->resetText(WORDS);
    typed->start(0.03, true);
    // Four frames outlast the two-frame delay of the old text, while the new one has shown only
    // about four of its thirteen characters.
    steps(4);
    EXPECT_TRUE(typed->typing);
    EXPECT_LT(typed->get_length(), WORDS_CHARS);
}

TEST_F(TypeTextTest, PauseFreezesTypingButNotTheCursor)
{
    const auto typed = addText(WORDS);
    typed->showCursor = true;
    typed->cursorBlinkSpeed = 0.5;
    typed->start(0.03, true);
    steps(4);
    typed->paused = true;
    // The length leaves out the cursor, which appears only in the text, so it can be compared
    // directly after the pause.
    const int length = typed->get_length();
    bool cursorSeen = false, cursorGone = false;
    // One second of frames at a blink speed of 0.5 is long enough to catch the cursor both shown
    // and hidden.
    for (int i = 0; i < 60; ++i)
    {
        step();
        const std::string shown = typed->get_text();
        (shown == head(WORDS, length) + "|" ? cursorSeen : cursorGone) = true;
        ASSERT_TRUE(shown == head(WORDS, length) || shown == head(WORDS, length) + "|") << shown;
    }
    EXPECT_EQ(typed->get_length(), length);
    EXPECT_TRUE(cursorSeen && cursorGone) << "the cursor still blinks";
}

TEST_F(TypeTextTest, AutoEraseWaitsAndASkipWhileWaitingEmptiesWithoutTheCallback)
{
    const auto typed = addText("Gone.");
    int erased = 0;
    // Set once and not passed to start, which must leave it in place for both runs below.
    typed->eraseCallback = [&] { ++erased; };
    typed->waitTime = 1.0;
    typed->start(0.03, true, true);
    // Five characters are typed in 0.1 s, so at 0.2 s the widget is inside its one second wait.
    run(0.2);
    ASSERT_EQ(typed->get_text(), "Gone.");
    EXPECT_TRUE(typed->get_waiting());
    typed->skip();
    step();
    EXPECT_EQ(typed->get_text(), "");
    EXPECT_EQ(erased, 0);

    typed->start(0.03, true, true);
    // The parts are typing, waiting and erasing, with some time to spare.
    run(0.2 + 1.0 + 0.3);
    EXPECT_EQ(typed->get_text(), "");
    EXPECT_EQ(erased, 1) << "after the wait it erases by itself";
}

TEST_F(TypeTextTest, LineBreaksGoExactlyWhereWordWrapBreaks)
{
    const std::string text = "The Vava\u2019s kitchen smells of pepper and smoke, and the queue reaches the lake "
                             "before the doors even open in the morning.";
    const auto typed = addText(text, 400);
    const auto field = typed->textField;
    // The whole text is shown once so that the field's own word wrap supplies the expected number
    // of lines. It is cleared again before typing starts.
    typed->set_text(text);
    const int wrapped = field->get_numLines();
    ASSERT_GE(wrapped, 3) << "the text wraps in a narrow field";
    typed->set_text("");
    typed->start(0.03, true);
    const std::string broken = typed->get_finalText();
    // A break replaces a space byte for byte, so equal sizes allow the two strings to be compared
    // index by index.
    ASSERT_EQ(broken.size(), text.size());
    int breaks = 0;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (broken[i] != text[i])
        {
            EXPECT_EQ(text[i], ' ');
            EXPECT_EQ(broken[i], '\n');
            ++breaks;
        }
    EXPECT_EQ(breaks, wrapped - 1);
    // Every pre-broken line fits the field on its own: word wrap has nothing left to do.
    std::size_t start = 0;
    while (start <= broken.size())
    {
        // The last line has no line break after it; find then returns npos, and the minimum cuts
        // that to the end of the string.
        const std::size_t end = std::min(broken.find('\n', start), broken.size());
        typed->set_text(broken.substr(start, end - start));
        EXPECT_EQ(field->get_numLines(), 1) << broken.substr(start, end - start);
        start = end + 1;
    }

    // Without a space there is nowhere to put a break, so the text must come back unchanged even
    // though it may be too long for the field.
    const std::string noSpaces(60, 'x');
    typed->resetText(noSpaces);
    typed->start(0.03, true);
    EXPECT_EQ(typed->get_finalText(), noSpaces);
}

TEST_F(TypeTextTest, ItsTypingSoundGoesBackToTheSoundListWhenReplacedOrDestroyed)
{
    // Counts only sounds that still exist, because the list can hold empty or retired entries that
    // a plain size would include. Results are compared with a starting count, so other sounds in
    // the list do not matter.
    const auto existing = []
    {
        int count = 0;
        for (const std::shared_ptr<GxSound>& sound : GxG::sound->list->members)
            count += sound && sound->exists ? 1 : 0;
        return count;
    };
    const int before = existing();
    const auto typed = addText(WORDS);
    EXPECT_EQ(existing(), before + 1) << "the widget holds one sound";
    typed->reloadSound(TypeText::DEFAULT_SND);
    EXPECT_EQ(existing(), before + 1) << "the replaced sound was let go";
    typed->destroy();
    EXPECT_EQ(existing(), before) << "a destroyed widget holds none";
    // These widgets never join the map, so destroy alone has to let go of the sound taken in the
    // constructor.
    for (int i = 0; i < 20; ++i)
        std::make_shared<TypeText>(10, 10, 100, "x", 36)->destroy();
    EXPECT_EQ(existing(), before) << "texts made and dropped leave no sound behind";
}
