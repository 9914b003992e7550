/*
 * Plays a timed logo animation and then hands over to the next state. On create it saves and
 * overrides some global settings, starts five one-shot timers and puts a sprite and a caption on
 * the stage. Each timer runs timerCallback, which draws the piece that _curPart points at and
 * advances it; the fifth starts a three second fade. The end of that fade runs onComplete, which
 * puts the settings back, clears the stage and requests the switch.
 */
#include "gx/system/GxSplash.h"

#include "gx/GxG.h"
#include "gx/GxGame.h"
#include "gx/input/keyboard/GxKeyboard.h"
#include "gx/system/GxAssets.h"
#include "gx/system/GxSound.h"
#include "gx/system/GxVersion.h"
#include "gx/system/frontEnds/CameraFrontEnd.h"
#include "gx/system/frontEnds/SoundFrontEnd.h"
#include "gx/tweens/GxEase.h"
#include "gx/tweens/GxTween.h"
#include "gx/util/GxTimer.h"

#include "kit/Assets.h"
#include "kit/Lib.h"
#include "kit/Sprite.h"
#include "kit/Stage.h"
#include "kit/TextField.h"
#include "kit/TextFormat.h"

GxSplash::GxSplash(std::int32_t stateMaxSize) : GxState(stateMaxSize) {}

void GxSplash::create()
{
    _cachedBgColor = GxG::cameras->get_bgColor();
    GxG::cameras->set_bgColor(0xFF000000);
    _cachedTimestep = GxG::fixedTimestep;
    GxG::fixedTimestep = false;
    _cachedAutoPause = GxG::autoPause;
    GxG::autoPause = false;
    if (GxG::keys)
        GxG::keys->enabled = false;

    // The three lists run in parallel and are indexed by _curPart, so they must keep the same
    // length and order. The third timer, at 0.334 seconds, draws red and tints the caption
    // 0xF5274E.
    _times = {0.041, 0.184, 0.334, 0.495, 0.636};
    _colors = {0x00B922, 0xFFC132, 0xF5274E, 0x3641FF, 0x04CDFB};
    _functions = {[this] { drawGreen(); }, [this] { drawYellow(); }, [this] { drawRed(); }, [this] { drawBlue(); },
                  [this] { drawLightBlue(); }};
    // Started in time order in one step, so pieces that complete together still appear in order.
    for (const double time : _times)
        std::make_shared<GxTimer>()->start(time, [this](GxTimer& timer) { timerCallback(timer); }, 1);

    // Without a stage the size counts as 0 by 0 and nothing is shown, but the sprite and the
    // caption are still built because the timers draw into them.
    kit::Stage* stage = kit::Lib::stage();
    const std::int32_t stageWidth = stage != nullptr ? stage->get_stageWidth() : 0;
    const std::int32_t stageHeight = stage != nullptr ? stage->get_stageHeight() : 0;

    _sprite = std::make_shared<kit::Sprite>();
    _gfx = &_sprite->get_graphics();
    _text = std::make_shared<kit::TextField>();
    _text->set_selectable(false);
    _text->set_embedFonts(true);
    kit::TextFormat format(std::string(GxAssets::FONT_DEFAULT), 16, 0xFFFFFF);
    format.align = "center";
    _text->set_defaultTextFormat(format);
    _text->set_text(GxVersion::ENGINE_NAME);
    if (stage != nullptr)
    {
        stage->addChild(_sprite);
        stage->addChild(_text);
    }
    // Called by hand because the layout needs both display objects, and onResize skips it until
    // they exist.
    onResize(stageWidth, stageHeight);
    // The jingle the logo is drawn in time with.
    if (GxG::sound)
        if (const std::shared_ptr<kit::Sound> jingle = kit::Assets::getSound("gx/sounds/gx" + std::string(".ogg")))
            if (const std::shared_ptr<GxSound> played = GxG::sound->load(jingle))
                played->play();
}

void GxSplash::timerCallback(GxTimer&)
{
    // Also stops a call that comes after destroy, which empties _functions; _text and _gfx are
    // null by then.
    if (_curPart >= static_cast<std::int32_t>(_functions.size()))
        return;
    const auto part = static_cast<std::size_t>(_curPart);
    _functions[part]();
    _text->set_textColor(_colors[part]);
    _text->set_text(GxVersion::ENGINE_NAME);
    ++_curPart;
    // Must equal the number of pieces, since the fade begins only after the last one is drawn.
    if (_curPart != 5)
        return;
    GxTweenOptions spriteOptions;
    spriteOptions.ease = &GxEase::quadOut;
    // Only the sprite's tween reports its end, so onComplete runs once although two fades of equal
    // length are started.
    spriteOptions.onComplete = [this](GxTween& tween) { onComplete(tween); };
    GxTween::tween(_sprite, {{"alpha", 0}}, 3.0, std::move(spriteOptions));
    GxTweenOptions textOptions;
    textOptions.ease = &GxEase::quadOut;
    GxTween::tween(_text, {{"alpha", 0}}, 3.0, std::move(textOptions));
}

void GxSplash::onComplete(GxTween&)
{
    GxG::cameras->set_bgColor(_cachedBgColor);
    GxG::fixedTimestep = _cachedTimestep;
    GxG::autoPause = _cachedAutoPause;
    if (GxG::keys)
        GxG::keys->enabled = true;
    removeDisplayObjects();
    if (nextState != nullptr)
        GxG::switchState(nextState->createAs<GxState>());
    if (GxG::game != nullptr)
        GxG::game->_gameJustStarted = true;
}

void GxSplash::onResize(std::int32_t width, std::int32_t height)
{
    GxState::onResize(width, height);
    if (!_sprite || !_text)
        return;
    // Sizes arrive in window pixels while the objects are scaled by the game's factor. With a
    // width of 1280 and a scale of 2 the caption is 640 wide before scaling and so spans the
    // window. At a height of 720 and a scale of 1 the logo sits at y 340 and the caption at 420.
    const double sx = GxG::game != nullptr ? GxG::game->get_scaleX() : 1.0;
    const double sy = GxG::game != nullptr ? GxG::game->get_scaleY() : 1.0;
    _sprite->set_x(width * 0.5);
    _sprite->set_y(height * 0.5 - 20 * sy);
    _text->set_width(width / sx);
    _text->set_x(0);
    _text->set_y(_sprite->get_y() + 80 * sy);
    _text->set_scaleX(sx);
    _sprite->set_scaleX(sx);
    _text->set_scaleY(sy);
    _sprite->set_scaleY(sy);
}

void GxSplash::destroy()
{
    // Taken off the stage here too, so a switch before the fade ends leaves nothing behind on screen.
    removeDisplayObjects();
    _sprite = nullptr;
    _gfx = nullptr;
    _text = nullptr;
    _times.clear();
    _colors.clear();
    _functions.clear();
    GxState::destroy();
}

void GxSplash::removeDisplayObjects()
{
    // The list holds its own shared pointers, so an object outlives its removal from the parent.
    // The parent check lets this run both from onComplete and again from destroy.
    for (const std::shared_ptr<kit::DisplayObject>& object :
         {std::static_pointer_cast<kit::DisplayObject>(_sprite), std::static_pointer_cast<kit::DisplayObject>(_text)})
        if (object && object->get_parent() != nullptr)
            object->get_parent()->removeChild(object);
}

void GxSplash::drawGreen()
{
    // The offset of -50 on both axes puts the logo's centre on the sprite's origin, which onResize
    // places; the other pieces must use the same one.
    GxAssets::drawLogoPiece(*_gfx, 0, -50, -50);
}

void GxSplash::drawYellow()
{
    GxAssets::drawLogoPiece(*_gfx, 1, -50, -50);
}

void GxSplash::drawRed()
{
    GxAssets::drawLogoPiece(*_gfx, 2, -50, -50);
}

void GxSplash::drawBlue()
{
    GxAssets::drawLogoPiece(*_gfx, 3, -50, -50);
}

void GxSplash::drawLightBlue()
{
    GxAssets::drawLogoPiece(*_gfx, 4, -50, -50);
}

const core::ClassInfo& GxSplash::CLASS_INFO()
{
    static const core::ClassInfo info = core::makeClassInfo<GxSplash>("gx.system.GxSplash", &GxState::CLASS_INFO());
    return info;
}
