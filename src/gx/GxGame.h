// The engine's one game object: a sprite on the stage that owns the frame loop. Every frame it measures the
// time since the previous one, runs zero or more fixed update steps and draws once; it carries out requested
// state switches and game resets, pauses while the window has lost focus and passes resizes on.
#pragma once
#include "kit/Sprite.h"

#include "core/ClassRegistry.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace kit
{
class BitmapFilter;
class Event;
class Stage;
} // namespace kit
class BitmapFrontEnd;
class GxFocusLostScreen;
class GxSoundTray;
class GxState;
class PostProcess;

class GxGame : public kit::Sprite
{
public:
    using Clock = std::function<std::int32_t()>;
    using SoundTrayFactory = std::function<std::shared_ptr<GxSoundTray>()>;
    using FocusLostScreenFactory = std::function<std::shared_ptr<GxFocusLostScreen>()>;

    /// A size of 0 takes the stage's; no initial state starts an empty GxState. Initialises GxG and the frame
    /// rates, then waits to be added to the stage. Create it with std::make_shared.
    explicit GxGame(std::int32_t gameWidth = 0, std::int32_t gameHeight = 0,
                    const core::ClassInfo* initialState = nullptr, double zoom = 1.0,
                    std::int32_t updateFramerate = 60, std::int32_t drawFramerate = 60, bool skipSplash = false,
                    bool startFullscreen = false);
    ~GxGame() override;

    /// Stored now, applied at the end of the next update step.
    void setFilters(std::vector<std::shared_ptr<kit::BitmapFilter>> filters);
    /// Milliseconds since the game reached the stage.
    [[nodiscard]] std::int32_t getTicks() const { return getTimer() - _startTime; }

    // Platform event handlers; the event is not read.
    void create(kit::Event& event);
    void onFocus(kit::Event& event);
    void onFocusLost(kit::Event& event);
    void onResize(kit::Event& event);
    void onEnterFrame(kit::Event& event);

    // The loop's steps.
    void resizeGame(std::int32_t width, std::int32_t height);
    void resetGame();
    /// Makes the requested state current.
    void switchState();
    /// Dispatches gameStarted and clears the flag.
    void gameStart();
    void step();
    void handleReplayRequests() {}
    void update();
    void updateElapsed();
    void updateInput();
    void draw();

    /// The clock in whole milliseconds; replaceable (tests put a fake clock here before adding the game).
    Clock getTimer;

    /// Platform frame rate while the window has lost focus and auto-pause is on.
    std::int32_t focusLostFramerate = 10;
    std::shared_ptr<GxSoundTray> soundTray;
    /// Milliseconds since the game reached the stage, as of the latest frame.
    std::int32_t ticks = 0;
    bool filtersEnabled = true;
    /// Parent of the post-processing passes.
    std::shared_ptr<kit::Sprite> postProcessLayer = std::make_shared<kit::Sprite>();
    /// The post-processing chain in drawing order.
    std::vector<std::shared_ptr<PostProcess>> postProcesses;

    // Engine-internal: GxG, the splash and the front ends reach in here.
    /// Set when the initial state is requested without a splash, or by the splash when it hands over.
    bool _gameJustStarted = false;
    const core::ClassInfo* _initialState = nullptr;
    std::shared_ptr<GxState> _state;
    std::int32_t _total = 0;
    std::int32_t _startTime = 0;
    double _accumulator = 0;
    double _elapsedMS = 0;
    double _stepMS = 0;
    double _stepSeconds = 0;
    double _maxAccumulation = 0;
    bool _lostFocus = false;
    /// Empty: none.
    std::vector<std::shared_ptr<kit::BitmapFilter>> _filters;
    bool _onFocusFiredOnce = false;
    std::shared_ptr<GxFocusLostScreen> _focusLostScreen;
    /// Holds the mouse cursor; cameras put their display objects just below it.
    std::shared_ptr<kit::Sprite> _inputContainer;
    SoundTrayFactory _customSoundTray;
    FocusLostScreenFactory _customFocusLostScreen;
    bool _skipSplash = false;
    bool _startFullscreen = false;
    std::shared_ptr<GxState> _requestedState;
    bool _resetGame = false;

private:
    void unsubscribeStage();

    kit::Stage* _subscribedStage = nullptr;      // non-owning; where the focus, frame and resize listeners are
    std::weak_ptr<BitmapFrontEnd> _assetsListener; // the cache subscribed to the asset library's changes
};
