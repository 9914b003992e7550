/*
 * Moves a box through the world and resolves its collisions with other boxes. Each update first
 * saves the position in last, then runs the path and the motion; the separation functions later
 * read x - last->x and y - last->y as this step's movement, so they belong after both objects'
 * updates and before the next one. They record the sides that met in touching, which the next
 * update shifts into wasTouching. Screen-space queries share the scratch point _point, so its
 * contents last only until the next such query. After destroy() the point fields are cleared, and
 * the guards on _destroyed keep updates and overlap queries from using them.
 */
#include "gx/GxObject.h"

#include "gx/GxCamera.h"
#include "gx/GxG.h"
#include "gx/group/GxTypedGroup.h"
#include "gx/math/GxPoint.h"
#include "gx/math/GxRect.h"
#include "gx/math/GxVelocity.h"
#include "gx/tile/GxBaseTilemap.h"
#include "gx/util/GxDestroyUtil.h"
#include "gx/util/GxPath.h"
#include "gx/util/GxStringUtil.h"
#include "gx/util/LabelValuePair.h"

#include <algorithm>
#include <cmath>

GxObject::GxObject(double objectX, double objectY, double objectWidth, double objectHeight)
{
    // The scratch fields are set here and not in initVars, which does not touch them.
    _rect = &_heldRect;
    _point = &_heldPoint;
    // Virtual calls from a constructor reach only this class's versions, so subclasses finish their own setup.
    x = objectX;
    // Position goes in before initVars, which copies x and y into last; the other order would make
    // the first step look like a jump from (0, 0).
    y = objectY;
    width = objectWidth;
    height = objectHeight;
    GxObject::initVars();
}

GxObject::~GxObject()
{
    // After destroy() the fields are already cleared, so this pass finds nothing left to give
    // back.
    releasePoints();
}

void GxObject::initVars()
{
    // The overlap and separation code compares this number with 3 before it tries the tilemap
    // cast, so plain objects skip that dynamic_cast.
    engineType = 1;
    // Whatever the fields hold is given back before they are pointed at the object's own points;
    // otherwise a pooled point put there earlier would be lost.
    GxDestroyUtil::put(last);
    GxDestroyUtil::put(scrollFactor);
    last = _heldLast.set(x, y);
    scrollFactor = _heldScrollFactor.set(1, 1);
    pixelPerfectPosition = defaultPixelPerfectPosition;
    initMotionVars();
}

void GxObject::initMotionVars()
{
    GxDestroyUtil::put(velocity);
    GxDestroyUtil::put(acceleration);
    GxDestroyUtil::put(drag);
    GxDestroyUtil::put(maxVelocity);
    velocity = _heldVelocity.set(0, 0);
    acceleration = _heldAcceleration.set(0, 0);
    drag = _heldDrag.set(0, 0);
    maxVelocity = _heldMaxVelocity.set(10000, 10000);
}

void GxObject::releasePoints()
{
    // Storing the result of put clears each field, so a second release cannot return the same
    // point again.
    velocity = GxDestroyUtil::put(velocity);
    acceleration = GxDestroyUtil::put(acceleration);
    drag = GxDestroyUtil::put(drag);
    maxVelocity = GxDestroyUtil::put(maxVelocity);
    scrollFactor = GxDestroyUtil::put(scrollFactor);
    last = GxDestroyUtil::put(last);
    _point = GxDestroyUtil::put(_point);
    _rect = GxDestroyUtil::put(_rect);
}

void GxObject::destroy()
{
    // An object held by two groups is destroyed by both; the second call must not give points back twice.
    if (_destroyed)
        return;
    // Set before the base destroy, so a call that comes back into destroy() from there stops at
    // the guard above.
    _destroyed = true;
    GxBasic::destroy();
    releasePoints();
}

void GxObject::update(double elapsed)
{
    // last and velocity are cleared by destroy(), and the lines below would dereference them.
    if (_destroyed)
        return;
    // Must come before the path and the motion, as either may move the object. With x 100,
    // velocity 60 and elapsed 0.5, last keeps 100 while x becomes 130, and separation reads a
    // movement of 30.
    last->set_x(x);
    last->set_y(y);
    // The locked pointer keeps the path alive for the whole call; a path that no longer exists
    // locks to null and is skipped.
    if (const std::shared_ptr<GxPath> steering = path.lock(); steering && steering->active)
        steering->update(elapsed);
    if (moves)
        updateMotion(elapsed);
    // Flags gathered since the previous update become the old ones, and the new step starts with
    // none. justTouched is therefore meaningful after this step's separation has run.
    wasTouching = touching;
    touching = NONE;
}

void GxObject::updateMotion(double elapsed)
{
    double delta = 0;
    // An object that does not turn (at rest, no acceleration, no negative drag to start it) keeps its angle; the
    // setter would be handed the same value, which every setter takes as no change.
    if (angularVelocity != 0 || angularAcceleration != 0 || angularDrag < 0)
    {
        // Half of the speed change is added before the move and half after, so the move uses the
        // average of the old and new speed.
        delta = 0.5 * (GxVelocity::computeVelocity(angularVelocity, angularAcceleration, angularDrag, maxAngular,
                                                   elapsed) -
                       angularVelocity);
        angularVelocity += delta;
        set_angle(angle + angularVelocity * elapsed);
        angularVelocity += delta;
    }

    // If velocity is 0 and computeVelocity returns 10 for an elapsed time of 0.1, delta is 5, the
    // step is 5 * 0.1 = 0.5, and velocity ends at 10.
    delta = 0.5 * (GxVelocity::computeVelocity(velocity->x, acceleration->x, drag->x, maxVelocity->x, elapsed) -
                   velocity->x);
    velocity->set_x(velocity->x + delta);
    // Taken between the two half additions; computed after the second one, it would use the full
    // new speed.
    double step = velocity->x * elapsed;
    velocity->set_x(velocity->x + delta);
    // Goes through the virtual setter, so a subclass that overrides set_x also sees movement made
    // by motion.
    set_x(x + step);

    delta = 0.5 * (GxVelocity::computeVelocity(velocity->y, acceleration->y, drag->y, maxVelocity->y, elapsed) -
                   velocity->y);
    velocity->set_y(velocity->y + delta);
    step = velocity->y * elapsed;
    velocity->set_y(velocity->y + delta);
    set_y(y + step);
}

void GxObject::draw() {}

std::string GxObject::toString() const
{
    // velocity is null once the object is destroyed, and the text must still be printable then.
    const std::string velocityText = velocity ? velocity->toString() : "null";
    return GxStringUtil::getDebugString({LabelValuePair::weak("x", x), LabelValuePair::weak("y", y),
                                         LabelValuePair::weak("w", get_width()), LabelValuePair::weak("h", get_height()),
                                         LabelValuePair::weak("visible", visible),
                                         LabelValuePair::weak("velocity", velocityText)});
}

// ---------------------------------------------------------------- position and size

void GxObject::setPosition(double newX, double newY)
{
    // Each coordinate passes through its own virtual setter, so between the two calls an override
    // sees the new x with the old y.
    set_x(newX);
    set_y(newY);
}

void GxObject::setSize(double newWidth, double newHeight)
{
    set_width(newWidth);
    set_height(newHeight);
}

double GxObject::set_x(double value)
{
    x = value;
    return value;
}

double GxObject::set_y(double value)
{
    y = value;
    return value;
}

double GxObject::set_width(double value)
{
    width = value;
    return value;
}

double GxObject::set_height(double value)
{
    height = value;
    return value;
}

double GxObject::get_width() const
{
    // Collision and overlap code asks for the size through this getter and not the field, so an
    // override changes the box they work with.
    return width;
}

double GxObject::get_height() const
{
    return height;
}

bool GxObject::set_solid(bool value)
{
    // Replaces the whole mask: an object that collided only on UP has all four sides after true,
    // and the earlier choice is not restored by false and then true.
    allowCollisions = value ? ANY : NONE;
    return value;
}

double GxObject::set_angle(double value)
{
    angle = value;
    return value;
}

bool GxObject::set_moves(bool value)
{
    moves = value;
    return value;
}

bool GxObject::set_immovable(bool value)
{
    immovable = value;
    return value;
}

std::optional<bool> GxObject::set_pixelPerfectRender(std::optional<bool> value)
{
    pixelPerfectRender = value;
    return value;
}

std::int32_t GxObject::set_allowCollisions(std::int32_t value)
{
    allowCollisions = value;
    return value;
}

std::shared_ptr<GxPath> GxObject::set_path(const std::shared_ptr<GxPath>& value)
{
    // A path that has expired counts as no path, so passing null then returns early.
    const std::shared_ptr<GxPath> current = path.lock();
    if (value == current)
        return value;
    // The old path lets go of this object first, so it does not go on steering an object that has
    // moved to another path.
    if (current)
        current->object.reset();
    // Works only while a shared_ptr owns this object. In a constructor, for example, the lock
    // gives null and the path receives no object.
    if (value)
        value->object = std::static_pointer_cast<GxObject>(weak_from_this().lock());
    // Only a weak reference is kept, so the caller must hold the path for as long as it should
    // run.
    path = value;
    return value;
}

void GxObject::reset(double resetX, double resetY)
{
    // The object must not be destroyed, because last and velocity are dereferenced below.
    touching = NONE;
    wasTouching = NONE;
    setPosition(resetX, resetY);
    // Makes the jump count as no movement. Without it, a reset from x 0 to x 500 would give
    // separation a sweep of 500 pixels and contacts along the way.
    last->set(x, y);
    // Of the motion points only velocity is zeroed here; an acceleration still set starts the
    // object moving again at the next update.
    velocity->set(0, 0);
    revive();
}

void GxObject::hurt(double damage)
{
    // Health is not clamped: 1 minus 3 leaves -2, and a negative damage raises it.
    health = health - damage;
    if (health <= 0)
        kill();
}

GxObject& GxObject::screenCenter(GxAxes axes)
{
    // Each test excludes the other axis alone, so XY passes both. For a game 640 wide and an
    // object 100 wide, x becomes 320 - 50 = 270.
    if (axes != GxAxes::Y)
        set_x(GxG::width * 0.5 - get_width() * 0.5);
    if (axes != GxAxes::X)
        set_y(GxG::height * 0.5 - get_height() * 0.5);
    return *this;
}

bool GxObject::inWorldBounds() const
{
    // Without world bounds nothing counts as inside.
    const GxRect* bounds = GxG::worldBounds;
    if (bounds == nullptr)
        return false;
    // Partial overlap is enough. With bounds starting at 0, an object 10 wide is outside at x -10
    // and inside at x -9.
    return x + get_width() > bounds->x && x < bounds->x + bounds->width && y + get_height() > bounds->y &&
           y < bounds->y + bounds->height;
}

// ---------------------------------------------------------------- screen queries

GxPoint* GxObject::getScreenPosition(GxPoint* point, GxCamera* camera)
{
    if (point == nullptr)
        point = GxPoint::get();
    if (camera == nullptr)
        camera = GxG::camera.get();
    // The floor is applied to the world position before scroll is subtracted, so a fractional
    // scroll still shows: x 10.7, scroll 3.5 and factor 1 give 10 - 3.5 = 6.5.
    point->set(x, y);
    if (pixelPerfectPosition)
        point->floor();
    // A destroyed camera has no scroll left; it counts as none.
    if (camera != nullptr && camera->scroll != nullptr)
        point->set(point->x - camera->scroll->x * scrollFactor->x, point->y - camera->scroll->y * scrollFactor->y);
    return point;
}

GxPoint* GxObject::getPosition(GxPoint* point) const
{
    if (point == nullptr)
        point = GxPoint::get();
    return point->set(x, y);
}

GxPoint* GxObject::getMidpoint(GxPoint* point) const
{
    if (point == nullptr)
        point = GxPoint::get();
    return point->set(x + get_width() * 0.5, y + get_height() * 0.5);
}

GxRect* GxObject::getHitbox(GxRect* rect) const
{
    if (rect == nullptr)
        rect = GxRect::get();
    return rect->set(x, y, get_width(), get_height());
}

GxRect* GxObject::getBoundingBox(GxCamera* camera)
{
    if (camera == nullptr)
        camera = GxG::camera.get();
    // The result stays the object's own rectangle, so the caller must not give it back to a pool,
    // and should copy it to keep it past the next call.
    getScreenPosition(_point, camera);
    _rect->set(_point->x, _point->y, get_width(), get_height());
    // This rounding follows the render setting and is separate from pixelPerfectPosition, which
    // acts inside getScreenPosition.
    if (isPixelPerfectRender(camera))
        _rect->floor();
    return _rect;
}

bool GxObject::isPixelPerfectRender(GxCamera* camera) const
{
    // Tests whether a value is set, not what it is, so an explicit false overrides a camera that
    // asks for pixel-perfect rendering.
    if (pixelPerfectRender)
        return *pixelPerfectRender;
    if (camera == nullptr)
        camera = GxG::camera.get();
    return camera != nullptr && camera->pixelPerfectRender;
}

bool GxObject::isOnScreen(GxCamera* camera)
{
    // _point and scrollFactor are gone after destroy(), and getScreenPosition needs both.
    if (_destroyed)
        return false;
    if (camera == nullptr)
        camera = GxG::camera.get();
    if (camera == nullptr)
        return false;
    getScreenPosition(_point, camera);
    // Edges are strict: on a camera 640 wide, a screen x of 639 is visible and 640 is not.
    return _point->x + get_width() > 0 && _point->x < camera->width && _point->y + get_height() > 0 &&
           _point->y < camera->height;
}

// ---------------------------------------------------------------- overlaps

bool GxObject::overlaps(GxBasic* objectOrGroup, bool inScreenSpace, GxCamera* camera)
{
    if (objectOrGroup == nullptr || _destroyed)
        return false;
    // Groups are recognised before the object cast, so a group is tested member by member and not
    // by a box of its own. Members come back through overlapsCallback into overlaps, which lets a
    // group inside a group be resolved the same way.
    if (IGxTypedGroup* group = GxTypedGroup<GxBasic>::resolveGroup(objectOrGroup))
        return GxTypedGroup<GxBasic>::overlaps(
            [this](GxBasic* member, double atX, double atY, bool screen, GxCamera* cam) {
                return overlapsCallback(member, atX, atY, screen, cam);
            },
            group, 0, 0, inScreenSpace, camera);
    if (objectOrGroup->engineType == 3)
        if (auto* tilemap = dynamic_cast<GxBaseTilemap*>(objectOrGroup))
            return tilemap->overlaps(this, inScreenSpace, camera);
    // Anything that is neither a group, a tilemap nor an object has no box to test and never
    // overlaps.
    auto* object = dynamic_cast<GxObject*>(objectOrGroup);
    if (object == nullptr || object->_destroyed)
        return false;
    // Boxes that only share an edge do not overlap: with this object at x 0 and 10 wide, another
    // at x 10 fails 10 < 0 + 10.
    if (!inScreenSpace)
        return object->x + object->get_width() > x && object->x < x + get_width() &&
               object->y + object->get_height() > y && object->y < y + get_height();
    // Both positions use the same camera but each object's own scrollFactor, so the answer can
    // differ from the world test. Two objects at x 100 under a scroll of 50 with factors 1 and 0
    // appear at 50 and 100.
    if (camera == nullptr)
        camera = GxG::camera.get();
    // The other object's screen position goes into a local point: nothing is taken from the pool per query.
    GxPoint objectScreenPos;
    object->getScreenPosition(&objectScreenPos, camera);
    getScreenPosition(_point, camera);
    return objectScreenPos.x + object->get_width() > _point->x && objectScreenPos.x < _point->x + get_width() &&
           objectScreenPos.y + object->get_height() > _point->y && objectScreenPos.y < _point->y + get_height();
}

bool GxObject::overlapsCallback(GxBasic* objectOrGroup, double, double, bool inScreenSpace, GxCamera* camera)
{
    // The two positions exist only to fit the callback's shape; the object is tested where it is.
    return overlaps(objectOrGroup, inScreenSpace, camera);
}

bool GxObject::overlapsAt(double atX, double atY, GxBasic* objectOrGroup, bool inScreenSpace, GxCamera* camera)
{
    if (objectOrGroup == nullptr || _destroyed)
        return false;
    // Unlike overlaps, the imagined position travels with the walk, so overlapsAtCallback can pass
    // it on for each member.
    if (IGxTypedGroup* group = GxTypedGroup<GxBasic>::resolveGroup(objectOrGroup))
        return GxTypedGroup<GxBasic>::overlaps(
            [this](GxBasic* member, double mx, double my, bool screen, GxCamera* cam) {
                return overlapsAtCallback(member, mx, my, screen, cam);
            },
            group, atX, atY, inScreenSpace, camera);
    // This object cannot be moved for the test, so the tilemap is shifted the opposite way. With x
    // 100, atX 130 and the map at 0, the map is tested at -30, which keeps the distance of 130.
    if (objectOrGroup->engineType == 3)
        if (auto* tilemap = dynamic_cast<GxBaseTilemap*>(objectOrGroup))
            return tilemap->overlapsAt(tilemap->x - (atX - x), tilemap->y - (atY - y), this, inScreenSpace, camera);
    auto* object = dynamic_cast<GxObject*>(objectOrGroup);
    if (object == nullptr || object->_destroyed)
        return false;
    if (!inScreenSpace)
        return object->x + object->get_width() > atX && object->x < atX + get_width() &&
               object->y + object->get_height() > atY && object->y < atY + get_height();
    // In screen space the imagined position plays no part.
    return overlaps(object, true, camera);
}

bool GxObject::overlapsAtCallback(GxBasic* objectOrGroup, double atX, double atY, bool inScreenSpace,
                                  GxCamera* camera)
{
    // Only the argument order changes between the callback and overlapsAt.
    return overlapsAt(atX, atY, objectOrGroup, inScreenSpace, camera);
}

bool GxObject::overlapsPoint(GxPoint* point, bool inScreenSpace, GxCamera* camera)
{
    if (point == nullptr || _destroyed)
        return false;
    if (!inScreenSpace)
        return point->x >= x && point->x < x + get_width() && point->y >= y && point->y < y + get_height();
    if (camera == nullptr)
        camera = GxG::camera.get();
    // The point is taken as a world position and loses the full scroll, while the object's
    // position loses scroll times its scrollFactor. A point at 120 under a scroll of 50 is
    // compared at 70.
    const bool scrolled = camera != nullptr && camera->scroll != nullptr;
    const double screenX = point->x - (scrolled ? camera->scroll->x : 0);
    const double screenY = point->y - (scrolled ? camera->scroll->y : 0);
    getScreenPosition(_point, camera);
    // The coordinates were copied above, so the point may go back to its pool here; it must not be
    // read after this line.
    point->putWeak();
    return screenX >= _point->x && screenX < _point->x + get_width() && screenY >= _point->y &&
           screenY < _point->y + get_height();
}

// ---------------------------------------------------------------- separation

bool GxObject::separateTilemapPair(GxObject* object1, GxObject* object2, bool (*self)(GxObject*, GxObject*),
                                   bool& result)
{
    // The return value says whether a tilemap took the pair, and result is written only in that
    // case. If both are tilemaps, the first one takes it. self is the caller's own function,
    // handed on as the callback.
    if (object1->engineType == 3)
        if (auto* tilemap = dynamic_cast<GxBaseTilemap*>(object1))
        {
            result = tilemap->overlapsWithCallback(object2, self);
            return true;
        }
    if (object2->engineType == 3)
        if (auto* tilemap = dynamic_cast<GxBaseTilemap*>(object2))
        {
            // The extra true marks the swapped order: here the tilemap is the second object of the
            // pair.
            result = tilemap->overlapsWithCallback(object1, self, true);
            return true;
        }
    return false;
}

bool GxObject::separate(GxObject* object1, GxObject* object2)
{
    // Both axes are stored before they are combined, since a direct || would skip y whenever x had
    // separated. The y pass then works with the x positions already corrected.
    const bool separatedX = separateX(object1, object2);
    const bool separatedY = separateY(object1, object2);
    return separatedX || separatedY;
}

bool GxObject::separateX(GxObject* object1, GxObject* object2)
{
    const bool immovable1 = object1->immovable;
    const bool immovable2 = object2->immovable;
    // Nothing could be moved, so the pair is dropped before any touching flag is set.
    if (immovable1 && immovable2)
        return false;
    bool handed = false;
    if (separateTilemapPair(object1, object2, &GxObject::separateX, handed))
        return handed;

    // The sign gives the direction for object1: positive means it ran into object2 from the left,
    // negative from the right.
    const double overlap = computeOverlapX(object1, object2, true);
    if (overlap == 0)
        return false;
    // Both old speeds are read first, because each new speed depends on both of them.
    const double u1 = object1->velocity->x;
    const double u2 = object2->velocity->x;
    if (!immovable1 && !immovable2)
    {
        // Each object gives way by half. With object1 at 92 and 10 wide and object2 at 100, the
        // overlap is 2; they move to 91 and 101, and the edges meet at 101.
        const double half = overlap * 0.5;
        object1->set_x(object1->x - half);
        object2->set_x(object2->x + half);
        // q1 is the speed object1 would have with object2's kinetic energy, and q2 the reverse;
        // both masses are divisors and must be above 0. For equal masses and speeds of 100 and 0,
        // the average is 50: elasticity 0 leaves both at 50, elasticity 1 swaps them to 0 and 100.
        const double q1 = std::sqrt(u2 * u2 * object2->mass / object1->mass) * (u2 > 0 ? 1 : -1);
        const double q2 = std::sqrt(u1 * u1 * object1->mass / object2->mass) * (u1 > 0 ? 1 : -1);
        const double average = (q1 + q2) * 0.5;
        object1->velocity->set_x(average + (q1 - average) * object1->elasticity);
        object2->velocity->set_x(average + (q2 - average) * object2->elasticity);
    }
    else if (!immovable1)
    {
        // The immovable partner stays put, so object1 takes the whole overlap.
        object1->set_x(object1->x - overlap);
        // Against a resting wall, a speed of 100 with elasticity 0.5 becomes -50; with elasticity
        // 0 the object takes on the wall's speed.
        object1->velocity->set_x(u2 - u1 * object1->elasticity);
    }
    else
    {
        // The overlap is signed for object1, so object2 moves by it with the opposite sign.
        object2->set_x(object2->x + overlap);
        object2->velocity->set_x(u1 - u2 * object2->elasticity);
    }
    return true;
}

bool GxObject::separateY(GxObject* object1, GxObject* object2)
{
    const bool immovable1 = object1->immovable;
    const bool immovable2 = object2->immovable;
    if (immovable1 && immovable2)
        return false;
    bool handed = false;
    if (separateTilemapPair(object1, object2, &GxObject::separateY, handed))
        return handed;

    const double overlap = computeOverlapY(object1, object2, true);
    if (overlap == 0)
        return false;
    // Measured before set_y corrects the positions; the carrying tests below need the movement as
    // it was when the two met.
    const double delta1 = object1->y - object1->last->y;
    const double delta2 = object2->y - object2->last->y;
    const double u1 = object1->velocity->y;
    const double u2 = object2->velocity->y;
    if (!immovable1 && !immovable2)
    {
        const double half = overlap * 0.5;
        object1->set_y(object1->y - half);
        object2->set_y(object2->y + half);
        const double q1 = std::sqrt(u2 * u2 * object2->mass / object1->mass) * (u2 > 0 ? 1 : -1);
        const double q2 = std::sqrt(u1 * u1 * object1->mass / object2->mass) * (u1 > 0 ? 1 : -1);
        const double average = (q1 + q2) * 0.5;
        object1->velocity->set_y(average + (q1 - average) * object1->elasticity);
        object2->velocity->set_y(average + (q2 - average) * object2->elasticity);
    }
    else if (!immovable1)
    {
        // y grows downward, so delta1 > delta2 means object1 came down onto object2. If that
        // platform went 3 pixels right this step, the rider's x also gains 3.
        object1->set_y(object1->y - overlap);
        object1->velocity->set_y(u2 - u1 * object1->elasticity);
        // Carried along by the platform it stands on.
        if (object1->collisonXDrag && object2->active && delta1 > delta2 && object2->moves)
            object1->set_x(object1->x + (object2->x - object2->last->x));
    }
    else
    {
        // The same with the roles swapped: delta1 < delta2 means object2 landed on object1 and may
        // be carried by it.
        object2->set_y(object2->y + overlap);
        object2->velocity->set_y(u1 - u2 * object2->elasticity);
        if (object2->collisonXDrag && object1->active && delta1 < delta2 && object1->moves)
            object2->set_x(object2->x + (object1->x - object1->last->x));
    }
    return true;
}

double GxObject::computeOverlapX(GxObject* object1, GxObject* object2, bool checkMaxOverlap)
{
    const double delta1 = object1->x - object1->last->x;
    const double delta2 = object2->x - object2->last->x;
    // Objects that moved equally, or not at all, have no approach direction, so even an existing
    // overlap is reported as 0.
    if (delta1 == delta2)
        return 0;
    const double abs1 = std::abs(delta1);
    const double abs2 = std::abs(delta2);
    // The boxes swept by this step's movement along the axis.
    const GxRect hull1(object1->x - std::max(delta1, 0.0), object1->last->y, object1->get_width() + abs1,
                       object1->get_height());
    // Going right from 100 to 130, the sweep starts at 100 and is 30 wider; going left from 130 to
    // 100, it also starts at 100. The y values come from last, so falling onto a floor during this
    // step is not mistaken for hitting its side.
    GxRect hull2(object2->x - std::max(delta2, 0.0), object2->last->y, object2->get_width() + abs2,
                 object2->get_height());
    if (!hull1.overlaps(&hull2))
        return 0;
    // An overlap deeper than the combined movement plus the bias was not caused on this axis. With
    // movements of 5 and 0 and a bias of 4, the limit is 9 and an overlap of 12 is refused.
    const double maxOverlap = abs1 + abs2 + SEPARATE_BIAS;
    if (delta1 > delta2)
    {
        // Contact counts only if object1 allows its right side and object2 its left; the flags are
        // set after that, so a refused contact leaves no trace.
        const double overlap = object1->x + object1->get_width() - object2->x;
        if ((checkMaxOverlap && overlap > maxOverlap) || (object1->allowCollisions & RIGHT) == 0 ||
            (object2->allowCollisions & LEFT) == 0)
            return 0;
        object1->touching |= RIGHT;
        object2->touching |= LEFT;
        return overlap;
    }
    // Negative in this direction, hence the sign change in the depth test: object1 at 100 and
    // object2 at 92, 10 wide, give -2.
    const double overlap = object1->x - object2->get_width() - object2->x;
    if ((checkMaxOverlap && -overlap > maxOverlap) || (object1->allowCollisions & LEFT) == 0 ||
        (object2->allowCollisions & RIGHT) == 0)
        return 0;
    object1->touching |= LEFT;
    object2->touching |= RIGHT;
    return overlap;
}

double GxObject::computeOverlapY(GxObject* object1, GxObject* object2, bool checkMaxOverlap)
{
    const double delta1 = object1->y - object1->last->y;
    const double delta2 = object2->y - object2->last->y;
    if (delta1 == delta2)
        return 0;
    const double abs1 = std::abs(delta1);
    const double abs2 = std::abs(delta2);
    // The boxes swept by this step's movement along the axis.
    const GxRect hull1(object1->x, object1->y - std::max(delta1, 0.0), object1->get_width(),
                       object1->get_height() + abs1);
    // Unlike the x version, this uses the current x, so a pair already pushed apart sideways does
    // not collide again vertically.
    GxRect hull2(object2->x, object2->y - std::max(delta2, 0.0), object2->get_width(),
                 object2->get_height() + abs2);
    if (!hull1.overlaps(&hull2))
        return 0;
    const double maxOverlap = abs1 + abs2 + SEPARATE_BIAS;
    if (delta1 > delta2)
    {
        const double overlap = object1->y + object1->get_height() - object2->y;
        // Checking the sides in pairs makes one-way platforms work: one that allows only UP
        // catches an object coming down, while an object rising from below needs its DOWN side and
        // passes through.
        if ((checkMaxOverlap && overlap > maxOverlap) || (object1->allowCollisions & DOWN) == 0 ||
            (object2->allowCollisions & UP) == 0)
            return 0;
        object1->touching |= DOWN;
        object2->touching |= UP;
        return overlap;
    }
    const double overlap = object1->y - object2->get_height() - object2->y;
    if ((checkMaxOverlap && -overlap > maxOverlap) || (object1->allowCollisions & UP) == 0 ||
        (object2->allowCollisions & DOWN) == 0)
        return 0;
    object1->touching |= UP;
    object2->touching |= DOWN;
    return overlap;
}

bool GxObject::updateTouchingFlags(GxObject* object1, GxObject* object2)
{
    // Both axes must run for their flags, so the calls are not joined in one short-circuiting
    // expression.
    const bool touchingX = updateTouchingFlagsX(object1, object2);
    const bool touchingY = updateTouchingFlagsY(object1, object2);
    return touchingX || touchingY;
}

bool GxObject::updateTouchingFlagsX(GxObject* object1, GxObject* object2)
{
    bool handed = false;
    if (separateTilemapPair(object1, object2, &GxObject::updateTouchingFlagsX, handed))
        return handed;
    // The false turns off the depth limit, so deep overlaps are flagged too. Immovable pairs are
    // also included, as no check for them is made here.
    return computeOverlapX(object1, object2, false) != 0;
}

bool GxObject::updateTouchingFlagsY(GxObject* object1, GxObject* object2)
{
    bool handed = false;
    if (separateTilemapPair(object1, object2, &GxObject::updateTouchingFlagsY, handed))
        return handed;
    return computeOverlapY(object1, object2, false) != 0;
}

// ---------------------------------------------------------------- properties by name

std::optional<double> GxObject::getNumericProperty(std::string_view name)
{
    // Names must match exactly. This list and the one in setNumericProperty hold the same names
    // and should change together.
    if (name == "x")
        return x;
    if (name == "y")
        return y;
    if (name == "width")
        return get_width();
    if (name == "height")
        return get_height();
    if (name == "angle")
        return angle;
    if (name == "mass")
        return mass;
    if (name == "elasticity")
        return elasticity;
    if (name == "angularVelocity")
        return angularVelocity;
    if (name == "angularAcceleration")
        return angularAcceleration;
    if (name == "angularDrag")
        return angularDrag;
    if (name == "maxAngular")
        return maxAngular;
    if (name == "health")
        return health;
    // An empty result tells an unknown name apart from a property whose value is 0.
    return std::nullopt;
}

bool GxObject::setNumericProperty(std::string_view name, double value)
{
    // Position, size and angle go through the virtual setters so overrides still run; the
    // remaining properties are written straight to their fields.
    if (name == "x")
        set_x(value);
    else if (name == "y")
        set_y(value);
    else if (name == "width")
        set_width(value);
    else if (name == "height")
        set_height(value);
    else if (name == "angle")
        set_angle(value);
    else if (name == "mass")
        mass = value;
    else if (name == "elasticity")
        elasticity = value;
    else if (name == "angularVelocity")
        angularVelocity = value;
    else if (name == "angularAcceleration")
        angularAcceleration = value;
    else if (name == "angularDrag")
        angularDrag = value;
    else if (name == "maxAngular")
        maxAngular = value;
    else if (name == "health")
        health = value;
    else
        return false;
    return true;
}

const core::ClassInfo& GxObject::CLASS_INFO()
{
    // Built on the first call. Asking GxBasic for its info as an argument guarantees the parent's
    // entry exists first, whatever the order of static initialisation.
    static const core::ClassInfo info = core::makeClassInfo<GxObject>("gx.GxObject", &GxBasic::CLASS_INFO());
    return info;
}
