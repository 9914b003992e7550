// Owns the running tweens, updates the active ones once per update step, finishes those that ran out after the
// walk, and makes new tweens of every kind. Runs as a plugin; empties itself whenever the state switches.
#pragma once
#include "gx/GxBasic.h"
#include "gx/math/GxPoint.h"
#include "gx/tweens/GxTween.h"

#include "core/Delegate.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class SignalFrontEnd;

class GxTweenManager : public GxBasic
{
public:
    /// Invisible, and subscribed to the engine's state-switch signal when the engine's signals exist.
    /// Must be held by a std::shared_ptr, since the tweens it makes refer back to it.
    GxTweenManager();
    ~GxTweenManager() override;

    // --- creators: each returns its tween started and listed ---

    std::shared_ptr<VarTween> tween(const std::shared_ptr<core::NumericProperties>& object, GxTweenValues values,
                                    double duration = 1, GxTweenOptions options = {});
    std::shared_ptr<NumTween> num(double fromValue, double toValue, double duration = 1, GxTweenOptions options = {},
                                  core::Delegate<void(double)> tweenFunction = nullptr);
    std::shared_ptr<AngleTween> angle(const std::shared_ptr<core::NumericProperties>& sprite, double fromAngle,
                                      double toAngle, double duration = 1, GxTweenOptions options = {});
    std::shared_ptr<ColorTween> color(const std::shared_ptr<core::NumericProperties>& sprite, double duration = 1,
                                      std::uint32_t fromColor = 0, std::uint32_t toColor = 0,
                                      GxTweenOptions options = {});

    // Motion creators: the object (not owned) is made immovable while its motion runs. durationOrSpeed is
    // seconds, or pixels per second along the figure when useDuration is false. The path creators copy the
    // caller's points (which stay the caller's) and throw core::Error for a path too short to run.
    // Each is defined beside its tween class, in gx/tweens/motion/.

    std::shared_ptr<LinearMotion> linearMotion(const std::shared_ptr<GxObject>& object, double fromX, double fromY,
                                               double toX, double toY, double durationOrSpeed = 1,
                                               bool useDuration = true, GxTweenOptions options = {});
    std::shared_ptr<QuadMotion> quadMotion(const std::shared_ptr<GxObject>& object, double fromX, double fromY,
                                           double controlX, double controlY, double toX, double toY,
                                           double durationOrSpeed = 1, bool useDuration = true,
                                           GxTweenOptions options = {});
    std::shared_ptr<CubicMotion> cubicMotion(const std::shared_ptr<GxObject>& object, double fromX, double fromY,
                                             double aX, double aY, double bX, double bY, double toX, double toY,
                                             double durationSeconds = 1, GxTweenOptions options = {});
    std::shared_ptr<CircularMotion> circularMotion(const std::shared_ptr<GxObject>& object, double centerX,
                                                   double centerY, double radius, double angleDegrees, bool clockwise,
                                                   double durationOrSpeed = 1, bool useDuration = true,
                                                   GxTweenOptions options = {});
    std::shared_ptr<LinearPath> linearPath(const std::shared_ptr<GxObject>& object, const std::vector<GxPoint*>* points,
                                           double durationOrSpeed = 1, bool useDuration = true,
                                           GxTweenOptions options = {});
    std::shared_ptr<QuadPath> quadPath(const std::shared_ptr<GxObject>& object, const std::vector<GxPoint*>* points,
                                       double durationOrSpeed = 1, bool useDuration = true,
                                       GxTweenOptions options = {});

    // --- the list ---

    /// Updates every active tween (re-reading the length, so tweens added meanwhile run in the same walk),
    /// then finishes those that reached their end, in the order they did. A tween cancelled or taken off the
    /// list in between is not finished.
    void update(double elapsed) override;
    /// Appends a tween made elsewhere (no duplicate test), starting it when asked; null is ignored. A tween
    /// without a manager takes this one.
    template <typename T> std::shared_ptr<T> add(std::shared_ptr<T> tween, bool start = false)
    {
        if (!tween)
            return nullptr;
        addTween(tween, start);
        return tween;
    }
    /// Deactivates the tween, destroys it when asked and takes it off the list (the last tween moves into its
    /// place); a tween that is not listed is only deactivated and destroyed. Null is ignored.
    GxTween* remove(GxTween* tween, bool destroy = true);
    template <typename T> std::shared_ptr<T> remove(const std::shared_ptr<T>& tween, bool destroy = true)
    {
        remove(static_cast<GxTween*>(tween.get()), destroy);
        return tween;
    }
    /// Removes and destroys every tween without calling any of their callbacks.
    void clear();
    /// Brings every active tween that does not loop to its end in one update; the next update finishes them.
    void completeAll();
    /// Calls fn with each tween in list order, re-reading the length; a null fn is ignored.
    void forEach(const std::function<void(GxTween&)>& fn);
    /// Stops the plugin front end updating it and stops listening to state switches; the tweens stay listed.
    void destroy() override;

    [[nodiscard]] const std::vector<std::shared_ptr<GxTween>>& tweens() const { return _tweens; }
    [[nodiscard]] static const core::ClassInfo& CLASS_INFO();
    [[nodiscard]] const core::ClassInfo* classInfo() const override { return &CLASS_INFO(); }

private:
    void addTween(const std::shared_ptr<GxTween>& tween, bool start);
    /// This manager as the owner its tweens refer back to.
    [[nodiscard]] std::shared_ptr<GxTweenManager> self();
    /// Appends a tween that a creator made and started.
    template <typename T> std::shared_ptr<T> list(std::shared_ptr<T> tween)
    {
        ++tween->_listings;
        _tweens.push_back(tween);
        return tween;
    }
    /// A path tween through copies of the points, measured first so that a path that cannot run throws before
    /// the object is made immovable.
    template <typename Path>
    std::shared_ptr<Path> path(const std::shared_ptr<GxObject>& object, const std::vector<GxPoint*>* pathPoints,
                               double durationOrSpeed, bool useDuration, GxTweenOptions options)
    {
        auto made = std::make_shared<Path>(std::move(options), self());
        if (pathPoints != nullptr)
            for (const GxPoint* point : *pathPoints)
                made->addPoint(point->x, point->y);
        made->updatePath();
        made->setObject(object);
        made->setMotion(durationOrSpeed, useDuration);
        return list(std::move(made));
    }
    void unsubscribe();

    std::vector<std::shared_ptr<GxTween>> _tweens;
    std::weak_ptr<SignalFrontEnd> _signals; // the front end whose stateSwitched we listen to
};
