// Steers one GxObject along a list of nodes at a constant speed: every frame it sets the object's velocity
// toward the node it heads for, and places the object on a node when it arrives. It never moves the object
// itself; the object's own motion step does. The object's path property attaches and detaches it.
#pragma once
#include "gx/util/IGxDestroyable.h"

#include "core/Delegate.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class GxObject;
class GxPoint;

/// A list of nodes; a path shares it when given by reference.
using GxPointList = std::vector<GxPoint*>;

class GxPath : public IGxDestroyable
{
public:
    using Callback = core::Delegate<void(GxPath&)>;

    /// First node to last, then stop.
    static constexpr std::int32_t FORWARD = 0x000000;
    /// Last node to first, then stop.
    static constexpr std::int32_t BACKWARD = 0x000001;
    /// First to last, then from the first again, endlessly.
    static constexpr std::int32_t LOOP_FORWARD = 0x000010;
    /// Last to first, then from the last again, endlessly.
    static constexpr std::int32_t LOOP_BACKWARD = 0x000100;
    /// First to last and back, endlessly.
    static constexpr std::int32_t YOYO = 0x001000;
    /// Added to a mode: only the x axis is steered, measured and snapped.
    static constexpr std::int32_t HORIZONTAL_ONLY = 0x010000;
    /// Added to a mode: only the y axis is steered, measured and snapped.
    static constexpr std::int32_t VERTICAL_ONLY = 0x100000;

    /// A path over a copy of the list (the points themselves are shared, not copied), or an empty one.
    explicit GxPath(const std::shared_ptr<GxPointList>& nodes = nullptr);
    GxPath(const GxPath&) = delete;
    GxPath& operator=(const GxPath&) = delete;

    /// autoCenter = true. Returns the path.
    GxPath& reset();
    /// Stores the speed's magnitude (pixels per second), the mode and the rotation flag. Returns the path.
    GxPath& setProperties(double pathSpeed = 100, std::int32_t mode = FORWARD, bool autoRotate = false);
    /// Takes the nodes (the very list when byReference, else a copy of it) when given, stores the properties
    /// and restarts when there are nodes. Returns the path.
    GxPath& start(const std::shared_ptr<GxPointList>& nodes = nullptr, double pathSpeed = 100,
                  std::int32_t mode = FORWARD, bool autoRotate = false, bool byReference = false);
    /// Runs again from the first node (the last for the backward modes); active only with nodes.
    GxPath& restart();
    /// Places the object on the node at the index (clamped into the list) and heads for the following one.
    GxPath& setNode(std::int32_t index);
    /// One frame: steers the object toward the current node, passing to the next on arrival.
    void update(double elapsed);
    /// Sets the object's velocity and the heading `angle` toward node.
    void calculateVelocity(const GxPoint& node, bool horizontal, bool vertical);
    /// Places the object on the current node (when snap), moves to the next node as the mode says, and
    /// returns it, or nullptr when the index names none.
    GxPoint* advancePath(bool snap = true);
    /// Ends the path now and stops the object. Returns the path.
    GxPath& cancel();
    /// finished, inactive, and the object's own immovable flag back.
    void onEnd();
    /// Puts the nodes that the path made itself back into the point pool (a caller's points stay the
    /// caller's), empties the list and drops the object and the callback.
    void destroy() override;

    // --- nodes (none of these moves nodeIndex) ---

    /// Appends a pooled point at (x, y), owned by the path. Returns the path.
    GxPath& add(double x, double y);
    /// Inserts one at index (at the end past it); a negative index does nothing. Returns the path.
    GxPath& addAt(double x, double y, std::int32_t index);
    /// Appends the point itself when byReference (it stays the caller's), else a pooled copy. Returns the path.
    GxPath& addPoint(GxPoint* point, bool byReference = false);
    /// Inserts as addPoint does at index (at the end past it); a negative index does nothing.
    GxPath& addPointAt(GxPoint* point, std::int32_t index, bool byReference = false);
    /// Takes that very point out of the list and hands it to the caller; nullptr when it is not a node.
    GxPoint* remove(GxPoint* point);
    /// Takes out the node at index (the last one from the last index on; negative counts from the end, and
    /// before the first means the first) and hands it to the caller; nullptr for an empty list.
    GxPoint* removeAt(std::int32_t index);
    [[nodiscard]] GxPoint* head() const;
    [[nodiscard]] GxPoint* tail() const;
    /// The list itself.
    [[nodiscard]] const std::shared_ptr<GxPointList>& get_nodes() const { return _nodes; }
    /// Makes that very list the path's (null keeps the current one); returns the list in use.
    const std::shared_ptr<GxPointList>& set_nodes(const std::shared_ptr<GxPointList>& value);
    [[nodiscard]] std::int32_t get_mode() const { return _mode; }

    /// Pixels per second.
    double speed = 0;
    /// Heading of the last velocity, degrees: 0 up, 90 right, 180 down, -90 left.
    double angle = 0;
    /// Steer and place the object's centre instead of its top-left corner.
    bool autoCenter = true;
    /// The object's update calls update() only while this is true.
    bool active = false;
    /// At the end of a one-way path, and at every wrap or turn of a looping one.
    Callback onComplete;
    /// The node being steered to.
    std::int32_t nodeIndex = 0;
    /// Set at the end of a one-way path, and by cancel().
    bool finished = false;
    /// Not owned; set and cleared by the object's path property.
    std::weak_ptr<GxObject> object;

private:
    [[nodiscard]] std::int32_t length() const;
    [[nodiscard]] GxPoint* nodeAt(std::int32_t index) const;
    [[nodiscard]] bool owns(const GxPoint* point) const;
    void forget(const GxPoint* point);
    void insertAt(GxPoint* point, std::int32_t index);
    void complete();
    /// Writes the object's reference point (its centre with autoCenter) into the shared scratch point.
    static GxPoint& referencePoint(GxObject& target, bool centre);

    std::shared_ptr<GxPointList> _nodes;
    std::int32_t _mode = FORWARD;
    std::int32_t _inc = 1;
    bool _autoRotate = false;
    std::optional<bool> _wasObjectImmovable; // the object's flag before the path took it over
    bool _firstUpdate = false;
    std::vector<GxPoint*> _ownPoints; // nodes the path took from the pool; only these go back
};
