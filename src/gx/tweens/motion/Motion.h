// The base of the tweens that move a GxObject: it holds the position a subclass computes, places the object
// there, and keeps the object immovable while the motion runs.
#pragma once
#include "gx/tweens/GxTween.h"

#include <cstdint>
#include <memory>
#include <vector>

class GxObject;
class GxPoint;

class Motion : public GxTween
{
public:
    explicit Motion(GxTweenOptions options = {}, const std::shared_ptr<GxTweenManager>& tweenManager = nullptr);

    /// Moves this object (not owned), remembering its immovable flag and making it immovable. A null object
    /// is a misuse and is ignored. Returns the motion.
    Motion& setObject(const std::shared_ptr<GxObject>& object);
    /// The clock, then the object is placed at the position as it stands (the one the subclass computed in
    /// its previous update).
    void update(double elapsed) override;
    /// Places the object, while there is one, at (x, y) with its setPosition.
    void postUpdate();
    /// Gives the object its own immovable flag back, then the tween's end.
    void onEnd() override;
    /// Drops the object too.
    void destroy() override;

    /// The current position, computed by the subclass from scale.
    double x = 0;
    double y = 0;

protected:
    /// The duration that covers length at speed pixels per second; a figure of no length takes none.
    [[nodiscard]] static double durationFromSpeed(double length, double speed);
    /// How far progress s is along the segment from progress from to progress to, 0 to 1; a segment of no
    /// length is at its start.
    [[nodiscard]] static double segmentShare(double s, double from, double to);
    /// The path point at index modulo the number of points (the remainder keeps the sign of index, so a
    /// negative index that is not a multiple of the count gives nullptr); throws core::Error without points.
    [[nodiscard]] static GxPoint* pathPoint(const std::vector<GxPoint*>& points, std::int32_t index);

    std::weak_ptr<GxObject> _object;
    bool _hasObject = false;
    bool _wasObjectImmovable = false;
};
