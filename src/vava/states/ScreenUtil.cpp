/*
 * Small stateless helpers for the screens: pointer and click tests, sound effects, text fitting
 * and plain rectangles. The effect helpers report to effectObserver, if one is set, before they
 * play.
 */
#include "vava/states/ScreenUtil.h"

#include "vava/Reg.h"

#include "gx/GxG.h"
#include "gx/GxSprite.h"
#include "gx/input/keyboard/GxKeyboard.h"
#include "gx/input/mouse/GxMouse.h"
#include "gx/math/GxPoint.h"
#include "gx/system/GxSound.h"
#include "gx/system/frontEnds/SoundFrontEnd.h"
#include "gx/text/GxText.h"

#include "kit/TextField.h"

namespace vava
{
bool ScreenUtil::pointerOver(GxObject& object)
{
    // The point is borrowed from a pool and must go back with put, after which it may not be used.
    GxPoint* point = GxPoint::get(GxG::mouse->x, GxG::mouse->y);
    const bool over = object.overlapsPoint(point);
    point->put();
    return over;
}

std::shared_ptr<GxSound> ScreenUtil::playEffect(const std::string& path)
{
    // The setting is a percentage: 70 plays at 0.7.
    return playEffect(path, Reg::soundVolume / 100.0);
}

std::shared_ptr<GxSound> ScreenUtil::playEffect(const std::string& path, double volume)
{
    if (effectObserver)
        effectObserver(path, volume);
    return GxG::sound->play(path, volume);
}

void ScreenUtil::playLoaded(const std::shared_ptr<GxSound>& sound, const std::string& path, double volume)
{
    if (!sound)
        return;
    // The volume is applied even to a sound already playing, which is then neither restarted nor
    // reported.
    sound->set_volume(volume);
    if (sound->get_playing())
        return;
    if (effectObserver)
        effectObserver(path, volume);
    sound->play();
}

void ScreenUtil::fitOnOneLine(GxText& text, double maxWidth, std::int32_t minSize)
{
    // Shrinks in steps of 2 and checks the next size first, so it never passes below minSize: with
    // a minimum of 20, size 21 stays 21. Text that is still too wide at that point is left so.
    while (text.get_size() - 2 >= minSize &&
           (text.textField->get_numLines() > 1 || text.textField->get_textWidth() > maxWidth))
        text.set_size(text.get_size() - 2);
}

bool ScreenUtil::clicked()
{
    // A click is the release of the button, not the press.
    return GxG::mouse->get_justReleased();
}

bool ScreenUtil::clickedOrConfirmed()
{
    return clicked() || GxG::keys->justPressed->get_ENTER() || GxG::keys->justPressed->get_SPACE();
}

std::shared_ptr<GxSprite> ScreenUtil::solid(double x, double y, int width, int height, std::uint32_t argb)
{
    auto sprite = std::make_shared<GxSprite>(x, y);
    sprite->makeGraphic(width, height, argb);
    return sprite;
}
} // namespace vava
