/*
 * Runs the introduction as a small state machine: `screen` names the page and `transitioning`
 * shuts out input. create() stacks all three pages under a black cover, and the end of each fade
 * calls showText(), which starts that page's typewriter. Its completion callback calls
 * showButton(), which opens input, and the next click or confirm key in update() fades to the
 * following page and so back to showText(). After page three the cover returns and startGame()
 * switches state.
 */
#include "vava/states/IntroState.h"

#include "vava/GameAssets.h"
#include "vava/Reg.h"
#include "vava/entities/ClickIcon.h"
#include "vava/states/ScreenUtil.h"
#include "vava/util/StoryFiles.h"
#include "vava/util/TypeText.h"
#include "vava/util/Util.h"

#include "vava/states/GameState.h"

#include "gx/GxG.h"
#include "gx/GxSprite.h"
#include "gx/input/keyboard/GxKey.h"
#include "gx/system/GxSound.h"
#include "gx/system/frontEnds/SoundFrontEnd.h"
#include "gx/tweens/GxEase.h"
#include "gx/tweens/GxTween.h"
#include "gx/tweens/GxTweenManager.h"
#include "gx/util/GxDestroyUtil.h"

#include "kit/SoundStartGroup.h"

#include "core/Error.h"

#include <initializer_list>

namespace vava
{
namespace
{
// Rejects an empty string as well as a value that is no string, so page one either has something
// to type or fails with an error that names the file and the key.
std::string readIntroText()
{
    const std::string file = IntroState::INTRO_TEXT_FILE;
    const core::Dynamic record = StoryFiles::read(file);
    const core::Dynamic& text = record["introTxt01"];
    if (!text.isString() || text.asString().empty())
        throw core::Error(file + ": introTxt01: expected a text");
    return text.asString();
}

// All three pages use the same position and style and lie on top of each other; their alpha
// decides which one is seen.
std::shared_ptr<TypeText> makeText()
{
    auto text = std::make_shared<TypeText>(200, 850, 1580, std::string(), 40, true);
    text->set_font(GameAssets::FONT_DOSIS_DOSIS_BOLD);
    text->delay = IntroState::TXT_DELAY;
    text->eraseDelay = 0.2;
    text->showCursor = false;
    text->setTypingVariation(0.75, true);
    text->set_color(0xffdb644c);
    // "RETURN" is not in the key table and gives -1, which the typewriter ignores.
    text->skipKeys = {GxKey::fromString("SPACE"), GxKey::fromString("ENTER"), GxKey::fromString("RETURN")};
    // At a TXT_DELAY of 0.03 s, two characters a step come to about 67 characters a second before
    // the typing variation.
    text->charsPerInterval = 2;
    return text;
}
} // namespace

const std::string& IntroState::INTRO_TXT_01()
{
    // The file is read on the first call, made by showText() for page one. If the read throws, the
    // static stays uninitialised and the next call tries again.
    static const std::string text = readIntroText();
    return text;
}

IntroState::IntroState(std::int32_t stateMaxSize) : VavaState(stateMaxSize) {}

void IntroState::create()
{
    screen = EScreen::ScreenOne;

    // The layers are held in Reg, so a later visit to this state finds them loaded and reuses
    // them.
    if (!Reg::musicGameLayer01)
    {
        Reg::musicGameLayer01 = GxG::sound->load(GameAssets::MUS_GAME_LAYER_01, Util::getMusicVolume());
        // Layer two starts at volume 0 and runs silently beside layer one, ready for a cross-fade.
        Reg::musicGameLayer02 = GxG::sound->load(GameAssets::MUS_GAME_LAYER_02, 0);
        for (GxSound* layer : {Reg::musicGameLayer01.get(), Reg::musicGameLayer02.get()})
        {
            layer->persist = true;
            layer->looped = true;
        }
    }
    // Music that is already running keeps its position and volume.
    if (!Reg::musicGameLayer01->get_playing())
    {
        Reg::musicGameLayer01->set_volume(Util::getMusicVolume());
        // The story screen cross-fades the layers as one piece: a stall between the two starts must not set them
        // apart for as long as they loop.
        const kit::SoundStartGroup together;
        Reg::musicGameLayer01->play();
        if (Reg::musicGameLayer02)
            Reg::musicGameLayer02->play();
    }

    // Reaches 200 beyond each edge of the screen: at a width of 1920 it spans -200 to 2120.
    transitionSprite = ScreenUtil::solid(-200, -200, GxG::width + 400, GxG::height + 400, 0xff000000);
    introImg1 = std::make_shared<GxSprite>(0, 0, INTRO_IMG_01);
    introImg2 = std::make_shared<GxSprite>(0, 0, INTRO_IMG_02);
    introImg2->set_alpha(0);
    introImg3 = std::make_shared<GxSprite>(0, 0, INTRO_IMG_03);
    introImg3->set_alpha(0);

    buttonClick = std::make_shared<ClickIcon>(false, 1800, 945);
    buttonClick->set_visible(false);

    introTypeTxt01 = makeText();
    introTypeTxt02 = makeText();
    introTypeTxt02->set_alpha(0);
    introTypeTxt03 = makeText();
    introTypeTxt03->set_alpha(0);

    // The cover comes last so that it is drawn over everything else. The explicit element type
    // turns the different pointer types into one common base pointer.
    for (const std::shared_ptr<GxBasic>& member :
         std::initializer_list<std::shared_ptr<GxBasic>>{introImg1, introImg2, introImg3, introTypeTxt01,
                                                         introTypeTxt02, introTypeTxt03, buttonClick, transitionSprite})
        add(member);

    transitioning = true;
    GxTweenOptions fade;
    fade.ease = &GxEase::quadInOut;
    fade.onComplete = GxTweenCallback::bind(this, &IntroState::showText);
    GxTween::tween(transitionSprite, {{"alpha", 0}}, 0.5, fade);
}

void IntroState::update(double elapsed)
{
    VavaState::update(elapsed);
    if (transitioning)
        return;
    for (const TypeText* text : {introTypeTxt01.get(), introTypeTxt02.get(), introTypeTxt03.get()})
        if (text->typing)
            return;
    if (!ScreenUtil::clickedOrConfirmed())
        return;

    const auto turnPage = [this](const std::shared_ptr<GxSprite>& fromImg, const std::shared_ptr<GxSprite>& toImg,
                                 const std::shared_ptr<GxSprite>& fromTxt, const std::shared_ptr<GxSprite>& toTxt)
    {
        // Must come before the new tweens: it clears the global manager, and clearing afterwards
        // would remove these fades together with the showText() callback that continues the
        // sequence.
        hideButton();
        GxTweenOptions ease;
        ease.ease = &GxEase::quadInOut;
        // Only the copy used for the incoming picture gets the callback, so showText() runs once
        // per page, after 0.75 s.
        GxTweenOptions withText = ease;
        withText.onComplete = GxTweenCallback::bind(this, &IntroState::showText);
        GxTween::tween(fromImg, {{"alpha", 0}}, 0.75, ease);
        GxTween::tween(toImg, {{"alpha", 1}}, 0.75, withText);
        GxTween::tween(fromTxt, {{"alpha", 0}}, 0.5, ease);
        GxTween::tween(toTxt, {{"alpha", 1}}, 0.75, ease);
    };

    switch (screen)
    {
    case EScreen::ScreenOne:
        // Advanced before the fades start, because showText() reads `screen` when they end to
        // choose the text.
        screen = EScreen::ScreenTwo;
        turnPage(introImg1, introImg2, introTypeTxt01, introTypeTxt02);
        break;
    case EScreen::ScreenTwo:
        screen = EScreen::ScreenThree;
        turnPage(introImg2, introImg3, introTypeTxt02, introTypeTxt03);
        break;
    case EScreen::ScreenThree:
    {
        // Set directly, without hideButton(), so the icon goes on blinking until the cover hides
        // it, and a second click cannot start another fade.
        transitioning = true;
        GxTweenOptions fade;
        fade.ease = &GxEase::quadInOut;
        fade.onComplete = GxTweenCallback::bind(this, &IntroState::startGame);
        GxTween::tween(transitionSprite, {{"alpha", 1}}, 0.5, fade);
        break;
    }
    }
}

void IntroState::showText(GxTween&)
{
    // Page three's typewriter is the starting value, so that case below only has to set the
    // content.
    TypeText* text = introTypeTxt03.get();
    const std::string* content = nullptr;
    // Holds the pages that come from character constants. It is declared outside the switch
    // because `content` points at it until resetText() is called.
    std::string page;
    switch (screen)
    {
    case EScreen::ScreenOne:
        text = introTypeTxt01.get();
        content = &INTRO_TXT_01();
        break;
    case EScreen::ScreenTwo:
        text = introTypeTxt02.get();
        page = INTRO_TXT_02;
        content = &page;
        break;
    case EScreen::ScreenThree:
        page = INTRO_TXT_03;
        content = &page;
        break;
    }
    text->resetText(*content);
    text->start(TXT_DELAY, TXT_RESTART);
    text->completeCallback = [this] { showButton(); };
}

void IntroState::showButton()
{
    // hideButton() can stop the blink at any alpha. Without this reset, a blink stopped at 0.3
    // would next time swing between 0.3 and 0 and stay faint.
    buttonClick->set_alpha(1);
    transitioning = false;
    buttonClick->set_visible(true);
    GxTweenOptions blink;
    blink.ease = &GxEase::quadOut;
    blink.type = GxTween::PINGPONG;
    GxTween::tween(buttonClick, {{"alpha", 0}}, 1, blink);
}

void IntroState::hideButton()
{
    transitioning = true;
    buttonClick->set_visible(false);
    GxTween::globalManager->clear();
}

void IntroState::startGame(GxTween&)
{
    GxG::switchState(std::make_shared<GameState>());
}

// The music layers are left alone here, since Reg holds them and the map goes on using them.
void IntroState::destroy()
{
    GxDestroyUtil::destroy(introImg1);
    GxDestroyUtil::destroy(introImg2);
    GxDestroyUtil::destroy(introImg3);
    GxDestroyUtil::destroy(buttonClick);
    VavaState::destroy();
}

const core::ClassInfo& IntroState::CLASS_INFO()
{
    // Built on the first call; asking for the base's info here ensures that it exists first.
    static const core::ClassInfo info =
        core::makeClassInfo<IntroState>("vava.states.IntroState", &VavaState::CLASS_INFO());
    return info;
}
} // namespace vava
