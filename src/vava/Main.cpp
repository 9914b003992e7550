#include "vava/Main.h"

#include "vava/entities/Newspaper.h"
#include "vava/entities/Region.h"
#include "vava/states/GameState.h"
#include "vava/states/IntroState.h"
#include "vava/states/TitleState.h"
#include "vava/util/EndingsUtil.h"
#include "vava/util/FortuneTeller.h"

#include "gx/GxGame.h"
#include "gx/system/GxAssets.h"

#include "kit/Assets.h"
#include "kit/DefaultAssetLibrary.h"
#include "kit/Event.h"
#include "kit/Lib.h"
#include "kit/Stage.h"
#include "kit/TextField.h"
#include "kit/TextFormat.h"

#include "core/Error.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <memory>

namespace vava
{
namespace
{
using Listener = kit::EventDispatcher::Listener;

const std::string* const STORIES[] = {
    &GameState::jsonBadSide,           &GameState::jsonBarn,         &GameState::jsonCityHall,
    &GameState::jsonCulinaryInstitute, &GameState::jsonGroceryStore, &GameState::jsonLake,
    &GameState::jsonNeighborhood,      &GameState::jsonWitchsHut,    &GameState::jsonMarrowick,
};
} // namespace

void Main::checkStoryFiles()
{
    // Each file is read here as the screen that needs it reads it, so a fault shows before play starts
    // rather than at the map, after a day or at the end of a whole game.
    const std::string vavaFile = "vava.json";
    for (const std::string* story : STORIES)
    {
        (void)Region::readStory(*story);
        (void)Region::readStory(story->substr(0, story->size() - vavaFile.size()) + "pigs.json");
    }
    (void)FortuneTeller::readFortunes(FortuneTeller::FORTUNES_PIGS);
    (void)FortuneTeller::readFortunes(FortuneTeller::FORTUNES_VAVA);
    (void)IntroState::INTRO_TXT_01();
    (void)Newspaper::articleText("01");
    (void)EndingsUtil::readEndings();
}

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

void Main::checkManifest()
{
    const auto catalogue = std::dynamic_pointer_cast<kit::DefaultAssetLibrary>(kit::Assets::getLibrary("default"));
    if (catalogue && catalogue->manifestFault())
        throw core::Error(*catalogue->manifestFault());
}

void Main::setupGame()
{
    // The manifest first: without it every story file reads as missing, which would name the wrong file.
    try
    {
        checkManifest();
    }
    catch (const core::Error& e)
    {
        showStartFault("the asset manifest is faulty", e.what());
        return;
    }
    try
    {
        checkStoryFiles();
    }
    catch (const core::Error& e)
    {
        showStartFault("a story file is faulty", e.what());
        return;
    }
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

void Main::showStartFault(const std::string& what, const std::string& message)
{
    std::cerr << "Error: " << message << '\n';
    // The window stays open and says why, in the engine's own font, which needs no file.
    faultText = std::make_shared<kit::TextField>();
    faultText->set_defaultTextFormat(kit::TextFormat(GxAssets::FONT_DEBUGGER, 28, 0xffffff));
    faultText->set_multiline(true);
    faultText->set_wordWrap(true);
    faultText->set_width(1800);
    faultText->set_height(900);
    faultText->set_x(60);
    faultText->set_y(60);
    faultText->set_text("The Marrowick cannot start: " + what + ".\n\n" + message);
    addChild(faultText);
    // The game never ran: closing the window (or a SIGTERM) ends the process as a failure, not a good run.
    if (kit::Stage* stage = kit::Lib::stage())
        stage->setQuitExitCode(1);
}
} // namespace vava
