/*
 * Builds the settings overlay, animates it in and out, and turns pointer and key input into
 * setting changes. create loads the values, builds the widgets unseen 40 pixels above their places
 * and starts tweenIn; when that slide ends, activateSettings wakes the widgets and swaps in fresh
 * sliders. update edits musicVolume and soundVolume and copies them to Reg at each step, while
 * full screen and size change only in Reg until confirmSettings applies and saves them. Confirm,
 * Cancel and ESC end in tweenOut, whose last tween closes the overlay; tweeningOut turns away
 * repeat calls and further input.
 */
#include "vava/states/SettingsState.h"

#include "vava/GameAssets.h"
#include "vava/Reg.h"
#include "vava/enumeration/EResolution.h"
#include "vava/states/PausedState.h"
#include "vava/states/ScreenUtil.h"
#include "vava/util/SaveFileUtil.h"
#include "vava/util/Util.h"

#include "gx/GxG.h"
#include "gx/GxSprite.h"
#include "gx/addons/ui/GxSlider.h"
#include "gx/input/keyboard/GxKeyboard.h"
#include "gx/input/mouse/GxMouse.h"
#include "gx/system/GxSound.h"
#include "gx/system/frontEnds/BitmapFrontEnd.h"
#include "gx/system/frontEnds/CameraFrontEnd.h"
#include "gx/system/frontEnds/SoundFrontEnd.h"
#include "gx/text/GxText.h"
#include "gx/tweens/GxEase.h"
#include "gx/tweens/GxTween.h"
#include "gx/ui/GxButton.h"
#include "gx/util/GxDestroyUtil.h"

#include "kit/Stage.h"

#include <array>
#include <cmath>
#include <initializer_list>
#include <string>

namespace vava
{
namespace
{
constexpr std::uint32_t TEXT_COLOR = 0xff80412b;
constexpr std::uint32_t CHOICE_HOVER_COLOR = 0xffc07960;
constexpr std::uint32_t GREY = 0xffa8a8a8;
constexpr std::uint32_t WHITE = 0xffffffff;
constexpr std::uint32_t DISABLED_TEXT_COLOR = 0xff696969;
// Pixels kept free between a row's label and its value. The two fitted labels start at x 625 and
// their values at 845, so fitOnOneLine gets 845 - 625 - 16 = 204 pixels.
constexpr double LABEL_GAP = 16;

std::shared_ptr<GxText> label(double x, double y, const std::string& text, double fieldWidth = 0)
{
    auto made = std::make_shared<GxText>(x, y, fieldWidth, text, 44, true);
    made->set_font(GameAssets::FONT_CANDELA_BOLD);
    made->set_color(TEXT_COLOR);
    return made;
}

// One picture serves both directions; the forward arrow is the same one mirrored.
std::shared_ptr<GxSprite> arrow(double x, double y, bool forward)
{
    auto made = std::make_shared<GxSprite>(x, y, SettingsState::SLIDER_ARROW);
    made->set_flipX(forward);
    return made;
}

/// Sprite colours keep the tint's red, green and blue only.
bool isGrey(const GxSprite& sprite)
{
    // The top byte is masked off on both sides, so 0xffa8a8a8 and 0x00a8a8a8 both count as grey.
    // update uses this to tell an arrow that checkResolutionIndex has greyed at an end of the
    // list.
    return (sprite.color & 0xffffff) == (GREY & 0xffffff);
}
} // namespace

SettingsState::SettingsState(ESettingsType settingsType) : VavaSubState(), type(settingsType) {}

void SettingsState::preparePictures()
{
    // These are the pictures create and makeSlider load; one added there belongs here too, or it
    // is not prepared ahead.
    for (const char* picture : {SETTINGS_BG, BTN_CLOSE, BTN_CANCEL, SLIDER_BG, SLIDER_DRAGGER, SLIDER_ARROW})
        GxG::bitmap->prepare(std::string(picture));
}

void SettingsState::create()
{
    loadSettings();
    // Copied before the sliders exist: makeSlider ends with followValue, which takes the value
    // from these fields through getNumericProperty, so a later copy would leave the handles at 0.
    musicVolume = Reg::musicVolume;
    soundVolume = Reg::soundVolume;
    VavaSubState::create();

    // Reaches 200 pixels past each edge: on a screen 1920 wide it runs from -200 to 2120.
    transitionSprite = ScreenUtil::solid(-200, -200, GxG::width + 400, GxG::height + 400, 0xff000000);
    // The y values from here on are where the opening slide starts, TWEEN_OFFSET above the resting
    // place: the box starts at 10 and rests at 50. tweenOut repeats these numbers as its targets,
    // so a change here has to be made there too.
    settingsBox = std::make_shared<GxSprite>(428, 10, SETTINGS_BG);

    const double soundLevel = Reg::soundVolume / 100.0;
    _cancelHover = GxG::sound->load(std::string(SND_UI_HOVER), soundLevel);
    _cancelPress = GxG::sound->load(std::string(SND_UI_BACK), soundLevel);
    _confirmHover = GxG::sound->load(std::string(SND_UI_HOVER), soundLevel);
    _confirmPress = GxG::sound->load(std::string(SND_UI_SELECT), soundLevel);
    cancelBtn = std::make_shared<GxButton>(1400, 160, std::string(), [this] { tweenOut(); });
    cancelBtn->loadGraphic(BTN_CANCEL, true, BTN_CANCEL_WIDTH, BTN_CANCEL_HEIGHT);
    cancelBtn->onOver.sound = _cancelHover;
    cancelBtn->onDown.sound = _cancelPress;
    confirmBtn = std::make_shared<GxButton>(980, 720, std::string(), [this] { confirmSettings(); });
    confirmBtn->loadGraphic(BTN_CLOSE, true, BTN_CLOSE_WIDTH, BTN_CLOSE_HEIGHT);
    confirmBtn->onOver.sound = _confirmHover;
    confirmBtn->onDown.sound = _confirmPress;
    confirmTxt = std::make_shared<GxText>(1025, 740, 0, std::string("Confirm"), 50, true);
    confirmTxt->set_font(GameAssets::FONT_NOBILE_REG);
    confirmTxt->set_color(0xffffffff);

    musicSlider = makeSlider("musicVolume", 800, 310);
    soundSlider = makeSlider("soundVolume", 800, 390);
    // A second hold on the same two sliders: activateSettings puts new ones into musicSlider and
    // soundSlider and still has to destroy these afterwards.
    _openingMusicSlider = musicSlider;
    _openingSoundSlider = soundSlider;
    musicText = label(635, 315, MUSIC_TXT);
    soundText = label(635, 395, SOUND_TXT);
    musicBackArrow = arrow(770, 315, false);
    musicForwardArrow = arrow(1180, 315, true);
    soundBackArrow = arrow(770, 395, false);
    soundForwardArrow = arrow(1180, 395, true);
    fullScreenText = label(625, 545, FULL_SCREEN_TXT);
    // Ends short of the value beside it, whatever the face.
    ScreenUtil::fitOnOneLine(*fullScreenText, 845 - 625 - LABEL_GAP);
    fullScreenChoice = label(845, 545, Reg::fullScreen ? FULL_SCREEN_YES : FULL_SCREEN_NO, 400);
    resText = label(625, 625, RESOLUTION_TXT);
    ScreenUtil::fitOnOneLine(*resText, 845 - 625 - LABEL_GAP);
    resBackArrow = arrow(845, 625, false);
    resForwardArrow = arrow(1150, 625, true);
    // Full screen shows dashes at x 855 and a window its size at x 900, the same pair
    // setResolutionSettings switches between.
    resChoice = label(Reg::fullScreen ? 855 : 900, 625,
                      Reg::fullScreen ? std::string("---")
                                      : EResolution::getResolutionText(Reg::resolution).value_or(std::string()));

    // Unseen and inactive until activateSettings, so the buttons do not react while they are still
    // sliding.
    for (const std::shared_ptr<GxSprite>& widget : std::initializer_list<std::shared_ptr<GxSprite>>{
             settingsBox, cancelBtn, confirmBtn, confirmTxt, musicText, soundText, musicBackArrow, musicForwardArrow,
             soundBackArrow, soundForwardArrow, fullScreenText, fullScreenChoice, resText, resBackArrow,
             resForwardArrow, resChoice})
    {
        widget->set_alpha(0);
        widget->set_active(false);
    }
    transitionSprite->set_alpha(0);
    for (const std::shared_ptr<GxSlider>& slider : {musicSlider, soundSlider})
    {
        slider->set_alpha(0.25);
        slider->set_active(false);
    }

    // Added back to front: the dimming sheet, then the panel, then what stands on it.
    for (const std::shared_ptr<GxBasic>& member : std::initializer_list<std::shared_ptr<GxBasic>>{
             transitionSprite, settingsBox, cancelBtn, confirmBtn, confirmTxt, musicSlider, soundSlider, musicText,
             soundText, musicBackArrow, musicForwardArrow, soundBackArrow, soundForwardArrow, fullScreenText,
             fullScreenChoice, resText, resBackArrow, resForwardArrow, resChoice})
        add(member);

    tweenIn();
    // Colours the arrows for the loaded size. It also writes that size into resChoice, even in
    // full screen, so setResolutionSettings has to follow to put the dashes back and hide the
    // arrows.
    checkResolutionIndex(Reg::resolution);
    setResolutionSettings();
}

// The slider is tied to this overlay by name, so field must be one of the two names
// getNumericProperty and setNumericProperty know. shared_from_this needs the overlay to be owned
// by a shared_ptr already, which rules out a call from the constructor.
std::shared_ptr<GxSlider> SettingsState::makeSlider(const char* field, double sliderX, double sliderY)
{
    const auto self = std::dynamic_pointer_cast<core::NumericProperties>(shared_from_this());
    auto slider =
        std::make_shared<GxSlider>(self, std::string(field), sliderX, sliderY, 0, 100, SLIDER_WIDTH, SLIDER_HEIGHT);
    slider->body->loadGraphic(SLIDER_BG);
    slider->handle->loadGraphic(SLIDER_DRAGGER);
    slider->handle->set_y(slider->handle->y - 8);
    slider->set_width(SLIDER_WIDTH);
    slider->hoverAlpha = 1;
    slider->setTexts(std::nullopt, false, std::nullopt, std::nullopt);
    // The opening's sliders never update, so their handles are put at the volumes here, not left at 0.
    slider->followValue();
    return slider;
}

// Volumes and size are read from the save afresh, so choices cancelled in an earlier overlay do
// not show again. The orig fields are taken last, after the clamp, so a damaged size that was
// corrected does not count as a change when confirmSettings compares.
void SettingsState::loadSettings()
{
    Reg::musicVolume = SaveFileUtil::getMusicVolume();
    Reg::soundVolume = SaveFileUtil::getSoundVolume();
    Reg::fullScreen = Util::isFullScreen();
    // A damaged save may hold any number; only the three sizes exist.
    Reg::resolution = EResolution::clamp(SaveFileUtil::getResoltion());
    origFullScreen = Reg::fullScreen;
    origResolution = Reg::resolution;
}

// Fades and slides are separate tweens of the same 0.5 seconds, so the one onComplete hung on
// musicSlider's slide stands for the whole opening.
void SettingsState::tweenIn()
{
    GxTweenOptions ease;
    ease.ease = &GxEase::quadOut;
    _tweens.tween(transitionSprite, {{"alpha", 0.6}}, 0.5, ease);

    std::vector<std::shared_ptr<GxSprite>> fading{settingsBox,    musicSlider,       soundSlider,    cancelBtn,
                                                  confirmBtn,     confirmTxt,        musicBackArrow, musicForwardArrow,
                                                  soundBackArrow, soundForwardArrow, musicText,      soundText,
                                                  fullScreenText, fullScreenChoice,  resText,        resChoice};
    // In full screen the size cannot be chosen, so its arrows slide with the rest but stay unseen.
    // They still have to reach their resting height, because setResolutionSettings shows them as
    // soon as a window is chosen.
    if (!Reg::fullScreen)
    {
        fading.push_back(resBackArrow);
        fading.push_back(resForwardArrow);
    }
    for (const auto& widget : fading)
        _tweens.tween(widget, {{"alpha", 1}}, 0.5, ease);

    for (const auto& widget : std::initializer_list<std::shared_ptr<GxSprite>>{
             settingsBox, cancelBtn, confirmBtn, confirmTxt, musicSlider, soundSlider, musicText, soundText,
             musicBackArrow, musicForwardArrow, soundBackArrow, soundForwardArrow, fullScreenText, fullScreenChoice,
             resText, resBackArrow, resForwardArrow, resChoice})
    {
        GxTweenOptions slide = ease;
        if (widget == musicSlider)
            slide.onComplete = GxTweenCallback::bind(this, &SettingsState::activateSettings);
        _tweens.tween(widget, {{"y", widget->y + TWEEN_OFFSET}}, 0.5, slide);
    }
}

void SettingsState::activateSettings(GxTween&)
{
    // A closing already under way keeps everything off; the opening's sliders go with the overlay.
    if (tweeningOut)
        return;
    // Removed before the two members are overwritten below, while they still name the opening's
    // sliders.
    remove(musicSlider);
    remove(soundSlider);
    for (const auto& widget : std::initializer_list<std::shared_ptr<GxSprite>>{
             settingsBox, cancelBtn, confirmBtn, confirmTxt, musicBackArrow, musicForwardArrow, soundBackArrow,
             soundForwardArrow, resBackArrow, resForwardArrow, musicText, soundText, fullScreenText, fullScreenChoice,
             resText})
        widget->set_active(true);
    // The heights at which the old sliders came to rest, 310 + 40 and 390 + 40. They have to
    // follow a change to create's values or to TWEEN_OFFSET.
    musicSlider = makeSlider("musicVolume", 800, 350);
    soundSlider = makeSlider("soundVolume", 800, 430);
    add(musicSlider);
    add(soundSlider);
    // The removed ones are no member any more, so nothing else would release them.
    _openingMusicSlider = GxDestroyUtil::destroy(_openingMusicSlider);
    _openingSoundSlider = GxDestroyUtil::destroy(_openingSoundSlider);
}

void SettingsState::update(double elapsed)
{
    VavaSubState::update(elapsed);
    // Once the closing has started nothing below may run: it writes alpha values that the closing
    // tweens are taking to 0.
    if (tweeningOut)
        return;

    // The track being heard: the title's, or in a game layer 02 while a story screen is up
    // (StoryState fades to it and sets inStoryState) and layer 01 otherwise.
    GxSound* music = type == ESettingsType::Title ? Reg::musicTitle.get()
                     : Reg::inStoryState          ? Reg::musicGameLayer02.get()
                                                  : Reg::musicGameLayer01.get();
    // Opened from the pause, the game stays paused: its music is heard at the setting times the pause factor,
    // which the resume divides out again.
    const double factor = type == ESettingsType::Game && Reg::paused ? PausedState::PAUSED_VOLUME : 1.0;
    if (music != nullptr)
        music->set_volume(Util::getMusicVolume() * factor);

    // The rest of this step still runs after ESC; the check at the top stops input from the next
    // step on.
    if (GxG::keys->justPressed->get_ESCAPE())
    {
        ScreenUtil::playEffect(SND_UI_BACK);
        tweenOut();
    }

    // The volume arrows act as long as the button is held, the choices further down only in the
    // step it is released.
    const bool held = GxG::mouse->get_pressed();
    const bool click = ScreenUtil::clicked();
    struct VolumeArrow
    {
        GxSprite* sprite;
        bool* hover;
        std::int32_t* field;
        int step;
    };
    // Each entry ties an arrow to its hover flag, the volume it changes and the direction, so one
    // loop serves the four. The bare pointers are taken afresh in each step and not kept beyond
    // it.
    const std::array<VolumeArrow, 4> volumeArrows{{{musicBackArrow.get(), &musBackHover, &musicVolume, -1},
                                                   {musicForwardArrow.get(), &musFwdHover, &musicVolume, 1},
                                                   {soundBackArrow.get(), &sndBackHover, &soundVolume, -1},
                                                   {soundForwardArrow.get(), &sndFwdHover, &soundVolume, 1}}};
    for (const VolumeArrow& a : volumeArrows)
    {
        if (ScreenUtil::pointerOver(*a.sprite))
        {
            // The flag makes the hover sound play once on entry, not at each step the pointer
            // rests there.
            if (!*a.hover)
            {
                *a.hover = true;
                ScreenUtil::playEffect(SND_UI_HOVER);
            }
            a.sprite->set_alpha(0.75);
            if (held)
            {
                // One percent per update step while held. The test before the change keeps the
                // value within 0 to 100: at 99 one step gives 100 and the next does nothing.
                if (a.step < 0 && *a.field > 0)
                    --*a.field;
                else if (a.step > 0 && *a.field < 100)
                    ++*a.field;
            }
        }
        else
        {
            *a.hover = false;
            a.sprite->set_alpha(1);
        }
    }

    if (ScreenUtil::pointerOver(*fullScreenChoice))
    {
        if (!fullScreenHover)
        {
            fullScreenHover = true;
            ScreenUtil::playEffect(SND_UI_HOVER);
        }
        fullScreenChoice->set_color(CHOICE_HOVER_COLOR);
        if (click)
        {
            // Played at the fixed volume 1, not at the sound setting.
            ScreenUtil::playEffect(SND_UI_SELECT, 1);
            clickFullScreen();
        }
    }
    else
    {
        fullScreenHover = false;
        fullScreenChoice->set_color(TEXT_COLOR);
    }

    // Skipped in full screen, where setResolutionSettings has hidden both arrows: the loop would
    // set their alpha back to 1 and let a click change the size behind the dashes.
    if (!Reg::fullScreen)
    {
        const std::array<std::tuple<GxSprite*, bool*, EResolutionChoice>, 2> resArrows{
            {{resBackArrow.get(), &resBackHover, EResolutionChoice::Previous},
             {resForwardArrow.get(), &resForwardHover, EResolutionChoice::Next}}};
        for (const auto& [sprite, hover, choice] : resArrows)
        {
            if (ScreenUtil::pointerOver(*sprite))
            {
                // A grey arrow gives no hover response, but a click on it still reaches
                // changeResolution, where the clamp turns it into no step and no sound.
                if (!*hover && !isGrey(*sprite))
                {
                    *hover = true;
                    ScreenUtil::playEffect(SND_UI_HOVER);
                    sprite->set_alpha(0.75);
                }
                if (click)
                    changeResolution(choice);
            }
            else
            {
                *hover = false;
                sprite->set_alpha(1);
            }
        }
    }

    // Slider drags and arrow steps both end in the two fields; from here Reg has them, and
    // playEffect takes its level from there. The button sounds were loaded at the level of that
    // moment, so they are set one by one.
    Reg::musicVolume = musicVolume;
    Reg::soundVolume = soundVolume;
    const double soundLevel = Reg::soundVolume / 100.0;
    for (GxSound* sound : {_cancelHover.get(), _cancelPress.get(), _confirmHover.get(), _confirmPress.get()})
        if (sound != nullptr)
            sound->set_volume(soundLevel);
}

// Only the wish changes here; the display is left alone until confirmSettings compares
// Reg::fullScreen with origFullScreen. Two clicks bring back the starting value, and Confirm then
// has no mode to switch.
void SettingsState::clickFullScreen()
{
    Reg::fullScreen = !Reg::fullScreen;
    setResolutionSettings();
}

// Reg::resolution is used as an index here, yet checkResolutionIndex fills it from the Resolutions
// table, so stepping relies on each entry being equal to its own position.
void SettingsState::changeResolution(EResolutionChoice choice)
{
    checkResolutionIndex(Reg::resolution + (choice == EResolutionChoice::Next ? 1 : -1), true);
}

// An index outside the list is clamped, and each end greys its arrow. With three sizes and the
// sound asked for, going from 1 to 2 plays it and greys the forward arrow; from 2 to 3 is silent
// and stays at 2; from 0 to -1 is silent and stays at 0.
std::int32_t SettingsState::checkResolutionIndex(std::int32_t index, std::optional<bool> playSound)
{
    const auto n = static_cast<std::int32_t>(EResolution::Resolutions.size());
    bool sound = playSound.value_or(false);
    if (index > 0)
        resBackArrow->set_color(WHITE);
    else
    {
        sound = sound && index == 0;
        resBackArrow->set_color(GREY);
        // The pointer that clicked is still on the arrow, so its hover look is taken back here;
        // update does not dim a grey arrow again.
        resBackArrow->set_alpha(1);
        index = 0;
    }
    if (index < n - 1)
        resForwardArrow->set_color(WHITE);
    else
    {
        if (index == n)
            sound = false;
        // Past the end by more than one step (a damaged value) is no step either.
        if (index > n)
            sound = false;
        resForwardArrow->set_color(GREY);
        resForwardArrow->set_alpha(1);
        index = n - 1;
    }
    if (sound)
        ScreenUtil::playEffect(SND_UI_SELECT);
    Reg::resolution = EResolution::Resolutions[static_cast<std::size_t>(index)];
    resChoice->set_text(EResolution::getResolutionText(Reg::resolution).value_or(std::string()));
    return index;
}

// Brings the choice and the size row in line with Reg::fullScreen. Reg::resolution is kept while
// the dashes stand in for it, so going back to a window shows the size chosen before.
void SettingsState::setResolutionSettings()
{
    if (Reg::fullScreen)
    {
        fullScreenChoice->set_text(FULL_SCREEN_YES);
        resText->set_color(DISABLED_TEXT_COLOR);
        resChoice->set_color(DISABLED_TEXT_COLOR);
        resChoice->set_x(855);
        resChoice->set_text("---");
        resBackArrow->set_alpha(0);
        resForwardArrow->set_alpha(0);
    }
    else
    {
        fullScreenChoice->set_text(FULL_SCREEN_NO);
        resText->set_color(TEXT_COLOR);
        resChoice->set_color(TEXT_COLOR);
        resChoice->set_x(900);
        resChoice->set_text(EResolution::getResolutionText(Reg::resolution).value_or(std::string()));
        resBackArrow->set_alpha(1);
        resForwardArrow->set_alpha(1);
    }
}

// The mode is switched before the size, since resizeGame returns at once in full screen. Saving
// comes after both because resizeGame can itself turn to full screen when the size does not fit,
// and Reg::fullScreen then differs from what was clicked.
void SettingsState::confirmSettings()
{
    if (tweeningOut)
        return;
    if (Reg::fullScreen != origFullScreen)
        toggleFullscreen();
    if (Reg::resolution != origResolution)
        resizeGame(Reg::resolution);
    SaveFileUtil::setMusicVolume(musicVolume);
    SaveFileUtil::setSoundVolume(soundVolume);
    SaveFileUtil::setFullScreen(Reg::fullScreen);
    SaveFileUtil::setResolution(Reg::resolution);
    tweenOut();
}

// Goes by the display's own state, not by Reg::fullScreen, which the callers have already changed.
// Leaving full screen also resizes, and resizeGame may call back here if the size does not fit;
// that second call finds a window, goes to full screen and does not resize, so it ends there.
void SettingsState::toggleFullscreen()
{
    const Util::Display& display = Util::currentDisplay();
    if (display.displayState() != kit::StageDisplayState::FULL_SCREEN_INTERACTIVE)
        display.setDisplayState(kit::StageDisplayState::FULL_SCREEN_INTERACTIVE);
    else
    {
        display.setDisplayState(kit::StageDisplayState::NORMAL);
        resizeGame(Reg::resolution);
    }
    GxG::cameras->reset();
    Util::centerGame(Reg::resolution);
}

void SettingsState::resizeGame(std::int32_t resolution)
{
    if (Reg::fullScreen)
        return;
    const auto dims = EResolution::dimsByResolution(resolution).value_or(std::array<std::int32_t, 2>{0, 0});
    const Util::Display& display = Util::currentDisplay();
    // The size has to fit both ways, and an exact fit counts: 1920 by 1080 becomes full screen on
    // a 1600 by 900 display but stays a window on one of 1920 by 1080.
    if (dims[0] > display.screenWidth() || dims[1] > display.screenHeight())
    {
        Reg::fullScreen = !Reg::fullScreen;
        toggleFullscreen();
    }
    else
        display.resizeWindow(dims[0], dims[1]);
    GxG::cameras->reset();
    Reg::resolution = resolution;
}

void SettingsState::tweenOut()
{
    if (tweeningOut)
        return;
    tweeningOut = true;
    for (const auto& widget : std::initializer_list<std::shared_ptr<GxSprite>>{
             settingsBox, cancelBtn, confirmBtn, confirmTxt, musicBackArrow, musicForwardArrow, soundBackArrow,
             soundForwardArrow, resBackArrow, resForwardArrow, musicText, soundText, fullScreenText, fullScreenChoice,
             resText})
        widget->set_active(false);

    GxTweenOptions ease;
    ease.ease = &GxEase::quadOut;
    GxTweenOptions last = ease;
    // The closing tweens all last 0.5 seconds, so the end of the dimming sheet's fade stands for
    // the rest.
    last.onComplete = GxTweenCallback::bind(this, &SettingsState::closeSettings);
    _tweens.tween(transitionSprite, {{"alpha", 0}}, 0.5, last);
    const std::array<std::pair<std::shared_ptr<GxSprite>, double>, 18> widgets{{
        {settingsBox, 10},
        {cancelBtn, 160},
        {confirmBtn, 720},
        {confirmTxt, 740},
        {musicSlider, 310},
        {soundSlider, 390},
        {musicText, 315},
        {soundText, 395},
        {musicBackArrow, 315},
        {musicForwardArrow, 315},
        {soundBackArrow, 395},
        {soundForwardArrow, 395},
        {fullScreenText, 545},
        {fullScreenChoice, 545},
        {resText, 625},
        {resBackArrow, 625},
        {resForwardArrow, 625},
        {resChoice, 625},
    }};
    // The targets are absolute, create's starting heights, so a closing begun halfway through the
    // opening still aims for the same places.
    for (const auto& [widget, startY] : widgets)
        _tweens.tween(widget, {{"alpha", 0}, {"y", startY}}, 0.5, ease);
}

void SettingsState::closeSettings(GxTween&)
{
    close();
}

void SettingsState::destroy()
{
    if (_destroyed)
        return;
    // Set before the sliders are torn down, so isPropertyTargetDestroyed already answers true to
    // them.
    _destroyed = true;
    // The tweens work on the widgets and call back into this overlay, so they stop before the
    // widgets go.
    _tweens.cancelAll();
    for (std::shared_ptr<GxSprite>* widget : {&transitionSprite, &settingsBox, &musicBackArrow, &musicForwardArrow,
                                              &soundBackArrow, &soundForwardArrow, &resBackArrow, &resForwardArrow})
        *widget = GxDestroyUtil::destroy(*widget);
    for (std::shared_ptr<GxText>* text :
         {&confirmTxt, &musicText, &soundText, &fullScreenText, &fullScreenChoice, &resText, &resChoice})
        *text = GxDestroyUtil::destroy(*text);
    cancelBtn = GxDestroyUtil::destroy(cancelBtn);
    confirmBtn = GxDestroyUtil::destroy(confirmBtn);
    musicSlider = GxDestroyUtil::destroy(musicSlider);
    soundSlider = GxDestroyUtil::destroy(soundSlider);
    _openingMusicSlider = GxDestroyUtil::destroy(_openingMusicSlider);
    _openingSoundSlider = GxDestroyUtil::destroy(_openingSoundSlider);
    _cancelHover = _cancelPress = _confirmHover = _confirmPress = nullptr;
    VavaSubState::destroy();
}

std::optional<double> SettingsState::getNumericProperty(std::string_view name)
{
    if (name == "musicVolume")
        return musicVolume;
    if (name == "soundVolume")
        return soundVolume;
    return std::nullopt;
}

// A slider value of 49.9 is stored as 49, and update carries it to Reg. A name other than the two
// changes nothing and gives false, as getNumericProperty gives nullopt.
bool SettingsState::setNumericProperty(std::string_view name, double value)
{
    // The field keeps the whole part of what the slider writes.
    const auto whole = static_cast<std::int32_t>(std::trunc(value));
    if (name == "musicVolume")
        musicVolume = whole;
    else if (name == "soundVolume")
        soundVolume = whole;
    else
        return false;
    return true;
}

const core::ClassInfo& SettingsState::CLASS_INFO()
{
    // Built on the first call, which also fetches the parent's info, so the order in which classes
    // are asked for does not matter.
    static const core::ClassInfo info("vava.states.SettingsState", &VavaSubState::CLASS_INFO(), nullptr);
    return info;
}
} // namespace vava
