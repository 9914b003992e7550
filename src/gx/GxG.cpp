/*
 * Keeps the engine-wide state of the one running game in statics and offers the calls that act on
 * it. initStatics builds the front ends and default values, and init then ties them to a game, so
 * init must come second: it uses inputs, save and scaleMode without testing them. State switches
 * and game resets are only noted on the game object, while scale mode, frame rates and
 * post-process passes take effect through it at once. releaseStatics lets go of everything at the
 * end.
 */
#include "gx/GxG.h"

#include "gx/GxCamera.h"
#include "gx/GxGame.h"
#include "gx/GxObject.h"
#include "gx/GxSprite.h"
#include "gx/GxState.h"
#include "gx/effects/postprocess/PostProcess.h"
#include "gx/input/gamepad/GxGamepadManager.h"
#include "gx/input/keyboard/GxKeyboard.h"
#include "gx/input/mouse/GxMouse.h"
#include "gx/input/touch/GxTouchManager.h"
#include "gx/math/GxRandom.h"
#include "gx/math/GxRect.h"
#include "gx/system/GxQuadTree.h"
#include "gx/system/GxVersion.h"
#include "gx/system/debug/completion/CompletionListEntry.h"
#include "gx/system/frontEnds/BitmapFrontEnd.h"
#include "gx/system/frontEnds/BitmapLogFrontEnd.h"
#include "gx/system/frontEnds/CameraFrontEnd.h"
#include "gx/system/frontEnds/ConsoleFrontEnd.h"
#include "gx/system/frontEnds/DebuggerFrontEnd.h"
#include "gx/system/frontEnds/InputFrontEnd.h"
#include "gx/system/frontEnds/LogFrontEnd.h"
#include "gx/system/frontEnds/PluginFrontEnd.h"
#include "gx/system/frontEnds/SignalFrontEnd.h"
#include "gx/system/frontEnds/SoundFrontEnd.h"
#include "gx/system/frontEnds/VCRFrontEnd.h"
#include "gx/system/frontEnds/WatchFrontEnd.h"
#include "gx/system/scaleModes/RatioScaleMode.h"
#include "gx/tweens/GxTween.h"
#include "gx/tweens/GxTweenManager.h"
#include "gx/util/GxArrayUtil.h"
#include "gx/util/GxBitmapDataPool.h"
#include "gx/util/GxCollision.h"
#include "gx/util/GxDestroyUtil.h"
#include "gx/util/GxSave.h"
#include "gx/util/GxTimer.h"
#include "gx/util/GxTimerManager.h"

#include "kit/Lib.h"
#include "kit/Sprite.h"
#include "kit/Stage.h"
#include "kit/URLRequest.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string_view>

namespace
{
// The prefix must be given in lower case, since only the text is lowered before comparing.
bool startsWithIgnoringCase(std::string_view text, std::string_view prefix)
{
    if (text.size() < prefix.size())
        return false;
    // The cast matters: std::tolower is undefined for negative values, which a plain char above
    // 127 can be.
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i])
            return false;
    return true;
}
} // namespace

// Also leaves mouse null, which makes the set_mouse call in init register a first mouse rather
// than replace one.
void GxG::initStatics()
{
    autoPause = true;
    fixedTimestep = true;
    timeScale = 1.0;
    worldDivisions = 6;
    VERSION = std::make_shared<GxVersion>(4, 2, 1);
    elapsed = 0;
    maxElapsed = 0.1;
    scaleMode = std::make_shared<RatioScaleMode>();
    worldBounds = GxRect::get();
    save = std::make_shared<GxSave>();
    random = std::make_shared<GxRandom>();
    swipes.clear();
    inputs = std::make_shared<InputFrontEnd>();
    console = std::make_shared<ConsoleFrontEnd>();
    log = std::make_shared<LogFrontEnd>();
    bitmapLog = std::make_shared<BitmapLogFrontEnd>();
    watch = std::make_shared<WatchFrontEnd>();
    debugger = std::make_shared<DebuggerFrontEnd>();
    bitmap = std::make_shared<BitmapFrontEnd>();
    cameras = std::make_shared<CameraFrontEnd>();
    initialWidth = 0;
    initialHeight = 0;
    initialZoom = 0;
    signals = std::make_shared<SignalFrontEnd>();

    // The fields no initialiser sets start at zero, false or null (again, when this runs a second time).
    camera = nullptr;
    game = nullptr;
    updateFramerate = 0;
    drawFramerate = 0;
    renderMethod.reset();
    renderBlit = false;
    renderTile = false;
    width = 0;
    height = 0;
    mouse = nullptr;
    touches = nullptr;
    keys = nullptr;
    gamepads = nullptr;
    vcr = nullptr;
    plugins = nullptr;
    sound = nullptr;
}

// The list in GxCamera::defaultCameras is the same object the camera front end holds, so both
// references have to go before it can be freed. worldBounds comes from a pool and is handed back
// with put rather than just forgotten.
void GxG::releaseStatics()
{
    // The engine's static pictures first: made again by their next user should the engine start over.
    CompletionListEntry::normalBitmapData = nullptr;
    CompletionListEntry::highlightBitmapData = nullptr;
    GxBitmapDataPool::clear();
    sound = nullptr;
    vcr = nullptr;
    plugins = nullptr;
    GxTween::globalManager = nullptr;
    GxTimer::globalManager = nullptr;
    gamepads = nullptr;
    touches = nullptr;
    mouse = nullptr;
    keys = nullptr;
    camera = nullptr;
    GxCamera::defaultCameras = nullptr;
    signals = nullptr;
    cameras = nullptr;
    bitmap = nullptr;
    debugger = nullptr;
    watch = nullptr;
    bitmapLog = nullptr;
    log = nullptr;
    console = nullptr;
    inputs = nullptr;
    swipes.clear();
    random = nullptr;
    save = nullptr;
    worldBounds = GxDestroyUtil::put(worldBounds);
    scaleMode = nullptr;
    VERSION = nullptr;
    game = nullptr;
}

// The game pointer is stored first because the later steps read it, such as the mouse taking its
// input container.
void GxG::init(GxGame* gameObject, std::int32_t gameWidth, std::int32_t gameHeight, double zoom)
{
    game = gameObject;
    // A negative size counts by its magnitude: -640 gives a width of 640.
    width = std::abs(gameWidth);
    height = std::abs(gameHeight);
    initRenderMethod();
    initialWidth = width;
    initialHeight = height;
    // Cameras made with zoom 0 read this value, so it has to be set before the first of them is
    // created.
    GxCamera::defaultZoom = zoom;
    initialZoom = zoom;
    if (kit::Stage* stage = get_stage())
        resizeGame(stage->get_stageWidth(), stage->get_stageHeight());
    keys = inputs->add(std::make_shared<GxKeyboard>());
    set_mouse(std::make_shared<GxMouse>(game->_inputContainer));
    touches = inputs->add(std::make_shared<GxTouchManager>());
    gamepads = inputs->add(std::make_shared<GxGamepadManager>());
    // The sound front end reads its saved volume from the slot, so it is bound first.
    (void)save->bind("gx");
    plugins = std::make_shared<PluginFrontEnd>();
    vcr = std::make_shared<VCRFrontEnd>();
    sound = std::make_shared<SoundFrontEnd>();
}

void GxG::initRenderMethod()
{
    renderMethod = GxRenderMethod::DRAW_TILES;
    // Both flags are derived from renderMethod so that the three can't disagree; with DRAW_TILES,
    // renderBlit is false and renderTile true.
    renderBlit = renderMethod == GxRenderMethod::BLITTING;
    renderTile = renderMethod == GxRenderMethod::DRAW_TILES;
    // GxObject::defaultPixelPerfectPosition = renderBlit, once objects carry that default.
}

// Puts timing and world settings back to the values of initStatics, but keeps the game, its size,
// the scale mode and the frame rates. It needs init to have run, as sound is only created there.
void GxG::reset()
{
    random->resetInitialSeed();
    bitmap->reset();
    inputs->reset();
    sound->destroy(true);
    autoPause = true;
    fixedTimestep = true;
    timeScale = 1.0;
    elapsed = 0;
    maxElapsed = 0.1;
    // The world reaches 10 pixels past each side of the game: 640 by 480 gives a corner at (-10,
    // -10) and a size of 660 by 500.
    worldBounds->set(-10, -10, width + 20, height + 20);
    worldDivisions = 6;
}

// Only records the request; the running state stays in place when this returns. That state is
// asked first through switchTo, and if it answers false the request is dropped.
void GxG::switchState(std::shared_ptr<GxState> nextState)
{
    if (game == nullptr)
        return;
    // Before the first switch there is no state to ask.
    if (!game->_state || game->_state->switchTo(nextState))
        game->_requestedState = std::move(nextState);
}

void GxG::resetState()
{
    if (game == nullptr || !game->_state)
        return;
    // Class info builds a new object of the running state's class, and as it goes through
    // switchState the old state can still refuse.
    switchState(game->_state->classInfo()->createAs<GxState>());
}

void GxG::resetGame()
{
    if (game != nullptr)
        game->_resetGame = true;
}

void GxG::resizeGame(std::int32_t gameWidth, std::int32_t gameHeight)
{
    scaleMode->onMeasure(gameWidth, gameHeight);
}

void GxG::resizeWindow(std::int32_t windowWidth, std::int32_t windowHeight)
{
    if (kit::Stage* stage = get_stage())
        stage->resize(windowWidth, windowHeight);
}

std::shared_ptr<PostProcess> GxG::addPostProcess(std::shared_ptr<PostProcess> pass)
{
    // The link from the former last pass must be made before push_back, while back() still names
    // that pass.
    if (!game->postProcesses.empty())
        game->postProcesses.back()->set_to(pass.get());
    game->postProcessLayer->addChild(pass);
    game->postProcesses.push_back(pass);
    return pass;
}

void GxG::removePostProcess(const std::shared_ptr<PostProcess>& pass)
{
    auto& passes = game->postProcesses;
    const auto it = std::find(passes.begin(), passes.end(), pass);
    if (it == passes.end())
        return;
    passes.erase(it);
    // With passes A, B and C, removing B leaves A pointing to C and C to null.
    chainPostProcesses();
    // The link is a raw pointer, so the removed pass must not keep one to its former successor.
    pass->set_to(nullptr);
    if (pass->get_parent() == game->postProcessLayer.get())
        game->postProcessLayer->removeChild(pass);
}

void GxG::chainPostProcesses()
{
    auto& passes = game->postProcesses;
    if (passes.empty())
        return;
    // Writing the test as i + 1 < size stops one short of the last pass, which has no successor
    // and gets null below.
    for (std::size_t i = 0; i + 1 < passes.size(); ++i)
        passes[i]->set_to(passes[i + 1].get());
    passes.back()->set_to(nullptr);
}

bool GxG::overlap(GxBasic* first, GxBasic* second, std::function<void(GxObject*, GxObject*)> notifyCallback,
                  std::function<bool(GxObject*, GxObject*)> processCallback)
{
    // Holds the state alive for the whole check, since first is only a raw pointer into it.
    std::shared_ptr<GxState> current;
    if (first == nullptr)
    {
        current = get_state();
        first = current.get();
    }
    // The same object given twice is passed on as one group, not as two equal ones.
    if (second == first)
        second = nullptr;
    if (first == nullptr || worldBounds == nullptr)
        return false;
    // The division count is a static of the tree class, so it is set before the tree is obtained.
    GxQuadTree::divisions = worldDivisions;
    GxQuadTree* tree = GxQuadTree::recycle(worldBounds->x, worldBounds->y, worldBounds->width, worldBounds->height);
    tree->load(first, second, std::move(notifyCallback), std::move(processCallback));
    const bool result = tree->execute();
    tree->destroy();
    return result;
}

bool GxG::collide(GxBasic* first, GxBasic* second, std::function<void(GxObject*, GxObject*)> notifyCallback)
{
    // The same check as overlap, with GxObject::separate as the process callback for the pairs.
    return overlap(first, second, std::move(notifyCallback), &GxObject::separate);
}

bool GxG::pixelPerfectOverlap(GxSprite* sprite1, GxSprite* sprite2, std::int32_t alphaTolerance, GxCamera* onCamera)
{
    return GxCollision::pixelPerfectCheck(sprite1, sprite2, alphaTolerance, onCamera);
}

void GxG::openURL(const std::string& url, const std::string& target)
{
    kit::Lib::getURL(kit::URLRequest(urlWithScheme(url)), target);
}

std::string GxG::urlWithScheme(const std::string& url)
{
    // Schemes are case-insensitive: "HTTPS://x" already has one.
    if (startsWithIgnoringCase(url, "http://") || startsWithIgnoringCase(url, "https://"))
        return url;
    return "http://" + url;
}

std::shared_ptr<BaseScaleMode> GxG::set_scaleMode(std::shared_ptr<BaseScaleMode> mode)
{
    // Stored before the resize event is sent, so that the game's handler already finds the new
    // mode. With no game yet, storing it is all that happens.
    scaleMode = mode;
    if (game != nullptr)
    {
        kit::Event event(kit::Event::RESIZE);
        game->onResize(event);
    }
    return mode;
}

// Returns the mouse in force afterwards, which is still the old one when the front end's replace
// yields null.
std::shared_ptr<GxMouse> GxG::set_mouse(std::shared_ptr<GxMouse> newMouse)
{
    if (!mouse)
    {
        mouse = inputs->add(std::move(newMouse));
        return mouse;
    }
    if (auto replaced = inputs->replace(mouse, newMouse))
    {
        // The old mouse is kept in a local so that it outlives the assignment and is destroyed
        // only once the static names its replacement.
        const std::shared_ptr<GxMouse> old = std::move(mouse);
        mouse = replaced;
        old->destroy();
        return mouse;
    }
    return mouse;
}

std::int32_t GxG::set_updateFramerate(std::int32_t rate)
{
    // No step of no length: a rate of 0 would stop the game for good.
    if (rate == 0)
        return updateFramerate;
    updateFramerate = rate;
    // A rate of 60 gives steps of about 16.67 ms. A negative rate gives the same step, though
    // updateFramerate keeps the sign.
    game->_stepMS = std::abs(1000.0 / rate);
    game->_stepSeconds = game->_stepMS / 1000.0;
    // The cap must hold at least one step, or time could never build up enough to run one. It is
    // only raised here; set_drawFramerate works it out afresh.
    if (game->_maxAccumulation < game->_stepMS)
        game->_maxAccumulation = game->_stepMS;
    return rate;
}

std::int32_t GxG::set_drawFramerate(std::int32_t rate)
{
    // A rate of 0 would make the catch-up cap infinite.
    if (rate == 0)
        return drawFramerate;
    drawFramerate = std::abs(rate);
    if (kit::Stage* stage = game->get_stage())
        stage->set_frameRate(drawFramerate);
    // One millisecond less than two drawn frames: at 60 this is about 32.33 ms. With 30 updates a
    // second a step takes 33.33 ms, so the check below lifts the cap to that.
    game->_maxAccumulation = 2000.0 / drawFramerate - 1;
    if (game->_maxAccumulation < game->_stepMS)
        game->_maxAccumulation = game->_stepMS;
    return rate;
}

bool GxG::get_fullscreen()
{
    kit::Stage* stage = get_stage();
    if (stage == nullptr)
        return false;
    const auto state = stage->get_displayState();
    return state == kit::StageDisplayState::FULL_SCREEN || state == kit::StageDisplayState::FULL_SCREEN_INTERACTIVE;
}

bool GxG::set_fullscreen(bool value)
{
    if (kit::Stage* stage = get_stage())
        stage->set_displayState(value ? kit::StageDisplayState::FULL_SCREEN : kit::StageDisplayState::NORMAL);
    // Returns the value asked for, even without a stage; get_fullscreen tells the display state in
    // effect.
    return value;
}

// Null while there is no root or the root has no stage, so callers test the result.
kit::Stage* GxG::get_stage()
{
    const auto& root = kit::Lib::current();
    return root ? root->get_stage() : nullptr;
}

// Null without a game or before its first state. The shared pointer keeps the state alive for the
// caller even if the game moves on to another.
std::shared_ptr<GxState> GxG::get_state()
{
    return game != nullptr ? game->_state : nullptr;
}
