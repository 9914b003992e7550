/*
 * Plays an ending: pictures slide in, then the text is typed sentence by sentence, then the game
 * returns to the title. create() builds the sprites and starts a chain of tweens in which each
 * completion callback begins the next step, up to showEnding(). From there typeNextSentence() and
 * update() take turns: typing ends by showing the button, and a click or ENTER asks for the next
 * sentence. After the last one the same input leads to backToTitle(). Callbacks reach the state
 * through weak pointers, so it must be owned by a shared_ptr before create() runs.
 */
#include "vava/states/EndState.h"

#include "vava/GameAssets.h"
#include "vava/Reg.h"
#include "vava/entities/ClickIcon.h"
#include "vava/states/ScreenUtil.h"
#include "vava/states/StoryState.h"
#include "vava/states/TitleState.h"
#include "vava/util/EndingsUtil.h"
#include "vava/util/TypeText.h"
#include "vava/util/Util.h"

#include "gx/GxCamera.h"
#include "gx/GxG.h"
#include "gx/GxSprite.h"
#include "gx/input/keyboard/GxKey.h"
#include "gx/input/keyboard/GxKeyList.h"
#include "gx/input/keyboard/GxKeyboard.h"
#include "gx/input/mouse/GxMouse.h"
#include "gx/system/GxSound.h"
#include "gx/system/frontEnds/SoundFrontEnd.h"
#include "gx/tweens/GxEase.h"
#include "gx/tweens/GxTween.h"
#include "gx/tweens/misc/VarTween.h"
#include "gx/tweens/GxTweenManager.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace vava
{
namespace
{
GxTweenOptions options(double startDelay = 0, GxTweenCallback onComplete = nullptr, GxEaseFunction ease = nullptr)
{
    GxTweenOptions result;
    result.startDelay = startDelay;
    result.onComplete = std::move(onComplete);
    result.ease = std::move(ease);
    return result;
}

// Plain comparisons work for any char value, so the bytes of non-ASCII letters count as visible.
bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// A piece that would type nothing visible.
bool isBlank(const std::string& piece)
{
    // An empty piece is blank too, since all_of is true for an empty range.
    return std::all_of(piece.begin(), piece.end(), [](char c) { return isSpace(c); });
}

// The record's field as an image path, or empty when it is missing or not a string.
std::string pathField(const core::Dynamic& record, const char* name)
{
    const core::Dynamic& value = record[name];
    return value.isString() ? value.asString() : std::string();
}
} // namespace

// Wraps a member function as a tween callback that does nothing once the state is gone or
// destroyed. Both checks are needed, because a destroyed state can still be held by someone.
template <typename Arg> auto EndState::guarded(void (EndState::*method)(Arg&))
{
    std::weak_ptr<GxBasic> self = weak_from_this();
    return [self, method](Arg& arg) {
        // The lock keeps the state alive for the length of the call, even if the method drops the
        // last other reference.
        const std::shared_ptr<GxBasic> held = self.lock();
        auto* state = static_cast<EndState*>(held.get());
        if (state != nullptr && !state->_destroyed)
            (state->*method)(arg);
    };
}

// The same guard for callbacks without an argument, as the typed text's completion uses.
std::function<void()> EndState::guardedCall(void (EndState::*method)())
{
    std::weak_ptr<GxBasic> self = weak_from_this();
    return [self, method]() {
        const std::shared_ptr<GxBasic> held = self.lock();
        auto* state = static_cast<EndState*>(held.get());
        if (state != nullptr && !state->_destroyed)
            (state->*method)();
    };
}

EndState::EndState(std::int32_t stateMaxSize) : VavaState(stateMaxSize) {}

EndState::~EndState() = default;

void EndState::create()
{
    VavaState::create();
    endingsUtil = makeEndingsUtil ? makeEndingsUtil() : std::make_shared<EndingsUtil>();
    const core::Dynamic& ending = endingsUtil->ending;

    transitionSprite = std::make_shared<GxSprite>(-200, -200);
    transitionSprite->makeGraphic(GxG::width + 400, GxG::height + 400, 0xFF000000);

    // Whatever game music still plays under the ending is stopped and released before the slot is reused.
    Util::releaseMusic(Reg::musicGameLayer01);
    Util::releaseMusic(Reg::musicGameLayer02);
    Reg::musicGameLayer01 = GxG::sound->load(GameAssets::MUS_ENDING, Util::getMusicVolume());
    // With no sound loaded the ending simply runs without music.
    if (Reg::musicGameLayer01)
    {
        Reg::musicGameLayer01->persist = true;
        Reg::musicGameLayer01->looped = true;
        ScreenUtil::playLoaded(Reg::musicGameLayer01, GameAssets::MUS_ENDING, Util::getMusicVolume());
    }

    bg = std::make_shared<GxSprite>(0, 0, BG);
    pigsHoof = std::make_shared<GxSprite>(750, -1460, PIGS_HOOF);
    vavaPaw = std::make_shared<GxSprite>(584, 1804, VAVA_PAW);
    vavaPaw->set_flipX(true);
    vavaPaw->set_flipY(true);

    // A missing picture shows nothing rather than a placeholder.
    const std::string statOneImg = pathField(ending, "statOneImg");
    endImgStatOne = statOneImg.empty() ? std::make_shared<GxSprite>(584, 1084)
                                       : std::make_shared<GxSprite>(584, 1084, statOneImg);
    endImgStatOne->set_visible(!statOneImg.empty());
    endImgStatOne->set_angle(-4);
    const std::string statTwoImg = pathField(ending, "statTwoImg");
    // A second picture changes the layout: the first moves from x 584 to 170 and the paw from 584
    // to 400. Without one, endImgStatTwo stays null, and the tween steps use that to choose the
    // shorter sequence.
    if (!statTwoImg.empty())
    {
        endImgStatOne->set_x(170);
        vavaPaw->set_x(400);
        endImgStatTwo = std::make_shared<GxSprite>(1000, -740, statTwoImg);
        endImgStatTwo->set_angle(2);
    }

    buttonClick = std::make_shared<ClickIcon>(true, 1800, 945);
    buttonClick->set_visible(false);
    endingSentences.clear();

    endingTypeTxt = std::make_shared<TypeText>(200, 890, 1580, "", 48, true);
    endingTypeTxt->set_font(GameAssets::FONT_DOSIS_DOSIS_BOLD);
    endingTypeTxt->delay = TXT_DELAY;
    endingTypeTxt->eraseDelay = 0.2;
    endingTypeTxt->showCursor = false;
    endingTypeTxt->setTypingVariation(0.75, true);
    endingTypeTxt->set_color(0xFFDB644C);
    // "RETURN" is no key name: its entry is NONE and never matches, so SPACE and ENTER skip.
    endingTypeTxt->skipKeys.clear();
    for (const char* name : {"SPACE", "ENTER", "RETURN"})
        endingTypeTxt->skipKeys.push_back(GxKey::fromString(name));
    endingTypeTxt->charsPerInterval = 2;

    add(bg);
    add(endImgStatOne);
    if (endImgStatTwo)
        add(endImgStatTwo);
    add(endingTypeTxt);
    add(buttonClick);
    add(pigsHoof);
    add(vavaPaw);
    // Added last so that the black sheet covers everything until it has faded.
    add(transitionSprite);

    tweenInPics();
}

// The black sheet clears by 0.75 s, and the paw brings the first picture in by 1.5 s. If there is
// a second picture, the hoof brings it from 1.5 to 2.25 s. The text then starts after about 2.35 s
// with one picture and 3.1 s with two, once the last limb has withdrawn.
void EndState::tweenInPics()
{
    GxTween::tween(transitionSprite, {{"alpha", 0}}, 0.75, options(0, nullptr, &GxEase::quadInOut));
    GxTween::tween(vavaPaw, {{"y", 810}}, 0.75, options(0.75, guarded(&EndState::tweenOutVavaPaw)));
    GxTween::tween(endImgStatOne, {{"y", 100}}, 0.75, options(0.75));
    if (endImgStatTwo)
    {
        GxTween::tween(pigsHoof, {{"y", -820}}, 0.75, options(1.5, guarded(&EndState::tweenOutPigsHoof)));
        GxTween::tween(endImgStatTwo, {{"y", 100}}, 0.75, options(1.5));
    }
}

void EndState::tweenOutVavaPaw(GxTween&)
{
    EndingsUtil::playCharacterSound(endingsUtil ? endingsUtil->ending["statOneSnd"] : core::Dynamic());
    // Only the last limb to leave may start the text. With a second picture that is the hoof, so
    // the paw gets an empty callback here; otherwise showEnding() would run twice.
    GxTweenCallback done = endImgStatTwo ? GxTweenCallback() : GxTweenCallback(guarded(&EndState::showEnding));
    GxTween::tween(vavaPaw, {{"y", 1804}}, 0.75, options(0.1, done));
}

void EndState::tweenOutPigsHoof(GxTween&)
{
    EndingsUtil::playCharacterSound(endingsUtil ? endingsUtil->ending["statTwoSnd"] : core::Dynamic());
    GxTween::tween(pigsHoof, {{"y", -1460}}, 0.75, options(0.1, guarded(&EndState::showEnding)));
}

void EndState::showEnding(GxTween&)
{
    showEnding();
}

void EndState::showEnding()
{
    // Opens the input gate in update(), which ignores clicks and keys while the pictures are
    // arriving.
    fadingIn = false;
    // The only way on from here is back to the title: its pictures are decoded while the ending is read.
    TitleState::preparePictures();
    const core::Dynamic& text = endingsUtil ? endingsUtil->ending["endingTxt"] : core::Dynamic();
    endingSentences.clear();
    // Blank pieces (the empty one after a final closing character, a lone line break) would never report
    // their typing complete; they are passed over.
    if (text.isString())
        for (std::string& piece : breakIntoSentences(text.asString()))
            if (!isBlank(piece))
                endingSentences.push_back(std::move(piece));
    typeNextSentence();
}

// Takes one sentence off the front of the list and types it. Of three sentences, the first two
// finish with showButton() and the third with endingDone(). An empty list, as from a missing text,
// goes straight to endingDone(), so the player can still leave.
void EndState::typeNextSentence()
{
    if (endingSentences.empty())
    {
        endingDone();
        return;
    }
    // A copy, because the erase below destroys the element.
    const std::string sentence = endingSentences.front();
    endingSentences.erase(endingSentences.begin());
    // Tested after the erase, so an empty list means that this sentence is the last.
    endingTypeTxt->completeCallback =
        endingSentences.empty() ? guardedCall(&EndState::endingDone) : guardedCall(&EndState::showButton);
    endingTypeTxt->resetText(sentence);
    endingTypeTxt->start(TXT_DELAY, TXT_RESTART);
}

std::vector<std::string> EndState::breakIntoSentences(const std::string& text)
{
    // The ending falls into sentences by the story screen's rule.
    return StoryState::breakIntoSentences(text);
}

void EndState::showButton()
{
    // An earlier pulse may have stopped at any alpha, so each showing starts from full.
    buttonClick->set_alpha(1);
    buttonClick->set_visible(true);
    GxTweenOptions pulse = options(0, nullptr, &GxEase::quadOut);
    // Swings back and forth without an end of its own; hideButton() or destroy() stops it.
    pulse.type = GxTween::PINGPONG;
    _pulse = GxTween::tween(buttonClick, {{"alpha", 0}}, 1.0, pulse);
}

void EndState::hideButton()
{
    transitioning = true;
    buttonClick->set_visible(false);
    // Clears the whole global manager, not just the pulse, so any other tween running there stops
    // as well.
    GxTween::globalManager->clear();
    _pulse = nullptr;
}

void EndState::endingDone()
{
    // From now on update() takes a click or ENTER as the wish to leave.
    canGoBackToTitle = true;
    // Again, in case the ending took longer to read than asked-for pictures are held.
    TitleState::preparePictures();
}

void EndState::backToTitle()
{
    // One fade only: a second request while it runs changes nothing.
    if (_leaving)
        return;
    _leaving = true;
    std::weak_ptr<GxBasic> self = weak_from_this();
    GxG::camera->fade(0xFF000000, 0.33, false, [self]() {
        if (self.expired())
            return;
        // Released only after the fade, so the music lasts until the screen is black.
        Util::releaseMusic(Reg::musicGameLayer01);
        GxG::switchState(std::make_shared<TitleState>(false));
    });
}

void EndState::update(double elapsed)
{
    VavaState::update(elapsed);
    if (_leaving)
        TitleState::prepareReturn();
    // Tested after the base update, so it sees the typing state of this frame.
    if (_destroyed || fadingIn || (endingTypeTxt && endingTypeTxt->typing))
        return;
    const bool released = GxG::mouse->get_justReleased();
    const bool enter = GxG::keys->justPressed->get_ENTER();
    if (canGoBackToTitle)
    {
        if (enter || released)
            backToTitle();
        // Returns even without input, so the sentence branch below is not reached once the ending
        // is done.
        return;
    }
    // A visible button means that a sentence has finished and another waits. SPACE can skip the
    // typing but does not move on from here.
    if (buttonClick->visible && !endingSentences.empty() && (released || enter))
    {
        hideButton();
        typeNextSentence();
    }
}

void EndState::destroy()
{
    // Set first, so guarded callbacks that fire during the teardown do nothing.
    _destroyed = true;
    // The pulse repeats endlessly on the button, so it is cancelled before the button is let go.
    if (_pulse)
        _pulse->cancel();
    _pulse = nullptr;
    buttonClick = nullptr;
    endImgStatTwo = nullptr;
    endImgStatOne = nullptr;
    VavaState::destroy();
}

const core::ClassInfo& EndState::CLASS_INFO()
{
    static const core::ClassInfo info = core::makeClassInfo<EndState>("vava.states.EndState", &VavaState::CLASS_INFO());
    return info;
}
} // namespace vava
