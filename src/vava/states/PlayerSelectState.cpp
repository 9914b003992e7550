/*
 * Runs both pages as one set of sprites: create builds them together, and a page turn only swaps
 * which ones are visible and sets selNumPlayers, which update reads to choose the page it serves.
 * A pick on the first page writes Reg::singlePlayer; a pick on the second writes the player names
 * and starts the fade out. The black veil, transitionSprite, covers the way in and both ways out,
 * and the completion of a fade out switches the state. Mouse releases pass through takeClick, so
 * one press cannot act on two pages.
 */
#include "vava/states/PlayerSelectState.h"

#include "vava/Reg.h"
#include "vava/states/IntroState.h"
#include "vava/states/ScreenUtil.h"
#include "vava/states/TitleState.h"

#include "gx/GxG.h"
#include "gx/GxSprite.h"
#include "gx/graphics/GxGraphic.h"
#include "gx/input/keyboard/GxKeyboard.h"
#include "gx/input/mouse/GxMouse.h"
#include "gx/math/GxPoint.h"
#include "gx/system/GxSound.h"
#include "gx/tweens/GxEase.h"
#include "gx/tweens/GxTween.h"

#include <initializer_list>
#include <string>

namespace vava
{
namespace
{
// The picture a sprite has loaded doubles as its hover state, so update can tell a change from a
// steady hover. A sprite with no graphic, or a graphic without a key, counts as not showing the
// path.
bool shows(const GxSprite& sprite, const char* path)
{
    return sprite.graphic != nullptr && sprite.graphic->assetsKey.has_value() && *sprite.graphic->assetsKey == path;
}

void setShown(std::initializer_list<GxSprite*> sprites, bool shown)
{
    for (GxSprite* sprite : sprites)
        sprite->set_visible(shown);
}
} // namespace

PlayerSelectState::PlayerSelectState() : VavaState() {}

void PlayerSelectState::create()
{
    // The veil reaches 200 pixels past each edge: it starts at -200 and is 400 larger than the
    // game in both directions.
    transitionSprite = ScreenUtil::solid(-200, -200, GxG::width + 400, GxG::height + 400, 0xff000000);
    bg = std::make_shared<GxSprite>(0, 0, BG);
    pagePlayer = std::make_shared<GxSprite>(0, 0, PAGE_PLAYER);
    pageVava = std::make_shared<GxSprite>(0, 0, PAGE_VAVA);
    pageVava->set_visible(false);
    clipping = std::make_shared<GxSprite>(1000, 375, CLIP_PAGE);
    paperClip = std::make_shared<GxSprite>(1000, 25, CLIP);
    playersOne = std::make_shared<GxSprite>(975, 45, PLAYER_1);
    // This box, not the picture, is what the pointer is tested against in update.
    playersOne->setSize(500, 295);
    playersTwo = std::make_shared<GxSprite>(1005, 530, PLAYER_2);
    playersTwo->setSize(500, 315);
    // 35 is the resting offset; update moves it to 45 under the pointer and back again.
    playersTwo->offset->set(35, 35);
    playerMarkerOne = std::make_shared<GxSprite>(975, 55, PLAYER_MARKER_1);
    playerMarkerOne->set_visible(false);
    playerMarkerTwo = std::make_shared<GxSprite>(1015, 505, PLAYER_MARKER_2);
    playerMarkerTwo->set_visible(false);
    vava = std::make_shared<GxSprite>(390, 260, PLAYER_VAVA);
    vava->set_visible(false);
    vava->set_active(false);
    vava->set_angle(-10);
    pigs = std::make_shared<GxSprite>(1050, 325, PLAYER_PIGS);
    pigs->set_visible(false);
    pigs->set_active(false);

    // Members draw in the order they are added, so the veil comes last to cover everything else.
    for (const std::shared_ptr<GxBasic>& member : std::initializer_list<std::shared_ptr<GxBasic>>{
             bg, pagePlayer, pageVava, playersOne, clipping, playersTwo, paperClip, playerMarkerOne, playerMarkerTwo,
             vava, pigs, transitionSprite})
        add(member);

    GxTweenOptions fade;
    fade.ease = &GxEase::quadInOut;
    GxTween::tween(transitionSprite, {{"alpha", 0}}, 0.75, fade);
}

void PlayerSelectState::update(double elapsed)
{
    VavaState::update(elapsed);

    // ESC is handled before the click. Going back a page clears the remembered press, so a button
    // released in the same frame does not act on the page that has just appeared.
    if (GxG::keys->justPressed->get_ESCAPE())
    {
        if (selNumPlayers)
        {
            ScreenUtil::playEffect(SND_PAGE_TURN);
            backToNumPlayers();
        }
        else
        {
            ScreenUtil::playEffect(SND_BACK);
            fadeBackToTitle();
        }
    }

    // Called once per frame, before any hover test, because it has to see presses and releases
    // that land outside the pictures too. Calling it again for the same release would return
    // false.
    const bool click = takeClick();
    if (selNumPlayers)
    {
        // The side is settled and the fade out is running, so a further click must not start a
        // second one.
        if (playersChosen)
            return;
        // The vava's look changes with a sound both ways, the pigs' silently.
        const auto hover = [click](GxSprite& side, const char* normal, const char* lit, bool withSound,
                                   PlayerSelectState* self, void (PlayerSelectState::*pick)())
        {
            if (ScreenUtil::pointerOver(side))
            {
                // Load and sound happen only on the frame the pointer enters; after that the lit
                // picture is already shown.
                if (!shows(side, lit))
                {
                    if (withSound)
                        ScreenUtil::playEffect(SND_HOVER);
                    side.loadGraphic(lit);
                }
                side.offset->set(10, 10);
                // One pick per click, even where the two pictures overlap.
                if (click && !self->playersChosen)
                    (self->*pick)();
            }
            else
            {
                if (!shows(side, normal))
                {
                    if (withSound)
                        ScreenUtil::playEffect(SND_HOVER);
                    side.loadGraphic(normal);
                }
                side.offset->set(0, 0);
            }
        };
        // The Vava is asked first, so it wins a click where the two overlap: its pick sets
        // playersChosen, which blocks the pigs' pick in the next call.
        hover(*vava, PLAYER_VAVA, PLAYER_VAVA_HOVER, true, this, &PlayerSelectState::playAsVava);
        hover(*pigs, PLAYER_PIGS, PLAYER_PIGS_HOVER, false, this, &PlayerSelectState::playAsPigs);
        return;
    }

    if (ScreenUtil::pointerOver(*playersOne))
    {
        playerMarkerOne->set_visible(true);
        // The offset remembers the hover: 0 at rest, -10 under the pointer. The sound therefore
        // plays on entry and not on each frame.
        if (playersOne->offset->x != -10)
            ScreenUtil::playEffect(SND_HOVER);
        playersOne->offset->set(-10, 10);
        if (click)
            playOnePlayer();
    }
    else
    {
        playerMarkerOne->set_visible(false);
        playersOne->offset->set(0, 0);
    }

    // The two boxes cannot both take one click: the first spans y 45 to 340, the second 530 to
    // 845. This block still runs after a click above has turned the page, and then just hides its
    // marker again.
    if (ScreenUtil::pointerOver(*playersTwo))
    {
        playerMarkerTwo->set_visible(true);
        if (playersTwo->offset->x != 45)
            ScreenUtil::playEffect(SND_HOVER);
        playersTwo->offset->set(45, 45);
        if (click)
            playTwoPlayers();
    }
    else
    {
        playerMarkerTwo->set_visible(false);
        playersTwo->offset->set(35, 35);
    }
}

bool PlayerSelectState::takeClick()
{
    // Latched, since the fades out raise the alpha again. With the 0.75 second quadInOut fade, the
    // veil reaches 0.5 about 0.375 seconds in.
    _shown = _shown || transitionSprite->alpha <= SHOWN_VEIL_ALPHA;
    // What counts is the state at the press: a button pressed while the screen is dark and
    // released once the page shows gives no click.
    if (GxG::mouse->get_justPressed())
        _pressOnPage = _shown;
    if (!ScreenUtil::clicked())
        return false;
    // The press is used up by its release, whether or not a picture was under the pointer.
    const bool taken = _pressOnPage;
    _pressOnPage = false;
    return taken;
}

void PlayerSelectState::destroy()
{
    VavaState::destroy();
}

void PlayerSelectState::playOnePlayer()
{
    Reg::singlePlayer = true;
    tweenOutPlayerSelect();
}

void PlayerSelectState::playTwoPlayers()
{
    Reg::singlePlayer = false;
    tweenOutPlayerSelect();
}

// Shared by both player counts, whose callers set Reg::singlePlayer first. Forgetting the press
// means the side page needs a new one of its own.
void PlayerSelectState::tweenOutPlayerSelect()
{
    ScreenUtil::playEffect(SND_PAGE_TURN_SEL);
    selNumPlayers = true;
    _pressOnPage = false;
    setShown({pageVava.get(), vava.get(), pigs.get()}, true);
    vava->set_active(true);
    pigs->set_active(true);
    setShown({paperClip.get(), clipping.get(), pagePlayer.get(), playersOne.get(), playersTwo.get(),
              playerMarkerOne.get(), playerMarkerTwo.get()},
             false);
}

void PlayerSelectState::backToNumPlayers()
{
    selNumPlayers = false;
    _pressOnPage = false;
    setShown({pageVava.get(), vava.get(), pigs.get()}, false);
    vava->set_active(false);
    pigs->set_active(false);
    // Both markers come on with the rest. When ESC led here, update goes on to the first page in
    // the same call and hides any marker whose picture is not under the pointer.
    setShown({paperClip.get(), clipping.get(), pagePlayer.get(), playersOne.get(), playersTwo.get(),
              playerMarkerOne.get(), playerMarkerTwo.get()},
             true);
}

void PlayerSelectState::playAsVava()
{
    ScreenUtil::playEffect(SND_PLAY_VAVA);
    // The exact spelling matters: the turn banner compares Reg::curPlayer with "Vava".
    Reg::playerOne = "Vava";
    Reg::playerTwo = "Pigs";
    fadeToIntro();
}

void PlayerSelectState::playAsPigs()
{
    ScreenUtil::playEffect(SND_PLAY_PIGS);
    Reg::playerOne = "Pigs";
    Reg::playerTwo = "Vava";
    fadeToIntro();
}

// Both names must be in Reg before this runs, as the first player is copied into curPlayer to open
// the game. The music fade of 1.25 seconds equals the 0.5 second delay plus the 0.75 second veil
// fade, so silence and black arrive together.
void PlayerSelectState::fadeToIntro()
{
    Reg::curPlayer = Reg::playerOne;
    playersChosen = true;
    if (Reg::musicTitle)
        Reg::musicTitle->fadeOut(1.25, 0);
    GxTweenOptions fade;
    fade.startDelay = 0.5;
    fade.ease = &GxEase::quadInOut;
    fade.onComplete = GxTweenCallback::bind(this, &PlayerSelectState::loadIntro);
    GxTween::tween(transitionSprite, {{"alpha", 1}}, 0.75, fade);
}

void PlayerSelectState::loadIntro(GxTween&)
{
    if (Reg::musicTitle)
        Reg::musicTitle->stop();
    GxG::switchState(std::make_shared<IntroState>());
}

void PlayerSelectState::fadeBackToTitle()
{
    // Shorter than the way to the introduction and without a delay; the title music is left
    // playing.
    GxTweenOptions fade;
    fade.ease = &GxEase::quadInOut;
    fade.onComplete = GxTweenCallback::bind(this, &PlayerSelectState::backToTitle);
    GxTween::tween(transitionSprite, {{"alpha", 1}}, 0.25, fade);
}

void PlayerSelectState::backToTitle(GxTween&)
{
    GxG::switchState(std::make_shared<TitleState>(true));
}

const core::ClassInfo& PlayerSelectState::CLASS_INFO()
{
    // Made on the first call and shared by all later ones, so it does not depend on the order in
    // which static objects are initialised.
    static const core::ClassInfo info =
        core::makeClassInfo<PlayerSelectState>("vava.states.PlayerSelectState", &VavaState::CLASS_INFO());
    return info;
}
} // namespace vava
