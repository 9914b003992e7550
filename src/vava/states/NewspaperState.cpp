/*
 * Fades in a backdrop behind the newspaper page, waits for input and then leaves by one of two
 * routes. update() passes the dismissal to tweenOut(), which sets `tweeningOut` for good and picks
 * the route from the turn and day counters in Reg. On the way back to the map, the backdrop's
 * tween ends in closeMe(), which refreshes the HUDs before closing.
 */
#include "vava/states/NewspaperState.h"

#include "vava/Reg.h"
#include "vava/entities/Newspaper.h"
#include "vava/entities/hud/PigsHud.h"
#include "vava/entities/hud/VavaHud.h"
#include "vava/states/EndState.h"
#include "vava/states/GameState.h"
#include "vava/states/ScreenUtil.h"

#include "gx/GxCamera.h"
#include "gx/GxG.h"
#include "gx/GxSprite.h"
#include "gx/system/GxSound.h"
#include "gx/tweens/GxEase.h"
#include "gx/tweens/GxTween.h"

namespace vava
{
NewspaperState::NewspaperState() : VavaSubState()
{
    bg = ScreenUtil::solid(-200, -200, GxG::width + 400, GxG::height + 400, 0xff786b64);
    bg->set_alpha(0);
    newspaper = std::make_shared<Newspaper>(tweenDur);
    add(bg);
    add(newspaper);
    GxTweenOptions fade;
    fade.ease = &GxEase::quadOut;
    _tweens.tween(bg, {{"alpha", 0.7}}, tweenDur, fade);
}

void NewspaperState::update(double elapsed)
{
    VavaSubState::update(elapsed);
    if (tweeningOut || (newspaper && newspaper->musicTweening))
        return;
    if (ScreenUtil::clickedOrConfirmed())
        tweenOut();
}

void NewspaperState::tweenOut()
{
    if (tweeningOut)
        return;
    tweeningOut = true;
    // Both tests must hold: the round is complete and the day counter has passed the limit. With
    // two players a turn, 6 turns taken would pass and 7 would not; a day equal to DAYS_PER_GAME
    // still returns to the map.
    if (Reg::turnsTaken % Reg::PLAYERS_PER_TURN == 0 && Reg::curDay > Reg::DAYS_PER_GAME)
    {
        for (GxSound* layer : {Reg::musicGameLayer01.get(), Reg::musicGameLayer02.get()})
            if (layer != nullptr)
                layer->fadeOut(0.75, 0);
        // The switch waits for the camera's fade; with no camera there is nothing to wait for, so
        // it happens at once.
        if (GxG::camera)
            GxG::camera->fade(0xff000000, 0.75, false, [] { GxG::switchState(std::make_shared<EndState>()); });
        else
            GxG::switchState(std::make_shared<EndState>());
        return;
    }
    GxTweenOptions fade;
    fade.onComplete = GxTweenCallback::bind(this, &NewspaperState::closeMe);
    // The alpha barely moves, from 0.7 to 0.65; the tween mainly times closeMe() to the page's
    // slide-out, which gets the same duration.
    _tweens.tween(bg, {{"alpha", 0.65}}, tweenDur, fade);
    if (newspaper)
        newspaper->tweenOut(tweenDur);
}

void NewspaperState::closeMe(GxTween&)
{
    if (const auto map = std::dynamic_pointer_cast<GameState>(GxG::get_state()))
    {
        if (map->vavaHud)
        {
            map->vavaHud->updateDay();
            map->vavaHud->updateVavaHud();
        }
        if (map->pigsHud)
            map->pigsHud->updatePigsHud();
    }
    // Cleared even when the current state is not the map and no HUD was refreshed.
    Reg::openedNewspaper = false;
    close();
}

void NewspaperState::destroy()
{
    // Cancelled before the targets are released, so that no completion calls back into a destroyed
    // overlay.
    _tweens.cancelAll();
    newspaper = nullptr;
    bg = nullptr;
    VavaSubState::destroy();
}

const core::ClassInfo& NewspaperState::CLASS_INFO()
{
    static const core::ClassInfo info =
        core::makeClassInfo<NewspaperState>("vava.states.NewspaperState", &VavaSubState::CLASS_INFO());
    return info;
}
} // namespace vava
