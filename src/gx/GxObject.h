// The base of every positioned thing in the world: a GxBasic with a position and size in world pixels, an
// angle, motion integrated once per update step (velocity, acceleration, drag and speed limits, linear and
// angular), the data collision works on, health, an optional path, and screen-position and overlap queries.
// It draws nothing. The static separation functions resolve collisions between two objects.
#pragma once
#include "gx/GxBasic.h"
#include "gx/math/GxPoint.h"
#include "gx/math/GxRect.h"
#include "gx/util/GxAxes.h"

#include "core/NumericProperties.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class GxCamera;
class GxPath;

class GxObject : public GxBasic, public core::NumericProperties
{
public:
    static constexpr std::int32_t LEFT = 0x0001;
    static constexpr std::int32_t RIGHT = 0x0010;
    static constexpr std::int32_t UP = 0x0100;
    static constexpr std::int32_t DOWN = 0x1000;
    static constexpr std::int32_t NONE = 0;
    static constexpr std::int32_t CEILING = UP;
    static constexpr std::int32_t FLOOR = DOWN;
    static constexpr std::int32_t WALL = LEFT | RIGHT;
    static constexpr std::int32_t ANY = LEFT | RIGHT | UP | DOWN;

    /// Copied into pixelPerfectPosition by every new object.
    static inline bool defaultPixelPerfectPosition = false;
    /// Extra pixels of overlap that separation still resolves.
    static inline double SEPARATE_BIAS = 4;

    /// An object at (x, y) of that size; its points are its own.
    explicit GxObject(double objectX = 0, double objectY = 0, double objectWidth = 0, double objectHeight = 0);
    /// Gives back any pooled point still held (an object dropped without destroy()).
    ~GxObject() override;

    /// Once: the basic destroy, then the owned points go back to their pools. Later calls do nothing.
    void destroy() override;
    /// Stores last, runs the path, integrates motion when moves, then moves touching into wasTouching.
    void update(double elapsed) override;
    /// Draws nothing.
    void draw() override;
    /// "(x: .. | y: .. | w: .. | h: .. | visible: .. | velocity: ..)".
    [[nodiscard]] std::string toString() const override;

    /// The object's type, last position, scroll factor and motion points; called once, by the constructor.
    virtual void initVars();
    /// True when the object overlaps the target (an object, a group, a sprite group or a tilemap).
    virtual bool overlaps(GxBasic* objectOrGroup, bool inScreenSpace = false, GxCamera* camera = nullptr);
    /// As overlaps with this object imagined at (atX, atY) in world space.
    virtual bool overlapsAt(double atX, double atY, GxBasic* objectOrGroup, bool inScreenSpace = false,
                            GxCamera* camera = nullptr);
    /// Left and top edges count as inside, right and bottom ones do not. A weak point in screen space goes back.
    virtual bool overlapsPoint(GxPoint* point, bool inScreenSpace = false, GxCamera* camera = nullptr);
    /// Back to life at (resetX, resetY), at rest, with the touching flags cleared.
    virtual void reset(double resetX, double resetY);
    /// The object's rectangle meets the camera's view (edges excluded).
    [[nodiscard]] virtual bool isOnScreen(GxCamera* camera = nullptr);
    virtual void setPosition(double newX = 0, double newY = 0);
    virtual double set_x(double value);
    virtual double set_y(double value);
    virtual double set_width(double value);
    virtual double set_height(double value);
    [[nodiscard]] virtual double get_width() const;
    [[nodiscard]] virtual double get_height() const;
    virtual bool set_solid(bool value);
    virtual double set_angle(double value);
    virtual bool set_moves(bool value);
    virtual bool set_immovable(bool value);
    virtual std::optional<bool> set_pixelPerfectRender(std::optional<bool> value);

    /// Motion of one step of elapsed seconds, in half steps (angle, then x, then y).
    void updateMotion(double elapsed);
    /// Resets the four motion points to the object's own, at (0, 0) and max velocity (10000, 10000).
    void initMotionVars();
    /// The object's rectangle meets the world bounds (edges excluded).
    [[nodiscard]] bool inWorldBounds() const;
    /// The screen position on the camera, written into point (a new pooled one, owned by the caller, when null).
    GxPoint* getScreenPosition(GxPoint* point = nullptr, GxCamera* camera = nullptr);
    /// (x, y) in point (a new pooled one when null).
    GxPoint* getPosition(GxPoint* point = nullptr) const;
    /// The middle in point (a new pooled one when null).
    GxPoint* getMidpoint(GxPoint* point = nullptr) const;
    /// (x, y, width, height) in rect (a new pooled one when null).
    GxRect* getHitbox(GxRect* rect = nullptr) const;
    /// The screen rectangle on the camera in the object's scratch rectangle (overwritten by the next call).
    GxRect* getBoundingBox(GxCamera* camera = nullptr);
    [[nodiscard]] bool isPixelPerfectRender(GxCamera* camera = nullptr) const;
    [[nodiscard]] bool isTouching(std::int32_t direction) const { return (touching & direction) > NONE; }
    /// Touches on that side now and did not in the previous step.
    [[nodiscard]] bool justTouched(std::int32_t direction) const
    {
        return (touching & direction) > NONE && (wasTouching & direction) <= NONE;
    }
    /// Lowers health; kills the object at 0 or below.
    void hurt(double damage);
    /// Centres the object in the game on the given axes.
    GxObject& screenCenter(GxAxes axes = GxAxes::XY);
    void setSize(double newWidth, double newHeight);
    [[nodiscard]] bool get_solid() const { return (allowCollisions & ANY) > NONE; }
    std::int32_t set_allowCollisions(std::int32_t value);
    [[nodiscard]] std::shared_ptr<GxPath> get_path() const { return path.lock(); }
    /// Attaches the path to this object (and detaches the old one); the path is not owned.
    std::shared_ptr<GxPath> set_path(const std::shared_ptr<GxPath>& value);

    /// The per-member tests that overlaps and overlapsAt hand to a group walk.
    bool overlapsCallback(GxBasic* objectOrGroup, double atX, double atY, bool inScreenSpace, GxCamera* camera);
    bool overlapsAtCallback(GxBasic* objectOrGroup, double atX, double atY, bool inScreenSpace, GxCamera* camera);

    /// Separates two objects along x, then y; true when either moved them. A tilemap takes the pair itself.
    static bool separate(GxObject* object1, GxObject* object2);
    static bool separateX(GxObject* object1, GxObject* object2);
    static bool separateY(GxObject* object1, GxObject* object2);
    /// Sets the touching sides without moving anything; true when either axis found an overlap.
    static bool updateTouchingFlags(GxObject* object1, GxObject* object2);
    static bool updateTouchingFlagsX(GxObject* object1, GxObject* object2);
    static bool updateTouchingFlagsY(GxObject* object1, GxObject* object2);
    /// The signed overlap of this step's movement along x; 0 when none counts.
    static double computeOverlapX(GxObject* object1, GxObject* object2, bool checkMaxOverlap = true);
    static double computeOverlapY(GxObject* object1, GxObject* object2, bool checkMaxOverlap = true);

    // Numeric properties by name, for tweens.
    [[nodiscard]] std::optional<double> getNumericProperty(std::string_view name) override;
    bool setNumericProperty(std::string_view name, double value) override;
    [[nodiscard]] bool isPropertyTargetDestroyed() const override { return _destroyed; }
    [[nodiscard]] bool isDestroyed() const { return _destroyed; }

    [[nodiscard]] const core::ClassInfo* classInfo() const override { return &CLASS_INFO(); }
    [[nodiscard]] static const core::ClassInfo& CLASS_INFO();

    /// Left edge; write through set_x.
    double x = 0;
    /// Top edge; write through set_y.
    double y = 0;
    /// Read through get_width, write through set_width.
    double width = 0;
    double height = 0;
    /// Null: the camera decides.
    std::optional<bool> pixelPerfectRender;
    /// Screen positions are rounded down to whole pixels when true.
    bool pixelPerfectPosition = false;
    /// Degrees; write through set_angle.
    double angle = 0;
    /// update integrates motion only while true.
    bool moves = true;
    /// Separation never moves it.
    bool immovable = false;
    /// Owned; (1, 1): how far the object moves with the camera's scroll.
    GxPoint* scrollFactor = nullptr;
    /// Owned; pixels per second.
    GxPoint* velocity = nullptr;
    /// Owned; while non-zero on an axis, drag is not applied there.
    GxPoint* acceleration = nullptr;
    GxPoint* drag = nullptr;
    /// Owned; 0 means no limit on that axis.
    GxPoint* maxVelocity = nullptr;
    /// Owned; the position at the start of the latest update step.
    GxPoint* last = nullptr;
    double mass = 1;
    double elasticity = 0;
    double angularVelocity = 0;
    double angularAcceleration = 0;
    double angularDrag = 0;
    double maxAngular = 10000;
    double health = 1;
    std::int32_t touching = NONE;
    std::int32_t wasTouching = NONE;
    /// Write through set_allowCollisions.
    std::int32_t allowCollisions = ANY;
    /// Lets an object standing on a moving immovable object be carried along.
    bool collisonXDrag = true;
    /// Not owned; write through set_path.
    std::weak_ptr<GxPath> path;
    /// Scratch point of the object's own screen position; owned.
    GxPoint* _point = nullptr;
    /// Scratch rectangle of getBoundingBox; owned.
    GxRect* _rect = nullptr;

protected:
    /// Gives back any pooled point or rectangle put in place of the object's own, and clears the fields.
    void releasePoints();
    bool _destroyed = false;

private:
    // The object's own points live inside it, so a frame's motion reads one block of memory instead of chasing
    // a pointer to each. The fields above point at them until pointed elsewhere; put() leaves them alone.
    GxPoint _heldLast{IGxPooled::Held{}, 0, 0};
    GxPoint _heldScrollFactor{IGxPooled::Held{}, 1, 1};
    GxPoint _heldVelocity{IGxPooled::Held{}, 0, 0};
    GxPoint _heldAcceleration{IGxPooled::Held{}, 0, 0};
    GxPoint _heldDrag{IGxPooled::Held{}, 0, 0};
    GxPoint _heldMaxVelocity{IGxPooled::Held{}, 10000, 10000};
    GxPoint _heldPoint{IGxPooled::Held{}, 0, 0};
    GxRect _heldRect{IGxPooled::Held{}, 0, 0, 0, 0};

    static bool separateTilemapPair(GxObject* object1, GxObject* object2,
                                    bool (*self)(GxObject*, GxObject*), bool& result);
};
