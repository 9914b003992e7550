/*
 * Turns a list of nodes into a velocity for the attached object, frame by frame. A start or
 * restart picks the first index and the direction; each update compares the distance left with
 * what one frame covers, lets advancePath snap the object and choose the next index on arrival,
 * then aims at the node. The object's position travels from referencePoint to calculateVelocity in
 * one static point shared by all paths, so the first must run right before the second. Ending a
 * path gives the object its immovable flag back. Points taken from the pool are recorded apart
 * from the list, because a list may also hold the caller's points.
 */
#include "gx/util/GxPath.h"

#include "gx/GxObject.h"
#include "gx/math/GxMath.h"
#include "gx/math/GxPoint.h"

#include <algorithm>
#include <cmath>

namespace
{
// Shared scratch points of every path: used only inside one call, never returned to the pool.
GxPoint& scratchReference()
{
    static GxPoint* point = GxPoint::get();
    return *point;
}

// Separate from scratchReference because calculateVelocity needs both points at once.
GxPoint& scratchTarget()
{
    static GxPoint* point = GxPoint::get();
    return *point;
}

// Pivot for turning a velocity, which is a direction measured from zero, so this point must stay
// at (0, 0).
GxPoint& origin()
{
    static GxPoint* point = GxPoint::get();
    return *point;
}

bool samePlace(const GxPoint& a, const GxPoint& b)
{
    return GxMath::equal(a.x, b.x) && GxMath::equal(a.y, b.y);
}
} // namespace

// The list pointer is never left null, here or in start, set_nodes and destroy, because the node
// methods dereference it unchecked.
GxPath::GxPath(const std::shared_ptr<GxPointList>& nodes)
    : _nodes(nodes ? std::make_shared<GxPointList>(*nodes) : std::make_shared<GxPointList>())
{
}

GxPath& GxPath::reset()
{
    autoCenter = true;
    return *this;
}

GxPath& GxPath::setProperties(double pathSpeed, std::int32_t mode, bool autoRotate)
{
    // Direction comes from the mode, so a speed of -80 is stored as 80.
    speed = std::fabs(pathSpeed);
    _mode = mode;
    _autoRotate = autoRotate;
    return *this;
}

GxPath& GxPath::start(const std::shared_ptr<GxPointList>& nodes, double pathSpeed, std::int32_t mode, bool autoRotate,
                      bool byReference)
{
    if (nodes)
        _nodes = byReference ? nodes : std::make_shared<GxPointList>(*nodes);
    // Must precede restart, which reads the mode to choose the end to begin from.
    setProperties(pathSpeed, mode, autoRotate);
    if (length() > 0)
        restart();
    return *this;
}

GxPath& GxPath::restart()
{
    finished = false;
    // The immovable flag is taken over at the next update rather than here. The object is not
    // moved either; it travels to the starting node.
    _firstUpdate = true;
    active = length() > 0;
    if (!active)
        return *this;
    if ((_mode & BACKWARD) != 0 || (_mode & LOOP_BACKWARD) != 0)
    {
        nodeIndex = length() - 1;
        _inc = -1;
    }
    else
    {
        nodeIndex = 0;
        _inc = 1;
    }
    return *this;
}

GxPath& GxPath::setNode(std::int32_t index)
{
    // The inner max keeps the upper bound at 0 for an empty list, since std::clamp needs its
    // bounds in order.
    nodeIndex = std::clamp(index, 0, std::max(length() - 1, 0));
    // With four nodes going forward, setNode(1) snaps the object to node 1 and leaves nodeIndex at
    // 2. Choosing the last node ends a forward path and runs its callback.
    advancePath();
    return *this;
}

void GxPath::update(double elapsed)
{
    const std::shared_ptr<GxObject> target = object.lock();
    // A node list edited under a running path leaves nothing to steer to.
    if (!target || nodeAt(nodeIndex) == nullptr)
        return;
    if (_firstUpdate)
    {
        // A restart while running must not record the flag the path itself set.
        if (!_wasObjectImmovable)
            _wasObjectImmovable = target->immovable;
        target->set_immovable(true);
        _firstUpdate = false;
    }
    const bool horizontal = (_mode & HORIZONTAL_ONLY) != 0;
    const bool vertical = (_mode & VERTICAL_ONLY) != 0;
    GxPoint* node = nodeAt(nodeIndex);
    const GxPoint& reference = referencePoint(*target, autoCenter);
    const double dx = node->x - reference.x;
    const double dy = node->y - reference.y;
    const double step = elapsed * speed;
    const double distance = horizontal ? std::fabs(dx) : vertical ? std::fabs(dy) : GxMath::vectorLength(dx, dy);
    // Arrival means that this frame's travel would overshoot: at speed 100 and 0.02 seconds the
    // step is 2, so a node 1.5 away is reached and one 2.5 away is not.
    if (step > distance)
        node = advancePath();
    // The completion callback may have detached the object.
    const std::shared_ptr<GxObject> steered = object.lock();
    if (!steered || speed == 0)
        return;
    if (node != nullptr)
    {
        // Measured again because advancePath may have snapped the object; this also fills the
        // scratch point that calculateVelocity reads.
        const GxPoint& now = referencePoint(*steered, autoCenter);
        if (samePlace(now, *node))
            steered->velocity->set(0, 0);
        else
            calculateVelocity(*node, horizontal, vertical);
    }
    if (_autoRotate)
    {
        // Spin is cleared so that the object's own rotation does not turn it off the heading.
        steered->angularVelocity = 0;
        steered->angularAcceleration = 0;
        steered->set_angle(angle);
    }
    // Stops the object after the velocity set above. A callback that restarted the path has
    // cleared the flag, so the path then carries on.
    if (finished)
        cancel();
}

// Precondition: the shared scratch point holds this object's reference point, as update arranges.
void GxPath::calculateVelocity(const GxPoint& node, bool horizontal, bool vertical)
{
    const std::shared_ptr<GxObject> target = object.lock();
    if (!target)
        return;
    const GxPoint& point = scratchReference();
    GxPoint& velocity = *target->velocity;
    // An axis-only path never writes the other axis, and holds still on its own axis once it is level with
    // the node, so that the arrival test passes on at the next frame instead of the object drifting away.
    if (horizontal || (!vertical && point.y == node.y))
    {
        if (horizontal && point.x == node.x)
            velocity.set_x(0);
        else
        {
            // On a level stretch the full speed goes to one axis: from (0, 50) to (200, 50) at
            // speed 100 the velocity is (100, 0) and the angle 90.
            velocity.set_x(point.x < node.x ? speed : -speed);
            angle = velocity.x < 0 ? -90 : 90;
        }
        if (!horizontal)
            velocity.set_y(0);
    }
    else if (vertical || point.x == node.x)
    {
        if (vertical && point.y == node.y)
            velocity.set_y(0);
        else
        {
            velocity.set_y(point.y < node.y ? speed : -speed);
            angle = velocity.y < 0 ? 0 : 180;
        }
        if (!vertical)
            velocity.set_x(0);
    }
    else
    {
        // A copy, so that a weak node handed over by reference does not go back to the pool here.
        GxPoint& towards = scratchTarget();
        towards.set(node.x, node.y);
        GxPoint& from = scratchReference();
        angle = from.angleBetween(&towards);
        // Starts as straight up, heading 0, at full speed; turning it by the angle changes the
        // direction and keeps the length.
        velocity.set(0, -speed);
        velocity.rotate(&origin(), angle);
    }
}

GxPoint* GxPath::advancePath(bool snap)
{
    const std::shared_ptr<GxObject> target = object.lock();
    GxPoint* node = nodeAt(nodeIndex);
    if (snap && node != nullptr && target)
    {
        if ((_mode & VERTICAL_ONLY) == 0)
        {
            target->set_x(node->x);
            // The node marks the centre, so a node at x 100 puts an object 16 wide at 92.
            if (autoCenter)
                target->set_x(target->x - target->get_width() * 0.5);
        }
        if ((_mode & HORIZONTAL_ONLY) == 0)
        {
            target->set_y(node->y);
            if (autoCenter)
                target->set_y(target->y - target->get_height() * 0.5);
        }
    }
    nodeIndex += _inc;
    const std::int32_t count = length();
    // The first matching mode bit wins. FORWARD has no bit and is the final branch, and the axis
    // flags use other bits, so they do not disturb the choice.
    if ((_mode & BACKWARD) != 0)
    {
        if (nodeIndex < 0)
        {
            nodeIndex = 0;
            // The end state is set before the callback runs, so a restart made in the callback is
            // not undone.
            onEnd();
            complete();
        }
    }
    else if ((_mode & LOOP_FORWARD) != 0)
    {
        if (nodeIndex >= count)
        {
            nodeIndex = 0;
            complete();
        }
    }
    else if ((_mode & LOOP_BACKWARD) != 0)
    {
        if (nodeIndex < 0)
        {
            nodeIndex = std::max(count - 1, 0);
            complete();
        }
    }
    else if ((_mode & YOYO) != 0)
    {
        if (_inc > 0 && nodeIndex >= count)
        {
            // The end node was just reached, so the turn skips it: four nodes are visited as 0, 1,
            // 2, 3, 2, 1, 0, 1.
            nodeIndex = count < 2 ? 0 : count - 2;
            _inc = -_inc;
            complete();
        }
        else if (_inc <= 0 && nodeIndex < 0)
        {
            nodeIndex = count <= 1 ? 0 : 1;
            _inc = -_inc;
            complete();
        }
    }
    else if (nodeIndex >= count)
    {
        nodeIndex = count - 1;
        onEnd();
        complete();
    }
    // Looked up after the callback, so a restart or setNode made there decides the node returned.
    return nodeAt(nodeIndex);
}

GxPath& GxPath::cancel()
{
    // Unlike reaching the last node, cancelling does not run onComplete.
    onEnd();
    if (const std::shared_ptr<GxObject> target = object.lock())
        target->velocity->set(0, 0);
    return *this;
}

void GxPath::onEnd()
{
    finished = true;
    active = false;
    if (_wasObjectImmovable)
        if (const std::shared_ptr<GxObject> target = object.lock())
            target->set_immovable(*_wasObjectImmovable);
    // Emptied so that a second call, as when update cancels a path that advancePath has ended,
    // leaves the object's flag alone.
    _wasObjectImmovable.reset();
}

void GxPath::destroy()
{
    if (_nodes)
    {
        // Needs _ownPoints still filled, so that list is cleared only afterwards. A list shared by
        // reference is emptied for its other holders too.
        for (GxPoint* node : *_nodes)
            if (owns(node))
                node->put();
        _nodes->clear();
    }
    _ownPoints.clear();
    // An empty list rather than none, so that a call on a destroyed path finds nothing to do.
    _nodes = std::make_shared<GxPointList>();
    object.reset();
    onComplete = nullptr;
    active = false;
}

GxPath& GxPath::add(double x, double y)
{
    GxPoint* point = GxPoint::get(x, y);
    _ownPoints.push_back(point);
    _nodes->push_back(point);
    return *this;
}

GxPath& GxPath::addAt(double x, double y, std::int32_t index)
{
    if (index < 0)
        return *this;
    GxPoint* point = GxPoint::get(x, y);
    _ownPoints.push_back(point);
    insertAt(point, index);
    return *this;
}

GxPath& GxPath::addPoint(GxPoint* point, bool byReference)
{
    if (point == nullptr)
        return *this;
    if (byReference)
    {
        _nodes->push_back(point);
        return *this;
    }
    return add(point->x, point->y);
}

GxPath& GxPath::addPointAt(GxPoint* point, std::int32_t index, bool byReference)
{
    if (point == nullptr || index < 0)
        return *this;
    if (byReference)
    {
        insertAt(point, index);
        return *this;
    }
    return addAt(point->x, point->y, index);
}

GxPoint* GxPath::remove(GxPoint* point)
{
    const auto it = std::find(_nodes->begin(), _nodes->end(), point);
    if (point == nullptr || it == _nodes->end())
        return nullptr;
    _nodes->erase(it);
    // The caller holds the point now; without this, adding it again by reference would let destroy
    // put it in the pool.
    forget(point);
    return point;
}

GxPoint* GxPath::removeAt(std::int32_t index)
{
    const std::int32_t count = length();
    if (count == 0)
        return nullptr;
    std::int32_t position = index;
    // With five nodes, index 9 gives 4, -2 gives 3 and -9 gives 0.
    if (index >= count - 1)
        position = count - 1;
    else if (index < 0)
        position = std::max(count + index, 0);
    GxPoint* point = (*_nodes)[static_cast<std::size_t>(position)];
    _nodes->erase(_nodes->begin() + position);
    forget(point);
    return point;
}

GxPoint* GxPath::head() const
{
    return _nodes->empty() ? nullptr : _nodes->front();
}

GxPoint* GxPath::tail() const
{
    return _nodes->empty() ? nullptr : _nodes->back();
}

const std::shared_ptr<GxPointList>& GxPath::set_nodes(const std::shared_ptr<GxPointList>& value)
{
    // nodeIndex stays as it was; if the new list is too short for it, update does nothing.
    if (value)
        _nodes = value;
    return _nodes;
}

std::int32_t GxPath::length() const
{
    return static_cast<std::int32_t>(_nodes->size());
}

GxPoint* GxPath::nodeAt(std::int32_t index) const
{
    if (index < 0 || index >= length())
        return nullptr;
    return (*_nodes)[static_cast<std::size_t>(index)];
}

bool GxPath::owns(const GxPoint* point) const
{
    // Compares addresses, so another point with equal coordinates does not count.
    return std::find(_ownPoints.begin(), _ownPoints.end(), point) != _ownPoints.end();
}

void GxPath::forget(const GxPoint* point)
{
    const auto it = std::find(_ownPoints.begin(), _ownPoints.end(), point);
    if (it != _ownPoints.end())
        _ownPoints.erase(it);
}

void GxPath::insertAt(GxPoint* point, std::int32_t index)
{
    // Callers refuse negative indexes first, since the cast would make them huge. Index 7 in a
    // list of three becomes 3, the end.
    const auto position = std::min(static_cast<std::size_t>(index), _nodes->size());
    _nodes->insert(_nodes->begin() + static_cast<std::ptrdiff_t>(position), point);
}

void GxPath::complete()
{
    if (!onComplete)
        return;
    // A copy, so that the callback may clear or replace it while it runs.
    const Callback callback = onComplete;
    callback(*this);
}

// The next call overwrites the result, so callers take what they need first. An object at (10, 20)
// sized 16 by 32 has its centre at (18, 36).
GxPoint& GxPath::referencePoint(GxObject& target, bool centre)
{
    GxPoint& point = scratchReference();
    if (centre)
        point.set(target.x + target.get_width() * 0.5, target.y + target.get_height() * 0.5);
    else
        point.set(target.x, target.y);
    return point;
}
