#include "vava/states/CreditsState.h"

#include "vava/Reg.h"

#include "kit/BitmapData.h"

#include "gx/GxG.h"
#include "gx/GxSprite.h"
#include "gx/graphics/GxGraphic.h"
#include "gx/input/keyboard/GxKeyList.h"
#include "gx/input/keyboard/GxKeyboard.h"
#include "gx/input/mouse/GxMouse.h"
#include "gx/system/frontEnds/BitmapFrontEnd.h"
#include "gx/system/frontEnds/SoundFrontEnd.h"
#include "gx/tweens/GxEase.h"
#include "gx/tweens/GxTween.h"
#include "gx/tweens/misc/VarTween.h"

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
} // namespace

CreditsState::CreditsState()
{
    bg = std::make_shared<GxSprite>(-200, -200);
    bg->makeGraphic(GxG::width + 400, GxG::height + 400, 0xFF786B64);
    bg->set_alpha(0);
    // Below the screen while the veil fades in: its picture is decoded on the kit's background decoder (asked for
    // when the pointer went over the button, or now), then its texture goes up a band a frame before it slides in.
    newspaper = std::make_shared<GxSprite>(114, 1100);
    newspaper->visible = false;
    preparePictures();
    add(bg);
    add(newspaper);

    // The tweens start here, before the overlay is shared: their callbacks reach it through a plain binding,
    // and destroy() cancels every one of them, so none can run on a dropped overlay.
    track(GxTween::tween(bg, {{"alpha", 0.6}}, tweenDur, options(0, nullptr, &GxEase::quadOut)));
    track(GxTween::tween(newspaper, {{"y", 60}}, tweenDur,
                         options(tweenDur, GxTweenCallback::bind(this, &CreditsState::finishedTweening))));
    GxG::sound->play(SND_APPEAR, Reg::soundVolume / 100.0);
}

CreditsState::~CreditsState()
{
    for (std::shared_ptr<GxTween>& tween : _tweens)
        if (tween)
            tween->cancel();
}

void CreditsState::track(std::shared_ptr<GxTween> tween)
{
    for (std::shared_ptr<GxTween>& slot : _tweens)
        if (!slot || !slot->active)
        {
            slot = std::move(tween);
            return;
        }
}

void CreditsState::preparePictures()
{
    GxG::bitmap->prepare(CREDITS_IMG);
}

void CreditsState::takePage()
{
    if (_pageTaken || !newspaper)
        return;
    _pageTaken = true;
    newspaper->loadGraphic(CREDITS_IMG);
    newspaper->visible = true;
    if (const std::shared_ptr<GxGraphic>& graphic = newspaper->get_graphic(); graphic && graphic->bitmap)
        graphic->bitmap->prepareTexture();
}

void CreditsState::update(double elapsed)
{
    // Taken once decoded, and at the latest halfway through the veil's fade: its bands go up before it slides in.
    _openSeconds += elapsed;
    if (!_pageTaken && (!GxG::bitmap->waitsForDecode(CREDITS_IMG) || _openSeconds >= tweenDur / 2))
        takePage();
    VavaSubState::update(elapsed);
    if (_destroyed || tweeningIn || tweeningOut)
        return;
    if (GxG::mouse->get_justReleased() || GxG::keys->justPressed->get_ENTER() ||
        GxG::keys->justPressed->get_SPACE() || GxG::keys->justPressed->get_ESCAPE())
        tweenOut();
}

void CreditsState::finishedTweening(GxTween&)
{
    tweeningIn = false;
}

void CreditsState::tweenOut()
{
    tweeningOut = true;
    track(GxTween::tween(bg, {{"alpha", 0}}, 0.5, options(0, GxTweenCallback::bind(this, &CreditsState::closeMe))));
    track(GxTween::tween(newspaper, {{"y", 1100}}, 0.4));
    GxG::sound->play(SND_DISAPPEAR, Reg::soundVolume / 100.0);
}

void CreditsState::closeMe(GxTween&)
{
    close();
}

void CreditsState::destroy()
{
    _destroyed = true;
    for (std::shared_ptr<GxTween>& tween : _tweens)
    {
        if (tween)
            tween->cancel();
        tween = nullptr;
    }
    newspaper = nullptr;
    bg = nullptr;
    VavaSubState::destroy();
}

const core::ClassInfo& CreditsState::CLASS_INFO()
{
    static const core::ClassInfo info =
        core::makeClassInfo<CreditsState>("vava.states.CreditsState", &VavaSubState::CLASS_INFO());
    return info;
}
} // namespace vava
