/*
 * Places the objects of a display tree, measures and hit-tests them, and carries events and stage
 * membership through the tree. Points go from local space to the root through the content matrix
 * of the object and its ancestors, and come back through the inverse. Bounds are gathered down the
 * tree into one rectangle that the recursion shares. Events run down the ancestors, at the target,
 * then back up. Joining and leaving the stage calls listeners midway, so the tree may have changed
 * when a dispatch returns.
 */
#include "kit/DisplayObject.h"

#include "kit/BitmapData.h"
#include "kit/DisplayObjectContainer.h"
#include "kit/Graphics.h"
#include "kit/KitMath.h"
#include "kit/LoaderInfo.h"
#include "kit/Stage.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace kit
{
namespace
{
// While any is false, b holds nothing yet, so the first point replaces it with a zero-size
// rectangle. Without the flag, the origin would be counted into bounds that lie elsewhere.
void addPoint(const Matrix& m, double x, double y, Rectangle& b, bool& any)
{
    const double px = m.transformX(x, y), py = m.transformY(x, y);
    if (!any)
    {
        b = Rectangle{px, py, 0, 0};
        any = true;
        return;
    }
    const double l = std::min(b.x, px), t = std::min(b.y, py);
    const double r = std::max(b.right(), px), btm = std::max(b.bottom(), py);
    b = Rectangle{l, t, r - l, btm - t};
}

// All four corners are needed because a turn can make a different corner the extreme one. A 10 by
// 20 rectangle at the origin turned 90 degrees spans x -20..0 and y 0..10.
void addRect(const Matrix& m, const Rectangle& r, Rectangle& b, bool& any)
{
    addPoint(m, r.x, r.y, b, any);
    addPoint(m, r.right(), r.y, b, any);
    addPoint(m, r.x, r.bottom(), b, any);
    addPoint(m, r.right(), r.bottom(), b, any);
}
} // namespace

DisplayObject::DisplayObject() = default;
DisplayObject::~DisplayObject() = default;

DisplayObject* DisplayObject::get_root()
{
    DisplayObject* o = this;
    while (o->_parent)
        o = o->_parent;
    return o;
}

Matrix DisplayObject::localMatrix() const
{
    double cs = 1, sn = 0;
    detail::degreesCosSin(_rotation, cs, sn);
    Matrix m;
    m.a = cs * _scaleX;
    m.b = sn * _scaleX;
    m.c = -sn * _scaleY;
    m.d = cs * _scaleY;
    m.tx = _x;
    m.ty = _y;
    return m;
}

Matrix DisplayObject::contentMatrix() const
{
    if (!_scrollRect)
        return localMatrix();
    // The shift is applied before scale and rotation, so the clip's top left corner lands on the
    // object's position. With a scrollRect x of 30, scaleX 2 and x 100, local 30 maps to 100 and
    // local 40 to 120.
    Matrix shift;
    shift.tx = -_scrollRect->x;
    shift.ty = -_scrollRect->y;
    return detail::concat(shift, localMatrix());
}

Matrix DisplayObject::concatenatedMatrix() const
{
    Matrix m = contentMatrix();
    for (const DisplayObject* p = _parent; p; p = p->_parent)
        m.concat(p->contentMatrix());
    return m;
}

ColorTransform DisplayObject::effectiveColorTransform() const
{
    ColorTransform ct = _colorTransform;
    // NaN is caught before the clamp because comparisons with it are false; it counts as fully
    // transparent. An alpha of 0.5 on a multiplier of 0.5 gives 0.25, and the stored _alpha stays
    // as it was.
    const double a = std::isnan(_alpha) ? 0.0 : detail::clamp01(_alpha);
    ct.alphaMultiplier *= a;
    return ct;
}

double DisplayObject::get_mouseX() const
{
    const Stage* s = get_stage();
    return s ? globalToLocal(Point{s->pointerX(), s->pointerY()}).x : 0.0;
}

double DisplayObject::get_mouseY() const
{
    const Stage* s = get_stage();
    return s ? globalToLocal(Point{s->pointerX(), s->pointerY()}).y : 0.0;
}

Point DisplayObject::localToGlobal(const Point& local) const
{
    const Matrix m = concatenatedMatrix();
    return Point{m.transformX(local.x, local.y), m.transformY(local.x, local.y)};
}

Point DisplayObject::globalToLocal(const Point& global) const
{
    Matrix m = concatenatedMatrix();
    // A scale of 0 here or on an ancestor flattens the space, so no single local point exists and
    // the origin is returned.
    if (!m.invert())
        return Point{0, 0};
    return Point{m.transformX(global.x, global.y), m.transformY(global.x, global.y)};
}

std::optional<Rectangle> DisplayObject::contentBounds()
{
    BitmapData* b = contentBitmap();
    if (!b || b->get_width() <= 0 || b->get_height() <= 0)
        return std::nullopt;
    return Rectangle{0, 0, static_cast<double>(b->get_width()), static_cast<double>(b->get_height())};
}

// toSpace must already include this object's own content matrix; a child's matrix is put in front
// of it on the way down. Invisible children count too.
void DisplayObject::collectBounds(const Matrix& toSpace, Rectangle& bounds, bool& any)
{
    // A clip stands for the whole object: its full size counts even when the content is smaller or
    // empty, and children are not visited.
    if (_scrollRect)
    {
        addRect(toSpace, *_scrollRect, bounds, any);
        return;
    }
    if (const auto r = contentBounds())
        addRect(toSpace, *r, bounds, any);
    if (Graphics* g = graphicsOrNull())
        if (const auto r = g->bounds())
            addRect(toSpace, *r, bounds, any);
    if (auto* container = dynamic_cast<DisplayObjectContainer*>(this))
        for (const auto& child : container->children())
            child->collectBounds(detail::concat(child->contentMatrix(), toSpace), bounds, any);
}

Rectangle DisplayObject::getBounds(const DisplayObject* targetSpace)
{
    Matrix m;
    // Goes through the root: own space to root, then root to target. That is meaningful only when
    // both objects are in the same tree. For the object itself the matrix stays the identity.
    if (targetSpace && targetSpace != this)
    {
        Matrix toTarget = targetSpace->concatenatedMatrix();
        if (!toTarget.invert())
            return Rectangle{};
        m = detail::concat(concatenatedMatrix(), toTarget);
    }
    Rectangle b;
    bool any = false;
    collectBounds(m, b, any);
    return any ? b : Rectangle{};
}

double DisplayObject::get_width()
{
    Rectangle b;
    bool any = false;
    // Measured in the parent's space, so rotation counts: a 100 by 50 picture turned 90 degrees
    // reports a width of 50.
    collectBounds(contentMatrix(), b, any);
    return any ? b.width : 0.0;
}

double DisplayObject::get_height()
{
    Rectangle b;
    bool any = false;
    collectBounds(contentMatrix(), b, any);
    return any ? b.height : 0.0;
}

void DisplayObject::set_width(double value)
{
    // The object's own space leaves out its scale, so the new scale replaces the old one: content
    // 50 wide set to 100 gets scaleX 2. Zero-width content keeps its scale, which avoids a
    // division by zero.
    const Rectangle local = getBounds(this);
    if (local.width != 0)
        _scaleX = value / local.width;
}

void DisplayObject::set_height(double value)
{
    const Rectangle local = getBounds(this);
    if (local.height != 0)
        _scaleY = value / local.height;
}

// Takes the point in this object's own space and stops at the first hit, trying the clip, the
// content, the graphics and then the children, whose points are mapped through their inverse
// matrices.
bool DisplayObject::hitContent(double localX, double localY, bool shapeFlag)
{
    if (_scrollRect && !_scrollRect->contains(localX, localY))
        return false;
    if (const auto r = contentBounds(); r && r->contains(localX, localY))
    {
        if (!shapeFlag)
            return true;
        // The top byte of the pixel is its alpha, so any value but 0 is a hit. Flooring picks the
        // pixel that holds the point: 3.7 reads column 3. Content bounds without a bitmap count as
        // solid.
        BitmapData* b = contentBitmap();
        if (!b ||
            (b->getPixel32(static_cast<int>(std::floor(localX)), static_cast<int>(std::floor(localY))) >> 24) != 0)
            return true;
    }
    if (Graphics* g = graphicsOrNull())
        if (const auto r = g->bounds(); r && r->contains(localX, localY))
            return true;
    if (auto* container = dynamic_cast<DisplayObjectContainer*>(this))
        for (const auto& child : container->children())
        {
            // Hidden children are skipped only in the shape test; the bounds test counts them, as
            // collectBounds does.
            if (!child->get_visible() && shapeFlag)
                continue;
            Matrix inv = child->contentMatrix();
            if (!inv.invert())
                continue;
            if (child->hitContent(inv.transformX(localX, localY), inv.transformY(localX, localY), shapeFlag))
                return true;
        }
    return false;
}

bool DisplayObject::hitTestPoint(double stageX, double stageY, bool shapeFlag)
{
    Matrix inv = concatenatedMatrix();
    if (!inv.invert())
        return false;
    return hitContent(inv.transformX(stageX, stageY), inv.transformY(stageX, stageY), shapeFlag);
}

std::optional<double> DisplayObject::getNumericProperty(std::string_view name)
{
    if (name == "x")
        return _x;
    if (name == "y")
        return _y;
    if (name == "scaleX")
        return _scaleX;
    if (name == "scaleY")
        return _scaleY;
    if (name == "rotation")
        return _rotation;
    if (name == "alpha")
        return _alpha;
    // Width and height go through the virtual getters, so a subclass that overrides them is read
    // correctly by name.
    if (name == "width")
        return get_width();
    if (name == "height")
        return get_height();
    return std::nullopt;
}

bool DisplayObject::setNumericProperty(std::string_view name, double value)
{
    if (name == "x")
        _x = value;
    else if (name == "y")
        _y = value;
    else if (name == "scaleX")
        _scaleX = value;
    else if (name == "scaleY")
        _scaleY = value;
    else if (name == "rotation")
        _rotation = value;
    else if (name == "alpha")
        _alpha = value;
    else if (name == "width")
        set_width(value);
    else if (name == "height")
        set_height(value);
    else
        return false;
    return true;
}

bool DisplayObject::willTrigger(std::string_view type) const
{
    for (const DisplayObject* o = this; o; o = o->_parent)
        if (o->hasEventListener(type))
            return true;
    return false;
}

bool DisplayObject::dispatchEvent(Event& event)
{
    // Cleared so that an event object stopped in an earlier dispatch can be sent again.
    event._stopped = false;
    event._stoppedImmediately = false;
    event._target = this;
    // The path is fixed before any listener runs; ancestors are kept alive until the event is done.
    static constexpr std::size_t MAX_DEPTH = 64;
    // Holds the nearest 64 ancestors, parent first; any beyond that are not called. An entry in
    // keep is null when the ancestor is not owned by a shared_ptr.
    std::array<std::shared_ptr<EventDispatcher>, MAX_DEPTH> keep;
    std::array<DisplayObject*, MAX_DEPTH> path{};
    std::size_t depth = 0;
    for (DisplayObject* p = _parent; p && depth < MAX_DEPTH; p = p->_parent)
    {
        path[depth] = p;
        keep[depth] = p->weak_from_this().lock();
        ++depth;
    }
    // Keeps this object alive if a listener drops the last other reference to it.
    const std::shared_ptr<EventDispatcher> self = weak_from_this().lock();

    // Counts down because the parent is at index 0: with three ancestors the order is 2, 1, 0,
    // root first. This phase also runs for events that do not bubble.
    for (std::size_t i = depth; i-- > 0;)
    {
        if (!path[i]->hasListenerInPhase(event.type(), true))
            continue;
        event._phase = EventPhase::CAPTURING_PHASE;
        path[i]->callListeners(event, true);
        if (event._stopped)
            return !event._defaultPrevented;
    }
    event._phase = EventPhase::AT_TARGET;
    callListeners(event, false);
    if (event._stopped || !event._bubbles)
        return !event._defaultPrevented;
    for (std::size_t i = 0; i < depth; ++i)
    {
        event._phase = EventPhase::BUBBLING_PHASE;
        path[i]->callListeners(event, false);
        if (event._stopped)
            break;
    }
    return !event._defaultPrevented;
}

void DisplayObject::attachToStage(Stage* stage)
{
    // Makes a second call harmless: a child that a listener has already attached gets no second
    // event.
    if (_stage == stage)
        return;
    // The pointer is set and the hook has run before the event, so listeners already find the
    // stage.
    _stage = stage;
    onStageChanged(stage);
    Event added(Event::ADDED_TO_STAGE);
    dispatchEvent(added);
    if (auto* container = dynamic_cast<DisplayObjectContainer*>(this))
    {
        // Re-read the list each step: listeners may add or remove children meanwhile.
        for (std::size_t i = 0; i < container->children().size(); ++i)
        {
            const std::shared_ptr<DisplayObject> child = container->children()[i];
            // A listener may have taken this object off the stage again; the remaining children
            // must then not be attached.
            if (_stage == stage)
                child->attachToStage(stage);
        }
    }
}

void DisplayObject::detachFromStage()
{
    if (!_stage)
        return;
    // The event goes out while _stage is still set, so listeners can reach the stage one last
    // time. The pointer is cleared only after the children have left.
    Event removed(Event::REMOVED_FROM_STAGE);
    dispatchEvent(removed);
    if (auto* container = dynamic_cast<DisplayObjectContainer*>(this))
        for (std::size_t i = 0; i < container->children().size(); ++i)
        {
            const std::shared_ptr<DisplayObject> child = container->children()[i];
            child->detachFromStage();
        }
    _stage = nullptr;
    onStageChanged(nullptr);
}

// Clears the pointers of the whole subtree without events or onStageChanged, unlike
// detachFromStage.
void DisplayObject::forgetStage()
{
    _stage = nullptr;
    if (auto* container = dynamic_cast<DisplayObjectContainer*>(this))
        for (const auto& child : container->children())
            child->forgetStage();
}
} // namespace kit
