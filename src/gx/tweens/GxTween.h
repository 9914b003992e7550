// The base of every interpolation: a clock that runs for a duration after a delay, turns elapsed time into a
// progress `scale` from 0 to 1 (through an optional ease), calls its callbacks, and at the end of a run stops,
// stays for reuse or runs again. Tweens are made through the static creators, which use the global manager.
#pragma once
#include "gx/tweens/GxEase.h"
#include "gx/util/IGxDestroyable.h"

#include "core/Delegate.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace core
{
class NumericProperties;
}
class GxTween;
class GxTweenManager;
class NumTween;
class VarTween;
class ColorTween;
class AngleTween;
class GxObject;
class GxPoint;
class LinearMotion;
class QuadMotion;
class CubicMotion;
class CircularMotion;
class LinearPath;
class QuadPath;

/// A tween callback; it receives the tween whose event it is.
using GxTweenCallback = core::Delegate<void(GxTween&)>;
/// Target values by property name, for VarTween.
using GxTweenValues = std::vector<std::pair<std::string, double>>;

/// The options of a tween; every field is optional.
struct GxTweenOptions
{
    /// Type flags of GxTween (PERSIST, LOOPING, PINGPONG, ONESHOT, plus BACKWARD); none or 0 means ONESHOT.
    std::optional<std::int32_t> type;
    /// Called once per run, when its delay is over.
    GxTweenCallback onStart;
    /// Called in every update of a run after its delay, except the last.
    GxTweenCallback onUpdate;
    /// Called at the end of every run.
    GxTweenCallback onComplete;
    /// Reshapes the progress; none keeps it linear.
    GxEaseFunction ease;
    /// Seconds before the first run; the sign is dropped.
    double startDelay = 0;
    /// Seconds before every later run; the sign is dropped.
    double loopDelay = 0;
};

class GxTween : public IGxDestroyable, public std::enable_shared_from_this<GxTween>
{
public:
    /// At the end of a run: stop and stay on the manager's list for reuse.
    static constexpr std::int32_t PERSIST = 1;
    /// Run again in the same direction, after the loop delay.
    static constexpr std::int32_t LOOPING = 2;
    /// Run again in the other direction, after the loop delay.
    static constexpr std::int32_t PINGPONG = 4;
    /// Stop, leave the manager and be destroyed (the default).
    static constexpr std::int32_t ONESHOT = 8;
    /// Added to one of the others: the run goes from 1 to 0.
    static constexpr std::int32_t BACKWARD = 16;

    /// An inactive tween on the given manager, or on the global one when none is given.
    explicit GxTween(GxTweenOptions options = {}, const std::shared_ptr<GxTweenManager>& tweenManager = nullptr);
    ~GxTween() override = default;
    GxTween(const GxTween&) = delete;
    GxTween& operator=(const GxTween&) = delete;

    // --- creators: each makes its tween on the global manager, started and listed there ---

    /// Runs the object's named numeric properties from their values when the start delay is over to the given
    /// ones. The object is not owned: once it is freed or destroyed, nothing more is written.
    static std::shared_ptr<VarTween> tween(const std::shared_ptr<core::NumericProperties>& object, GxTweenValues values,
                                           double duration = 1, GxTweenOptions options = {});
    /// Runs a number from fromValue to toValue and hands it to tweenFunction (may be null) on every update.
    static std::shared_ptr<NumTween> num(double fromValue, double toValue, double duration = 1,
                                         GxTweenOptions options = {},
                                         core::Delegate<void(double)> tweenFunction = nullptr);
    /// Runs an angle in degrees and sets the sprite's "angle" (may be null) to it, reduced modulo 360.
    static std::shared_ptr<AngleTween> angle(const std::shared_ptr<core::NumericProperties>& sprite, double fromAngle,
                                             double toAngle, double duration = 1, GxTweenOptions options = {});
    /// Runs an ARGB colour channel by channel and sets the sprite's "color" and "alpha" (sprite may be null).
    static std::shared_ptr<ColorTween> color(const std::shared_ptr<core::NumericProperties>& sprite,
                                             double duration = 1, std::uint32_t fromColor = 0,
                                             std::uint32_t toColor = 0, GxTweenOptions options = {});
    /// The motion creators: as GxTweenManager's of the same names, on the global manager.
    static std::shared_ptr<LinearMotion> linearMotion(const std::shared_ptr<GxObject>& object, double fromX,
                                                      double fromY, double toX, double toY, double durationOrSpeed = 1,
                                                      bool useDuration = true, GxTweenOptions options = {});
    static std::shared_ptr<QuadMotion> quadMotion(const std::shared_ptr<GxObject>& object, double fromX, double fromY,
                                                  double controlX, double controlY, double toX, double toY,
                                                  double durationOrSpeed = 1, bool useDuration = true,
                                                  GxTweenOptions options = {});
    static std::shared_ptr<CubicMotion> cubicMotion(const std::shared_ptr<GxObject>& object, double fromX, double fromY,
                                                    double aX, double aY, double bX, double bY, double toX, double toY,
                                                    double durationSeconds = 1, GxTweenOptions options = {});
    static std::shared_ptr<CircularMotion> circularMotion(const std::shared_ptr<GxObject>& object, double centerX,
                                                          double centerY, double radius, double angleDegrees,
                                                          bool clockwise, double durationOrSpeed = 1,
                                                          bool useDuration = true, GxTweenOptions options = {});
    static std::shared_ptr<LinearPath> linearPath(const std::shared_ptr<GxObject>& object,
                                                  const std::vector<GxPoint*>* points, double durationOrSpeed = 1,
                                                  bool useDuration = true, GxTweenOptions options = {});
    static std::shared_ptr<QuadPath> quadPath(const std::shared_ptr<GxObject>& object,
                                              const std::vector<GxPoint*>* points, double durationOrSpeed = 1,
                                              bool useDuration = true, GxTweenOptions options = {});

    // --- running: called by the manager, the subclasses and the chain ---

    /// Advances the clock by elapsed seconds, computes scale and calls onStart and onUpdate.
    virtual void update(double elapsed);
    /// Starts a run from 0, waiting the start delay (the loop delay once a run completed). Returns the tween.
    /// A destroyed tween stays as it is.
    virtual GxTween& start();
    /// Ends the tween's activity (inactive, finished) and starts its chain.
    virtual void onEnd();
    /// Drops the manager link, the callbacks, the ease and the chain. The tween stays valid memory, and a
    /// destroyed tween is never finished, started or chained again.
    void destroy() override;
    /// Called by the manager after its update pass when the run reached its end: counts the run, calls
    /// onComplete, then ends the tween, keeps it or starts the next run as its type says.
    void finish();

    // --- control ---

    /// Ends the tween now (no onComplete), starts its chain, takes it off its manager and destroys it.
    void cancel();
    /// Appends tween to the chain that starts when this one ends; tween stops and leaves its manager until
    /// then. Null, a destroyed tween and this tween itself are ignored. Returns this tween.
    GxTween& then(const std::shared_ptr<GxTween>& tween);
    /// What then() does.
    GxTween& addChainedTween(const std::shared_ptr<GxTween>& tween);
    /// Appends a pause of delaySeconds to the chain. Returns this tween.
    GxTween& wait(double delaySeconds);
    /// Sets the start delay, then the loop delay, through their setters. Returns this tween.
    GxTween& setDelays(double startDelaySeconds = 0, double loopDelaySeconds = 0);

    // --- properties ---

    /// Stores the flag; a tween whose loop ended while it was inactive starts its next run when made active.
    bool set_active(bool value);
    [[nodiscard]] std::int32_t get_type() const { return _type; }
    /// Stores the flags (0 becomes ONESHOT, BACKWARD alone PERSIST | BACKWARD) and sets backward from them.
    std::int32_t set_type(std::int32_t value);
    [[nodiscard]] double get_startDelay() const { return _startDelay; }
    /// Stores the magnitude; during the first run the progress made so far is kept.
    double set_startDelay(double value);
    [[nodiscard]] double get_loopDelay() const { return _loopDelay; }
    /// Stores the magnitude; during a later run the progress made so far is kept.
    double set_loopDelay(double value);
    /// The part of the run done, from the time past the delay; not clamped at 1.
    [[nodiscard]] double get_percent() const;
    /// Moves the clock to that part of the run; returns the new clock in seconds.
    double set_percent(double value);
    [[nodiscard]] bool isDestroyed() const { return _destroyed; }
    /// True while the tween is on a manager's list.
    [[nodiscard]] bool isInManager() const { return _listings > 0; }

    /// The manager that tweens created without one use; set when the engine starts.
    static std::shared_ptr<GxTweenManager> globalManager;

    /// Not owned: the manager owns the tweens on its list. Empty after destroy.
    std::weak_ptr<GxTweenManager> manager;
    /// The manager updates only active tweens. Write through set_active.
    bool active = false;
    /// Seconds per run, set by the subclass's set-up.
    double duration = 0;
    GxEaseFunction ease;
    GxTweenCallback onStart;
    GxTweenCallback onUpdate;
    GxTweenCallback onComplete;
    /// Set when a run has reached its end; the manager collects finished tweens.
    bool finished = false;
    /// The eased progress of the current run, 0 at its start and 1 at its end (reversed while backward).
    double scale = 0;
    /// The current run goes from 1 to 0.
    bool backward = false;
    /// Runs completed.
    std::int32_t executions = 0;

protected:
    /// Calls the callback through a copy, so that it may cancel (and so clear) itself while it runs.
    void call(const GxTweenCallback& callback);
    /// The delay in force: the loop delay once a run has completed, else the start delay.
    [[nodiscard]] double currentDelay() const { return executions > 0 ? _loopDelay : _startDelay; }

    /// Clock of the current run, delay included.
    double _secondsSinceStart = 0;
    /// The delay of the current run, fixed by start().
    double _delayToUse = 0;

private:
    friend class GxTweenManager;

    void setVarsOnEnd();
    void processTweenChain();
    void doNextTween(const std::shared_ptr<GxTween>& next, std::vector<std::shared_ptr<GxTween>> rest);
    void setChain(std::vector<std::shared_ptr<GxTween>> tweens);
    void restart();
    /// The time past the delay, as the delay setters keep it.
    [[nodiscard]] double progressSeconds() const;

    std::int32_t _type = ONESHOT;
    double _startDelay = 0;
    double _loopDelay = 0;
    bool _running = false;           // the current run passed its delay and called onStart
    bool _waitingForRestart = false; // a loop ended while inactive; set_active(true) starts the next run
    bool _destroyed = false;
    std::int32_t _listings = 0;                           // entries on the manager's list
    std::vector<std::shared_ptr<GxTween>> _chainedTweens; // run one after another when this tween ends
};
