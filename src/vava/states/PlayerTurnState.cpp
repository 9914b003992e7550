/*
 * Shows a banner whose whole life is two slides with a wait between them. The constructor places
 * the elements off screen and starts the slide in; doneTweening opens the input, update then calls
 * tweenOut, and closeMe ends it. The tweening flag guards the wait, and both slides go through
 * _tweens so that destroy can stop them. The side given to the constructor decides the pictures,
 * headline and edge, while Reg decides the message and the jingle.
 */
#include "vava/states/PlayerTurnState.h"

#include "vava/GameAssets.h"
#include "vava/Reg.h"
#include "vava/states/GameState.h"
#include "vava/states/ScreenUtil.h"

#include "gx/GxG.h"
#include "gx/GxSprite.h"
#include "gx/text/GxText.h"
#include "gx/tweens/GxEase.h"
#include "gx/tweens/GxTween.h"

#include <utility>

namespace vava
{
namespace
{
/// The map beneath the banner; null over any other screen, where the banner then leaves the regions alone.
std::shared_ptr<GameState> map()
{
    return std::dynamic_pointer_cast<GameState>(GxG::get_state());
}
} // namespace

PlayerTurnState::PlayerTurnState(std::string side) : VavaSubState(), character(std::move(side))
{
    if (const auto gameState = map())
        gameState->deactivateRegions();

    const bool vava = isVava();
    const double w = GxG::width;
    const double headlineX = vava ? NOW_PLAY_VAVA_X : NOW_PLAY_PIGS_X;
    // Everything starts one game width beyond its resting x, on the side's own edge.
    const double shift = vava ? w : -w;

    banner = std::make_shared<GxSprite>(BANNER_X + shift, BANNER_Y, BANNER);
    pigVava = std::make_shared<GxSprite>((vava ? VAVA_X : PIGS_X) + shift, vava ? VAVA_Y : PIGS_Y, vava ? VAVA : PIGS);
    nowPlay = std::make_shared<GxText>(headlineX + shift, NOW_PLAY_Y, NOW_WIDTH,
                                       std::string(vava ? NOW_PLAY_VAVA_TXT : NOW_PLAY_PIGS_TXT), 72);
    nowPlay->set_font(GameAssets::FONT_BAZAR);
    nowPlay->set_color(0xffde542f);
    // One line, so the message below stays clear of it.
    ScreenUtil::fitOnOneLine(*nowPlay, NOW_WIDTH);
    msg = std::make_shared<GxText>(headlineX + MSG_OFFSET + shift, MSG_Y, MSG_WIDTH, std::string(), 48);
    msg->set_font(GameAssets::FONT_DOSIS_MEDIUM);
    msg->set_color(0xffde542f);

    // With one player the text stays empty while playerTwoTurn is set, since nobody at the screen
    // is addressed. With two players there is always a message, chosen by Reg::curPlayer and not
    // by character.
    if (Reg::singlePlayer && !Reg::playerTwoTurn)
        msg->set_text(MSG_TXT);
    else if (!Reg::singlePlayer)
        msg->set_text(Reg::curPlayer == "Vava" ? MSG_TXT_VAVA : MSG_TXT_PIGS);

    add(banner);
    add(pigVava);
    add(nowPlay);
    add(msg);

    GxTweenOptions slide;
    slide.ease = &GxEase::quadOut;
    GxTweenOptions last = slide;
    // The four slides have the same length, so only one copy of the options carries the callback;
    // doneTweening then runs once.
    last.onComplete = GxTweenCallback::bind(this, &PlayerTurnState::doneTweening);
    _tweens.tween(banner, {{"x", BANNER_X}}, 0.5, slide);
    _tweens.tween(pigVava, {{"x", vava ? VAVA_X : PIGS_X}}, 0.5, slide);
    _tweens.tween(nowPlay, {{"x", headlineX}}, 0.5, slide);
    _tweens.tween(msg, {{"x", headlineX + MSG_OFFSET}}, 0.5, last);

    // The volume is given as 1, so this jingle does not follow Reg::soundVolume, unlike the sound
    // in tweenOut.
    ScreenUtil::playEffect(Reg::curPlayer == "Vava" ? SND_VAVA : SND_PIGS, 1);
}

void PlayerTurnState::update(double elapsed)
{
    VavaSubState::update(elapsed);
    // Also true during the slide out, so a second click cannot start another one.
    if (tweening)
        return;
    if (ScreenUtil::clickedOrConfirmed())
        tweenOut();
}

void PlayerTurnState::doneTweening(GxTween&)
{
    tweening = false;
}

void PlayerTurnState::tweenOut(GxTimer*)
{
    // Set before anything else and not cleared again: the next step is closeMe.
    tweening = true;
    ScreenUtil::playEffect(SND_BACK);
    const bool vava = isVava();
    // The same shift as in the constructor, so each element leaves by the edge it came from. For
    // the Pigs the headline goes from 850 to 850 minus the game width.
    const double shift = vava ? GxG::width : -GxG::width;
    const double headlineX = vava ? NOW_PLAY_VAVA_X : NOW_PLAY_PIGS_X;
    GxTweenOptions slide;
    slide.ease = &GxEase::quadOut;
    GxTweenOptions last = slide;
    last.onComplete = GxTweenCallback::bind(this, &PlayerTurnState::closeMe);
    _tweens.tween(banner, {{"x", BANNER_X + shift}}, 0.5, slide);
    _tweens.tween(pigVava, {{"x", (vava ? VAVA_X : PIGS_X) + shift}}, 0.5, slide);
    _tweens.tween(nowPlay, {{"x", headlineX + shift}}, 0.5, slide);
    _tweens.tween(msg, {{"x", headlineX + MSG_OFFSET + shift}}, 0.5, last);
}

void PlayerTurnState::closeMe(GxTween&)
{
    // The map is looked up again instead of being kept from the constructor, so a different
    // current state is simply skipped.
    if (const auto gameState = map())
        gameState->activateRegions();
    close();
}

void PlayerTurnState::destroy()
{
    // Tweens go first, because their completion callbacks are bound to this object and must not
    // run once it is torn down.
    _tweens.cancelAll();
    banner = nullptr;
    pigVava = nullptr;
    nowPlay = nullptr;
    msg = nullptr;
    VavaSubState::destroy();
}

const core::ClassInfo& PlayerTurnState::CLASS_INFO()
{
    static const core::ClassInfo info("vava.states.PlayerTurnState", &VavaSubState::CLASS_INFO(), nullptr);
    return info;
}
} // namespace vava
