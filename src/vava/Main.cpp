#include "vava/Main.h"

#include "vava/states/TitleState.h"

#include "gx/GxGame.h"

#include "kit/Event.h"
#include "kit/Lib.h"
#include "kit/Stage.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace vava
{
namespace
{
using Listener = kit::EventDispatcher::Listener;
} // namespace

void Main::main()
{
    kit::Lib::current()->addChild(std::make_shared<Main>());
}

Main::Main() : initialState(&TitleState::CLASS_INFO())
{
    if (get_stage() != nullptr)
    {
        kit::Event event(kit::Event::ADDED_TO_STAGE);
        init(event);
    }
    else
    {
        addEventListener(kit::Event::ADDED_TO_STAGE, Listener::bind(this, &Main::init));
    }
}

void Main::init(kit::Event&)
{
    if (hasEventListener(kit::Event::ADDED_TO_STAGE))
        removeEventListener(kit::Event::ADDED_TO_STAGE, Listener::bind(this, &Main::init));
    setupGame();
}

void Main::setupGame()
{
    const kit::Stage* stage = kit::Lib::stage();
    const double stageWidth = stage != nullptr ? stage->get_stageWidth() : 0;
    const double stageHeight = stage != nullptr ? stage->get_stageHeight() : 0;
    if (zoom == -1)
    {
        const double ratioX = stageWidth / gameWidth;
        const double ratioY = stageHeight / gameHeight;
        zoom = std::isnan(ratioX) || std::isnan(ratioY) ? std::nan("") : std::min(ratioX, ratioY);
        gameWidth = static_cast<std::int32_t>(std::ceil(stageWidth / zoom));
        gameHeight = static_cast<std::int32_t>(std::ceil(stageHeight / zoom));
    }
    addChild(std::make_shared<GxGame>(gameWidth, gameHeight, initialState, zoom, framerate, framerate, skipSplash,
                                      startFullscreen));
}
} // namespace vava
