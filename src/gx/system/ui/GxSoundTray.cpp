/*
 * Builds the volume box and runs its showing: show restarts the timer, puts the box at the top
 * edge and lights the bars, and update lets the timer run out, slides the box up and saves once it
 * has left the view. Calling show during the slide starts the whole course again.
 */
#include "gx/system/ui/GxSoundTray.h"

#include "gx/GxG.h"
#include "gx/GxGame.h"
#include "gx/system/GxAssets.h"
#include "gx/system/frontEnds/SoundFrontEnd.h"
#include "gx/util/GxSave.h"

#include "kit/Bitmap.h"
#include "kit/BitmapData.h"
#include "kit/Lib.h"
#include "kit/Sound.h"
#include "kit/Stage.h"
#include "kit/TextField.h"
#include "kit/TextFormat.h"

#include "core/Number.h"

GxSoundTray::GxSoundTray()
{
    set_visible(false);
    set_scaleX(_defaultScale);
    set_scaleY(_defaultScale);

    auto background = std::make_shared<kit::Bitmap>(std::make_shared<kit::BitmapData>(_width, 30, true, 0x7F000000));
    screenCenter();
    addChild(background);

    auto text = std::make_shared<kit::TextField>();
    text->set_width(background->get_width());
    text->set_height(background->get_height());
    text->set_multiline(true);
    text->set_wordWrap(true);
    text->set_selectable(false);
    kit::TextFormat format(GxAssets::FONT_DEFAULT, 10, 0xFFFFFF);
    format.align = "center";
    text->set_defaultTextFormat(format);
    addChild(text);
    text->set_text("VOLUME");
    text->set_y(16);

    for (int i = 0; i < 10; ++i)
    {
        // Bar i is i + 1 high and starts at 14 - i, so all of them end at y 15: the first spans 14
        // to 15, the last 5 to 15.
        auto bar = std::make_shared<kit::Bitmap>(std::make_shared<kit::BitmapData>(4, i + 1, false, 0xFFFFFFFF));
        bar->set_x(10 + 6 * i);
        bar->set_y(14 - i);
        addChild(bar);
        _bars.push_back(bar);
    }

    set_y(-get_height());
    set_visible(false);
}

void GxSoundTray::show(bool silent)
{
    if (!silent && GxG::sound)
    {
        // Played auto-destroying: a beep that keeps its sound would take another list slot at every key.
        if (auto beep = GxAssets::getSound("gx/sounds/beep"))
            GxG::sound->play(beep);
    }
    _timer = 1;
    set_y(0);
    set_visible(true);
    active = true;

    int lit = 0;
    // Rounds to the nearest tenth: a volume of 0.72 gives floor(7.7), so 7 lit bars. Muted leaves
    // lit at 0.
    if (GxG::sound && !GxG::sound->muted)
        lit = core::floorInt(GxG::sound->get_volume() * 10 + 0.5);
    for (std::size_t i = 0; i < _bars.size(); ++i)
        _bars[i]->set_alpha(static_cast<int>(i) < lit ? 1.0 : 0.5);
}

void GxSoundTray::update(double ms)
{
    if (_timer > 0)
    {
        _timer -= ms / 1000;
        return;
    }
    if (get_y() <= -get_height())
        return;
    // Two game heights per second: with a height of 480 and 16 ms the box rises 15.36 pixels.
    set_y(get_y() - GxG::height * 2 * ms / 1000);
    if (get_y() > -get_height())
        return;
    set_visible(false);
    active = false;
    if (GxG::save && GxG::save->isBound() && GxG::save->data.isObject() && GxG::sound)
    {
        GxG::save->data.set("mute", GxG::sound->muted);
        GxG::save->data.set("volume", GxG::sound->get_volume());
        GxG::save->flush();
    }
}

void GxSoundTray::screenCenter()
{
    set_scaleX(_defaultScale);
    set_scaleY(_defaultScale);
    const kit::Stage* stage = kit::Lib::stage();
    const double stageWidth = stage ? stage->get_stageWidth() : 0;
    const double gameX = GxG::game ? GxG::game->get_x() : 0;
    // With a stage of 800, a box of 80 * 2 = 160 and the game at x 50, this gives 320 - 50 = 270.
    set_x((stageWidth - _width * _defaultScale) * 0.5 - gameX);
}
