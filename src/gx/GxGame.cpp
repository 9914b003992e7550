/*
 * Runs the game from the platform's events: being added to the stage sets everything up, and each
 * enter-frame event then measures time, runs update steps and draws. State changes and resets are
 * only recorded as requests (_requestedState, _resetGame) and carried out at the start of a step,
 * so neither cuts into a running update or draw. Focus and resize events are passed on to the
 * state, the signals and the front ends. Those front ends live in GxG, so GxG::init has to run
 * before any handler here.
 */
#include "gx/GxGame.h"

#include "gx/GxG.h"
#include "gx/GxState.h"
#include "gx/effects/postprocess/PostProcess.h"
#include "gx/graphics/tile/GxTilesheet.h"
#include "gx/system/GxSplash.h"
#include "gx/system/frontEnds/BitmapFrontEnd.h"
#include "gx/system/frontEnds/CameraFrontEnd.h"
#include "gx/system/frontEnds/InputFrontEnd.h"
#include "gx/system/frontEnds/PluginFrontEnd.h"
#include "gx/system/frontEnds/SignalFrontEnd.h"
#include "gx/system/frontEnds/SoundFrontEnd.h"
#include "gx/system/frontEnds/VCRFrontEnd.h"
#include "gx/system/scaleModes/BaseScaleMode.h"
#include "gx/system/ui/GxFocusLostScreen.h"
#include "gx/system/ui/GxSoundTray.h"
#include "gx/util/GxArrayUtil.h"

#include "kit/Assets.h"
#include "kit/Event.h"
#include "kit/FocusEvent.h"
#include "kit/Lib.h"
#include "kit/Stage.h"

#include <algorithm>

namespace
{
using Listener = kit::EventDispatcher::Listener;
} // namespace

GxGame::GxGame(std::int32_t gameWidth, std::int32_t gameHeight, const core::ClassInfo* initialState, double zoom,
               std::int32_t updateFramerate, std::int32_t drawFramerate, bool skipSplash, bool startFullscreen)
    : getTimer([] { return kit::Lib::getTimer(); }), _customSoundTray([] { return std::make_shared<GxSoundTray>(); }),
      _customFocusLostScreen([] { return std::make_shared<GxFocusLostScreen>(); })
{
    // A size of 0 can only be replaced when a stage already exists; without one, the 0 goes on to
    // GxG::init as it is.
    _startFullscreen = startFullscreen;
    _inputContainer = std::make_shared<kit::Sprite>();
    if (kit::Stage* stage = GxG::get_stage())
    {
        if (gameWidth == 0)
            gameWidth = stage->get_stageWidth();
        if (gameHeight == 0)
            gameHeight = stage->get_stageHeight();
    }
    GxG::init(this, gameWidth, gameHeight, zoom);
    GxG::set_updateFramerate(updateFramerate);
    GxG::set_drawFramerate(drawFramerate);
    // Reads _stepMS, so it must stay below the frame rate setters. Starting with one whole step in
    // hand lets the first frame update even if it measures 0 ms.
    _accumulator = _stepMS;
    _skipSplash = skipSplash;
    _initialState = initialState != nullptr ? initialState : &GxState::CLASS_INFO();
    addEventListener(kit::Event::ADDED_TO_STAGE, Listener::bind(this, &GxGame::create));
}

GxGame::~GxGame()
{
    // The stage listeners are bound to this raw pointer, so they must be gone before the object
    // is. GxG::game is cleared only if it still points here, which leaves a newer game object's
    // entry alone.
    unsubscribeStage();
    if (GxG::game == this)
        GxG::game = nullptr;
}

void GxGame::setFilters(std::vector<std::shared_ptr<kit::BitmapFilter>> filters)
{
    _filters = std::move(filters);
}

void GxGame::create(kit::Event&)
{
    kit::Stage* stage = get_stage();
    if (stage == nullptr)
        return;
    // Setup runs once: adding the game to a stage again does not repeat it. The early return above
    // keeps the listener, so a later event can still do the work.
    removeEventListener(kit::Event::ADDED_TO_STAGE, Listener::bind(this, &GxGame::create));
    // getTicks() subtracts _startTime, so this comes first. With the clock at 5000, _total becomes
    // 0, and a first frame at 5016 measures 16 ms.
    _startTime = getTimer();
    _total = getTicks();
    GxG::set_fullscreen(_startFullscreen);
    stage->set_scaleMode(kit::StageScaleMode::NO_SCALE);
    stage->set_align(kit::StageAlign::TOP_LEFT);
    stage->set_frameRate(GxG::drawFramerate);

    addChild(_inputContainer);
    addChild(postProcessLayer);
    soundTray = _customSoundTray();
    addChild(soundTray);
    _focusLostScreen = _customFocusLostScreen();
    addChild(_focusLostScreen);

    stage->addEventListener(kit::FocusEvent::FOCUS_OUT, Listener::bind(this, &GxGame::onFocusLost));
    stage->addEventListener(kit::FocusEvent::FOCUS_IN, Listener::bind(this, &GxGame::onFocus));
    _subscribedStage = stage;

    // The reset fills _requestedState and the switch makes it current. Both come before the frame
    // listener is added, so the first frame already finds a created state.
    resetGame();
    switchState();

    stage->addEventListener(kit::Event::ENTER_FRAME, Listener::bind(this, &GxGame::onEnterFrame));
    stage->addEventListener(kit::Event::RESIZE, Listener::bind(this, &GxGame::onResize));

    resizeGame(stage->get_stageWidth(), stage->get_stageHeight());
    kit::Assets::addEventListener(kit::Event::CHANGE,
                                  Listener::bind(GxG::bitmap.get(), &BitmapFrontEnd::onAssetsReload));
    // Remembers which cache was subscribed, since removal must name the same object even if
    // GxG::bitmap has changed by then. Being weak, it does not keep the cache alive.
    _assetsListener = GxG::bitmap;
}

void GxGame::unsubscribeStage()
{
    if (auto bitmap = _assetsListener.lock())
        kit::Assets::removeEventListener(kit::Event::CHANGE,
                                         Listener::bind(bitmap.get(), &BitmapFrontEnd::onAssetsReload));
    _assetsListener.reset();
    // Only while the stage we subscribed to is still the open one; a closed stage took its listeners along.
    if (_subscribedStage != nullptr && _subscribedStage == kit::Lib::stage())
    {
        _subscribedStage->removeEventListener(kit::FocusEvent::FOCUS_OUT, Listener::bind(this, &GxGame::onFocusLost));
        _subscribedStage->removeEventListener(kit::FocusEvent::FOCUS_IN, Listener::bind(this, &GxGame::onFocus));
        _subscribedStage->removeEventListener(kit::Event::ENTER_FRAME, Listener::bind(this, &GxGame::onEnterFrame));
        _subscribedStage->removeEventListener(kit::Event::RESIZE, Listener::bind(this, &GxGame::onResize));
    }
    _subscribedStage = nullptr;
}

void GxGame::onFocus(kit::Event&)
{
    // The window's own first focus-in at start-up is ignored, but not one that ends a focus loss.
    if (!_onFocusFiredOnce)
    {
        _onFocusFiredOnce = true;
        if (!_lostFocus)
            return;
    }
    _lostFocus = false;
    GxG::signals->focusGained.dispatch();
    if (_state)
        _state->onFocus();
    // The signal and the state hear of every focus change that gets this far; the screen, frame
    // rate, sound and input follow only with auto-pause on.
    if (!GxG::autoPause)
        return;
    if (_focusLostScreen)
        _focusLostScreen->set_visible(false);
    if (kit::Stage* stage = get_stage())
        stage->set_frameRate(GxG::drawFramerate);
    GxG::sound->onFocus();
    GxG::inputs->onFocus();
}

void GxGame::onFocusLost(kit::Event&)
{
    _lostFocus = true;
    GxG::signals->focusLost.dispatch();
    if (_state)
        _state->onFocusLost();
    if (!GxG::autoPause)
        return;
    if (_focusLostScreen)
        _focusLostScreen->set_visible(true);
    if (kit::Stage* stage = get_stage())
        stage->set_frameRate(focusLostFramerate);
    GxG::sound->onFocusLost();
    GxG::inputs->onFocusLost();
}

void GxGame::onResize(kit::Event&)
{
    kit::Stage* stage = get_stage();
    if (stage == nullptr)
        return;
    GxG::bitmap->onContext();
    resizeGame(stage->get_stageWidth(), stage->get_stageHeight());
}

void GxGame::resizeGame(std::int32_t width, std::int32_t height)
{
    // The scale mode measures first, so the state, the signal listeners and the cameras already
    // meet the new scaling.
    GxG::scaleMode->onMeasure(width, height);
    if (_state)
        _state->onResize(width, height);
    GxG::signals->gameResized.dispatch(width, height);
    GxG::cameras->resize();
    if (_focusLostScreen)
        _focusLostScreen->draw();
    if (soundTray)
        soundTray->screenCenter();
    for (const auto& pass : postProcesses)
        pass->rebuild();
}

void GxGame::onEnterFrame(kit::Event&)
{
    ticks = getTicks();
    _elapsedMS = static_cast<double>(ticks - _total);
    // Moved on before the pause checks below, so paused time is never made up: after ten seconds
    // without focus, the next frame counts only its own interval.
    _total = ticks;

    // The tray keeps moving while the game is paused.
    if (soundTray && soundTray->active)
        soundTray->update(_elapsedMS);

    if (_lostFocus && GxG::autoPause)
        return;

    if (GxG::vcr->get_paused())
    {
        // A step request is used up by one frame, which then runs on as if not paused.
        if (GxG::vcr->stepRequested)
            GxG::vcr->stepRequested = false;
        else if (_state == _requestedState)
            return; // a pending switch is never held back by the pause
    }

    if (GxG::fixedTimestep)
    {
        // Time left over is carried to the next frame. With a 20 ms step, 5 ms left and a 40 ms
        // frame, the sum is 45: two steps run and 5 remain. The cap limits how many steps follow a
        // long stall. _stepMS must be above 0, or the loop would never end.
        _accumulator = std::min(_accumulator + _elapsedMS, _maxAccumulation);
        while (_accumulator >= _stepMS)
        {
            step();
            _accumulator -= _stepMS;
        }
    }
    else
    {
        step();
    }
    draw();
}

void GxGame::step()
{
    // Comes before update(), which sees the newly requested state and switches to it within the
    // same step.
    if (_resetGame)
    {
        resetGame();
        _resetGame = false;
    }
    handleReplayRequests();
    update();
}

void GxGame::update()
{
    // A pending switch comes first, so a state that deactivated itself can still be switched away.
    if (_state != _requestedState)
        switchState();
    if (!_state || !_state->active || !_state->exists)
        return;
    // Must come first, as the calls below are handed GxG::elapsed.
    updateElapsed();
    GxG::signals->preUpdate.dispatch();
    updateInput();
    if (!postProcesses.empty() && postProcesses.front())
        postProcesses.front()->update(GxG::elapsed);
    GxG::sound->update(GxG::elapsed);
    GxG::plugins->update(GxG::elapsed);
    // Held, so a state that requests a switch in its own update stays alive to the end of it.
    const std::shared_ptr<GxState> state = _state;
    state->tryUpdate(GxG::elapsed);
    GxG::cameras->update(GxG::elapsed);
    GxG::signals->postUpdate.dispatch();
    // Cleared after the state and the postUpdate listeners have had their chance to read them;
    // when a frame runs several steps, a later one does not see the same swipes again.
    GxArrayUtil::clearArray(GxG::swipes);
    // Empty lists are "none"; copying one allocates nothing.
    set_filters(filtersEnabled ? _filters : std::vector<std::shared_ptr<kit::BitmapFilter>>{});
}

void GxGame::updateElapsed()
{
    if (GxG::fixedTimestep)
    {
        GxG::elapsed = GxG::timeScale * _stepSeconds;
        return;
    }
    GxG::elapsed = GxG::timeScale * (_elapsedMS / 1000.0);
    // The cap is scaled too, so it limits real frame time. With maxElapsed 0.1 and timeScale 0.5,
    // a 250 ms frame gives 0.125, cut to 0.05.
    const double cap = GxG::maxElapsed * GxG::timeScale;
    if (GxG::elapsed > cap)
        GxG::elapsed = cap;
}

void GxGame::updateInput()
{
    GxG::inputs->update();
}

void GxGame::draw()
{
    // Drawing happens once per frame that is not paused, even when no fixed step was due; the
    // state is then drawn again unchanged.
    if (!_state || !_state->visible || !_state->exists)
        return;
    GxG::signals->preDraw.dispatch();
    GxTilesheet::_DRAWCALLS = 0;
    if (!postProcesses.empty() && postProcesses.front())
        postProcesses.front()->capture();
    // The plugins and the state must draw between lock and render.
    GxG::cameras->lock();
    GxG::plugins->draw();
    const std::shared_ptr<GxState> state = _state;
    state->draw();
    GxG::cameras->render();
    GxG::cameras->unlock();
    GxG::signals->postDraw.dispatch();
}

void GxGame::switchState()
{
    GxG::cameras->reset();
    GxG::inputs->onStateSwitch();
    GxG::sound->destroy();
    GxG::signals->stateSwitched.dispatch();
    if (_state)
        _state->destroy();
    // After the destroy, so the graphics the old state released are freed.
    GxG::bitmap->clearCache();
    // From here both pointers are equal, so update() does not switch again until another state is
    // requested. A request made inside create() therefore waits for the next step.
    _state = _requestedState;
    GxG::signals->preStateCreate.dispatch(_state.get());
    if (_state)
        _state->create();
    // Comes after create(), so gameStarted listeners find the first state already built.
    if (_gameJustStarted)
        gameStart();
}

void GxGame::gameStart()
{
    GxG::signals->gameStarted.dispatch();
    _gameJustStarted = false;
}

void GxGame::resetGame()
{
    GxG::signals->preGameReset.dispatch();
    if (_skipSplash || GxSplash::nextState != nullptr)
    {
        // The state is constructed before GxG::reset() below, but its create() runs afterwards, in
        // switchState(). GxG settings made in the constructor can be overwritten by the defaults;
        // those made in create() are not.
        _requestedState = _initialState->createAs<GxState>();
        if (GxSplash::nextState == nullptr)
            _gameJustStarted = true;
    }
    else
    {
        GxSplash::nextState = _initialState;
        _requestedState = std::make_shared<GxSplash>();
        // The splash is chosen at most once per game object; later resets go straight to the
        // initial state.
        _skipSplash = true;
    }
    GxG::reset();
    GxG::signals->postGameReset.dispatch();
}
