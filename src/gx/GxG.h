// The one place through which the engine and the game reach the running game: the game object, its size,
// the frame rates, the time of the current step and the front ends that own the engine's services.
// Static members only. initStatics() is the explicit start-up initialiser; nothing relies on C++ static
// initialisation order.
#pragma once
#include "gx/GxRenderMethod.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kit
{
class Stage;
}
class BaseScaleMode;
class BitmapFrontEnd;
class BitmapLogFrontEnd;
class CameraFrontEnd;
class ConsoleFrontEnd;
class DebuggerFrontEnd;
class GxBasic;
class GxCamera;
class GxObject;
class GxSprite;
class GxGame;
class GxGamepadManager;
class GxKeyboard;
class GxMouse;
class GxRandom;
class GxRect;
class GxSave;
class GxState;
class GxSwipe;
class GxTouchManager;
class GxVersion;
class InputFrontEnd;
class LogFrontEnd;
class PluginFrontEnd;
class PostProcess;
class SignalFrontEnd;
class SoundFrontEnd;
class VCRFrontEnd;
class WatchFrontEnd;

class GxG
{
public:
    GxG() = delete;

    /// The start-up initialiser: every field to its first value and the front ends that exist before the game
    /// object, in their fixed order. Runs once before the program entry creates anything; running it again
    /// starts over (tests do this).
    static void initStatics();
    /// Drops every front end and engine object GxG holds, newest first, and the pictures other engine statics
    /// keep (the completion list's row backgrounds, the pooled scratch bitmaps), while the platform still exists.
    /// The program entry calls it when the main loop has ended, and tests when they are done, so that nothing is
    /// left to C++ static destruction, whose order across files is not defined.
    static void releaseStatics();
    /// Binds the game object and its size, creates the input managers, binds the save slot "gx" and creates
    /// the plugin, replay and sound front ends. Called once, by the game object's constructor.
    static void init(GxGame* gameObject, std::int32_t gameWidth, std::int32_t gameHeight, double zoom);
    /// Tile rendering, always.
    static void initRenderMethod();
    /// Back to the defaults; called by every game reset.
    static void reset();

    /// Asks the current state to agree, then requests the switch; it happens at the next update step.
    static void switchState(std::shared_ptr<GxState> nextState);
    /// Requests a switch to a new instance of the current state's class, built without arguments.
    static void resetState();
    /// Requests a game reset at the next step.
    static void resetGame();
    /// Lets the scale mode measure a stage of that size.
    static void resizeGame(std::int32_t gameWidth, std::int32_t gameHeight);
    /// Asks the platform to resize the application window.
    static void resizeWindow(std::int32_t windowWidth, std::int32_t windowHeight);

    /// Appends the pass to the game's post-processing chain, linking the previous last pass to it.
    static std::shared_ptr<PostProcess> addPostProcess(std::shared_ptr<PostProcess> pass);
    /// Takes the pass out of the chain; a pass that is not in it changes nothing.
    static void removePostProcess(const std::shared_ptr<PostProcess>& pass);
    /// Links every pass to the next one, the last to the screen.
    static void chainPostProcesses();

    /// Tests the objects of first against those of second (or against each other when second is null or the
    /// same); a null first means the current state. True when at least one overlapping pair counted.
    static bool overlap(GxBasic* first = nullptr, GxBasic* second = nullptr,
                        std::function<void(GxObject*, GxObject*)> notifyCallback = nullptr,
                        std::function<bool(GxObject*, GxObject*)> processCallback = nullptr);
    /// overlap with GxObject::separate as the process callback: overlapping objects are pushed apart.
    static bool collide(GxBasic* first = nullptr, GxBasic* second = nullptr,
                        std::function<void(GxObject*, GxObject*)> notifyCallback = nullptr);
    /// Whether the visible pixels of two sprites overlap on the camera's screen, at the alpha tolerance.
    static bool pixelPerfectOverlap(GxSprite* sprite1, GxSprite* sprite2, std::int32_t alphaTolerance = 255,
                                    GxCamera* onCamera = nullptr);
    /// Opens urlWithScheme(url) in target.
    static void openURL(const std::string& url, const std::string& target = "_blank");
    /// The address openURL opens: url itself when it starts with "http://" or "https://" in any case, else
    /// url with "http://" in front.
    [[nodiscard]] static std::string urlWithScheme(const std::string& url);

    static std::shared_ptr<BaseScaleMode> set_scaleMode(std::shared_ptr<BaseScaleMode> mode);
    /// Installs the mouse in the inputs (replacing and destroying the old one); returns the mouse in use.
    static std::shared_ptr<GxMouse> set_mouse(std::shared_ptr<GxMouse> newMouse);
    /// Update steps per second; a rate of 0 is refused (nothing changes) and the current rate is returned.
    static std::int32_t set_updateFramerate(std::int32_t rate);
    /// Frames drawn per second (also the stage's frame rate); a rate of 0 is refused like the update rate.
    static std::int32_t set_drawFramerate(std::int32_t rate);
    [[nodiscard]] static bool get_fullscreen();
    static bool set_fullscreen(bool value);
    /// The platform stage, or nullptr before one exists.
    [[nodiscard]] static kit::Stage* get_stage();
    /// The current state (not a sub-state), or nullptr before the first switch.
    [[nodiscard]] static std::shared_ptr<GxState> get_state();
    [[nodiscard]] static bool get_onMobile() { return false; }

    static inline bool autoPause = true;
    static inline bool fixedTimestep = true;
    static inline double timeScale = 1.0;
    static inline std::int32_t worldDivisions = 6;
    /// The default camera; set by the camera front end's reset.
    static inline std::shared_ptr<GxCamera> camera;
    static inline std::shared_ptr<GxVersion> VERSION;
    /// The game object; not owned here: the display list holds it, and it clears this when it goes.
    static inline GxGame* game = nullptr;
    static inline std::int32_t updateFramerate = 0;
    static inline std::int32_t drawFramerate = 0;
    static inline std::optional<GxRenderMethod> renderMethod;
    static inline bool renderBlit = false;
    static inline bool renderTile = false;
    /// Seconds of game time in the current update step.
    static inline double elapsed = 0;
    /// Cap of elapsed (times timeScale) without fixed steps, in seconds.
    static inline double maxElapsed = 0.1;
    /// The logical game size in game pixels.
    static inline std::int32_t width = 0;
    static inline std::int32_t height = 0;
    static inline std::shared_ptr<BaseScaleMode> scaleMode;
    /// The collision area; lent by the rectangle pool for the whole run.
    static inline GxRect* worldBounds = nullptr;
    static inline std::shared_ptr<GxSave> save;
    static inline std::shared_ptr<GxRandom> random;
    static inline std::shared_ptr<GxMouse> mouse;
    static inline std::shared_ptr<GxTouchManager> touches;
    /// Press-and-release gestures of this update step; emptied at its end.
    static inline std::vector<std::shared_ptr<GxSwipe>> swipes;
    static inline std::shared_ptr<GxKeyboard> keys;
    static inline std::shared_ptr<GxGamepadManager> gamepads;
    static inline std::shared_ptr<InputFrontEnd> inputs;
    static inline std::shared_ptr<ConsoleFrontEnd> console;
    static inline std::shared_ptr<LogFrontEnd> log;
    static inline std::shared_ptr<BitmapLogFrontEnd> bitmapLog;
    static inline std::shared_ptr<WatchFrontEnd> watch;
    static inline std::shared_ptr<DebuggerFrontEnd> debugger;
    static inline std::shared_ptr<VCRFrontEnd> vcr;
    static inline std::shared_ptr<BitmapFrontEnd> bitmap;
    static inline std::shared_ptr<CameraFrontEnd> cameras;
    static inline std::shared_ptr<PluginFrontEnd> plugins;
    static inline std::int32_t initialWidth = 0;
    static inline std::int32_t initialHeight = 0;
    static inline double initialZoom = 0;
    static inline std::shared_ptr<SoundFrontEnd> sound;
    static inline std::shared_ptr<SignalFrontEnd> signals;
};
