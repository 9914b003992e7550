#include "app/ApplicationMain.h"

#include "vava/Main.h"
#include "vava/Reg.h"

#include "gx/GxG.h"

#include "kit/Assets.h"
#include "kit/LoaderInfo.h"
#include "kit/Sprite.h"
#include "kit/Stage.h"

int ApplicationMain::main()
{
    // What the engine needs before anything else runs, in its fixed order.
    GxG::initStatics();
    kit::Lib::setPackage("The Marrowick makers", "Marrowick", "org.marrowick.game", "1.0.5");
    kit::Lib::setShutdown(&ApplicationMain::shutdown);
    return kit::Lib::create(&ApplicationMain::start, 1920, 1080, 60.0, 0x000000, WINDOW_FLAGS, "The Marrowick");
}

void ApplicationMain::start()
{
    kit::Stage* stage = kit::Lib::stage();
    stage->set_align(kit::StageAlign::TOP_LEFT);
    stage->set_scaleMode(kit::StageScaleMode::NO_SCALE);
    kit::Lib::current()->set_loaderInfo(kit::LoaderInfo::create(nullptr));
    kit::Assets::initialize();
    vava::Main::main();
}

void ApplicationMain::shutdown()
{
    // The game object and its states first, while the engine's front ends they reach still exist.
    if (const auto& root = kit::Lib::current())
        root->removeChildren();
    vava::Reg::release();
    GxG::releaseStatics();
}
