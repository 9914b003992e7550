/*
 * Lays a pause menu over the game and turns the music down until the player resumes or leaves. The
 * constructor records each layer's volume and running fade in `_layers`, and closeMe() uses that
 * record to put the music back. update() refuses input while `tweening` is set; tweenInDone()
 * clears it, and resuming, returning to the title and quitting set it again. Those three end in a
 * tween whose completion does the actual closing, switching or exiting. destroy() clears
 * Reg::paused and releases held fades, whichever way the overlay ends.
 */
#include "vava/states/PausedState.h"

#include "vava/GameAssets.h"
#include "vava/Reg.h"
#include "vava/enumeration/ESettingsType.h"
#include "vava/states/ScreenUtil.h"
#include "vava/states/SettingsState.h"
#include "vava/states/TitleState.h"
#include "vava/util/Util.h"

#include "gx/GxG.h"
#include "gx/GxSprite.h"
#include "gx/input/keyboard/GxKeyboard.h"
#include "gx/input/mouse/GxMouse.h"
#include "gx/math/GxPoint.h"
#include "gx/system/GxSound.h"
#include "gx/text/GxText.h"
#include "gx/tweens/GxEase.h"
#include "gx/tweens/GxTween.h"

#include "kit/System.h"

#include <array>
#include <cmath>
#include <initializer_list>
#include <string>

namespace vava
{
namespace
{
constexpr std::uint32_t OPTION_COLOR = 0xffde542f;
constexpr std::uint32_t OPTION_HOVER_COLOR = 0xff62c995;

std::shared_ptr<GxText> option(double x, double y, double fieldWidth, const char* text)
{
    auto made = std::make_shared<GxText>(x, y, fieldWidth, std::string(text), 48, true);
    made->set_font(GameAssets::FONT_DOSIS_MEDIUM);
    made->set_color(OPTION_COLOR);
    made->set_alpha(0);
    return made;
}
} // namespace

PausedState::PausedState() : VavaSubState()
{
    Reg::paused = true;

    bg = ScreenUtil::solid(0, 0, GxG::width, GxG::height, 0xff000000);
    bg->set_alpha(0);
    // Starts one full screen width to the left, out of sight, and slides in to BANNER_X.
    banner = std::make_shared<GxSprite>(-GxG::width, BANNER_Y, BANNER);
    pausedTxt = std::make_shared<GxText>(860, 335, 400, std::string("PAUSED"), 72, true);
    pausedTxt->set_font(GameAssets::FONT_BAZAR);
    pausedTxt->set_color(0xffe2b988);
    pausedTxt->set_alpha(0);
    resumeTxt = option(845, 415, 265, "     Resume");
    settingsTxt = option(845, 475, 265, "     Settings");
    toTitleTxt = option(805, 535, 320, "     Back to Title");
    quitTxt = option(820, 595, 300, "     Quit Game");
    // Added last so that its fade to black covers the whole menu when the player leaves for the
    // title or quits.
    outro = ScreenUtil::solid(0, 0, GxG::width, GxG::height, 0xff000000);
    outro->set_alpha(0);

    for (const std::shared_ptr<GxBasic>& member : std::initializer_list<std::shared_ptr<GxBasic>>{
             bg, banner, pausedTxt, resumeTxt, settingsTxt, toTitleTxt, quitTxt, outro})
        add(member);

    GxTweenOptions dim;
    dim.ease = &GxEase::quadIn;
    // Fires after 0.5 s, when the first text is only starting to appear, so input opens while the
    // options are still moving.
    dim.onComplete = GxTweenCallback::bind(this, &PausedState::tweenInDone);
    _tweens.tween(bg, {{"alpha", 0.85}}, 0.5, dim);
    GxTweenOptions slide;
    slide.ease = &GxEase::quadOut;
    _tweens.tween(banner, {{"x", BANNER_X}}, 0.5, slide);
    const std::array<GxText*, 5> texts{pausedTxt.get(), resumeTxt.get(), settingsTxt.get(), toTitleTxt.get(),
                                       quitTxt.get()};
    const std::array<std::shared_ptr<GxText>, 5> shared{pausedTxt, resumeTxt, settingsTxt, toTitleTxt, quitTxt};
    for (std::size_t i = 0; i < texts.size(); ++i)
    {
        GxTweenOptions appear;
        appear.ease = &GxEase::quadOut;
        // The delays run 0.5, 0.6, 0.7, 0.8 and 0.9 s, so the last text settles at 1.2 s.
        appear.startDelay = 0.5 + 0.1 * static_cast<double>(i);
        _tweens.tween(shared[i], {{"y", texts[i]->y + TWEEN_OFFSET}}, 0.3, appear);
    }
    // Repeats the delays and duration of the loop above, so each text fades in exactly while it
    // moves.
    for (std::size_t i = 0; i < texts.size(); ++i)
    {
        GxTweenOptions appear;
        appear.ease = &GxEase::quadOut;
        appear.startDelay = 0.5 + 0.1 * static_cast<double>(i);
        _tweens.tween(shared[i], {{"alpha", 1}}, 0.3, appear);
    }

    // The order matters: index i also selects the entry in `_layers`, and closeMe() passes the
    // same indices to restoreLayer().
    const std::shared_ptr<GxSound>* layers[] = {&Reg::musicGameLayer01, &Reg::musicGameLayer02};
    for (std::size_t i = 0; i < 2; ++i)
    {
        const std::shared_ptr<GxSound>& layer = *layers[i];
        if (!layer)
            continue;
        LayerAtPause& held = _layers[i];
        // Taken before the volume is lowered, since a layer with a held fade gets exactly this
        // value back.
        held.volume = layer->get_volume();
        held.audible = held.volume > 0;
        // A fade (the story screen's cross-fade) would write over the lowered volume at every step.
        if (const std::shared_ptr<GxTween>& fade = layer->fadeTween; fade && fade->active && !fade->finished)
        {
            held.heldFade = fade;
            fade->set_active(false);
        }
        // If PAUSED_VOLUME were 0.5, a layer at 0.8 would drop to 0.4, and restoreLayer() would
        // later divide by 0.5 to reach 0.8 again.
        if (held.audible)
            layer->set_volume(held.volume * PAUSED_VOLUME);
    }

    ScreenUtil::playEffect(SND_UI_BACK);
}

void PausedState::update(double elapsed)
{
    VavaSubState::update(elapsed);
    updateHitboxes();
    // Stands ahead of the `tweening` return because backToTitle() sets both flags; below it, this
    // call would not be reached during the fade.
    if (_toTitle)
        TitleState::prepareReturn();
    if (tweening)
        return;
    if (GxG::keys->justPressed->get_P() || GxG::keys->justPressed->get_ESCAPE())
        resumeGame();

    const bool click = ScreenUtil::clicked();
    struct Option
    {
        GxText* text;
        bool* hover;
        void (PausedState::*action)();
    };
    // Each row ties a text to its hover flag and the method a click runs, so the loops below treat
    // all options alike.
    const std::array<Option, 4> options{{{resumeTxt.get(), &resumeHover, &PausedState::resumeGame},
                                         {settingsTxt.get(), &settingsHover, &PausedState::openSettings},
                                         {toTitleTxt.get(), &toTitleHover, &PausedState::backToTitle},
                                         {quitTxt.get(), &quitHover, &PausedState::quitGame}}};
    // While the texts drop in, two hit boxes may overlap: the pointer is over the one whose middle is nearest,
    // so one click takes one option and only that one lights up.
    const Option* under = nullptr;
    double nearest = 0;
    for (const Option& o : options)
    {
        if (!ScreenUtil::pointerOver(*o.text))
            continue;
        // Example: boxes 52 high at y 415 and 450 have their middles at 441 and 476. A pointer at
        // 455 lies in both, 14 from the first and 21 from the second, so the first is taken.
        const double distance = std::abs(GxG::mouse->y - (o.text->y + o.text->height / 2));
        // The strict comparison leaves an exact tie with the option listed first.
        if (under == nullptr || distance < nearest)
        {
            under = &o;
            nearest = distance;
        }
    }
    for (const Option& o : options)
    {
        // Compares addresses, so both loops must go through the array by reference; a copied
        // element would never match.
        if (&o == under)
        {
            // Only the frame in which the pointer arrives plays the sound and prepares pictures;
            // staying on the option does not repeat them.
            if (!*o.hover)
            {
                *o.hover = true;
                ScreenUtil::playEffect(SND_UI_HOVER);
                if (o.text == settingsTxt.get())
                    SettingsState::preparePictures();
                else if (o.text == toTitleTxt.get())
                    TitleState::preparePictures();
            }
            o.text->set_color(OPTION_HOVER_COLOR);
            // Once a way out has started (a key this frame, or an earlier option), clicks change nothing.
            if (click && !tweening)
            {
                ScreenUtil::playEffect(SND_UI_SELECT);
                (this->*o.action)();
            }
        }
        else
        {
            *o.hover = false;
            o.text->set_color(OPTION_COLOR);
        }
    }
}

void PausedState::tweenInDone(GxTween&)
{
    tweening = false;
}

// Gives the options boxes 52 high. They stand 60 apart, so once settled they leave a gap of 8 and
// cannot overlap. update() calls this before it tests the pointer.
void PausedState::updateHitboxes()
{
    for (GxText* text : {resumeTxt.get(), settingsTxt.get(), toTitleTxt.get(), quitTxt.get()})
    {
        if (text == nullptr)
            continue;
        text->set_height(52);
        text->offset->set(0, 8);
    }
}

void PausedState::resumeGame()
{
    // Set at once, so that a further key or click during the slide cannot start a second exit.
    tweening = true;
    GxTweenOptions slide;
    slide.ease = &GxEase::quadOut;
    _tweens.tween(bg, {{"alpha", 0}}, 0.5, slide);
    // Each text moves right by a full screen width from where it stands: at a width of 1920, x
    // goes from 845 to 2765.
    for (const std::shared_ptr<GxText>& text : {pausedTxt, resumeTxt, settingsTxt, toTitleTxt, quitTxt})
        _tweens.tween(text, {{"x", GxG::width + text->x}}, 0.5, slide);
    // Only the banner's tween carries the callback, so closeMe() runs once; all the slides last
    // 0.5 s and end together.
    GxTweenOptions last = slide;
    last.onComplete = GxTweenCallback::bind(this, &PausedState::closeMe);
    _tweens.tween(banner, {{"x", GxG::width}}, 0.5, last);
    ScreenUtil::playEffect(SND_UI_BACK);
}

void PausedState::closeMe(GxTween&)
{
    restoreLayer(0, Reg::musicGameLayer01);
    restoreLayer(1, Reg::musicGameLayer02);
    close();
}

// Has three outcomes: keep the volume the settings screen chose, put back the recorded volume and
// let the held fade run on, or undo the pause factor.
void PausedState::restoreLayer(std::size_t i, const std::shared_ptr<GxSound>& layer)
{
    if (!layer)
        return;
    LayerAtPause& held = _layers[i];
    // The settings screen has set the layer it controls to the full music setting; that is what stays, and a
    // fade held since the opening would take the old setting back.
    const bool setBySettings = _settingsOpened && (i == 1) == Reg::inStoryState;
    if (setBySettings)
    {
        // The layer may have been given another fade since the pause, so only the one held here is
        // detached and cancelled.
        if (held.heldFade && held.heldFade == layer->fadeTween)
        {
            layer->fadeTween = nullptr;
            held.heldFade->cancel();
        }
        held.heldFade = nullptr;
        layer->set_volume(Util::getMusicVolume());
        return;
    }
    // The fade must go on from the volume it had reached, so the recorded value is written back
    // before it wakes.
    if (held.heldFade && held.heldFade == layer->fadeTween)
    {
        layer->set_volume(held.volume);
        releaseFade(held, layer);
        return;
    }
    held.heldFade = nullptr;
    // A layer that was silent at the pause was never scaled down, so dividing its volume now would
    // make it too loud.
    if (held.audible && layer->get_volume() > 0)
        layer->set_volume(layer->get_volume() / PAUSED_VOLUME);
}

void PausedState::releaseFade(LayerAtPause& held, const std::shared_ptr<GxSound>& layer)
{
    // Moving the pointer out empties the record, so the call from destroy() after a normal resume
    // finds nothing to release. The local copy keeps the tween alive during the checks.
    const std::shared_ptr<GxTween> fade = std::move(held.heldFade);
    held.heldFade = nullptr;
    if (fade && layer && fade == layer->fadeTween && !fade->isDestroyed() && fade->isInManager())
        fade->set_active(true);
}

// Leaves `tweening` alone because this overlay stays open beneath the settings. The flag tells
// restoreLayer() that the music setting may have changed.
void PausedState::openSettings()
{
    _settingsOpened = true;
    openSubState(std::make_shared<SettingsState>(ESettingsType::Game));
}

void PausedState::backToTitle()
{
    tweening = true;
    _toTitle = true;
    GxTweenOptions fade;
    fade.ease = &GxEase::quadOut;
    fade.onComplete = GxTweenCallback::bind(this, &PausedState::fadeToTitle);
    _tweens.tween(outro, {{"alpha", 1}}, 0.5, fade);
    for (GxSound* layer : {Reg::musicGameLayer01.get(), Reg::musicGameLayer02.get()})
        if (layer != nullptr)
            layer->fadeOut(0.5, 0);
}

void PausedState::fadeToTitle(GxTween&)
{
    // The layers persist across states, so a faded one is stopped explicitly. IntroState::create()
    // starts layer one and resets its volume only when it finds it not playing.
    for (GxSound* layer : {Reg::musicGameLayer01.get(), Reg::musicGameLayer02.get()})
        if (layer != nullptr)
            layer->stop();
    GxG::switchState(std::make_shared<TitleState>(false));
}

void PausedState::quitGame()
{
    tweening = true;
    GxTweenOptions fade;
    fade.ease = &GxEase::quadOut;
    fade.onComplete = GxTweenCallback::bind(this, &PausedState::exitGame);
    _tweens.tween(outro, {{"alpha", 1}}, 0.5, fade);
    for (GxSound* layer : {Reg::musicGameLayer01.get(), Reg::musicGameLayer02.get()})
        if (layer != nullptr)
            layer->fadeOut(0.5, 0);
}

void PausedState::exitGame(GxTween&)
{
    // When this hook is set it replaces the real process exit.
    if (exitProgram)
        exitProgram(0);
    else
        kit::System::exit(0);
}

void PausedState::destroy()
{
    Reg::paused = false;
    // Closed without a resume: a fade held by this overlay must not stay held for good.
    releaseFade(_layers[0], Reg::musicGameLayer01);
    releaseFade(_layers[1], Reg::musicGameLayer02);
    // These are the overlay's own tweens, whose callbacks point at this object; the music fades
    // released above belong to their layers.
    _tweens.cancelAll();
    VavaSubState::destroy();
}

const core::ClassInfo& PausedState::CLASS_INFO()
{
    static const core::ClassInfo info =
        core::makeClassInfo<PausedState>("vava.states.PausedState", &VavaSubState::CLASS_INFO());
    return info;
}
} // namespace vava
