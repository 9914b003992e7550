// The engine's touch input (GxG::touches): one GxTouch per finger on the screen, keyed by the platform's
// touch point id, with the touches of lifted fingers kept for reuse.
#pragma once
#include "gx/input/IGxInputManager.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace kit
{
class Event;
class EventDispatcher;
} // namespace kit
class GxTouch;

class GxTouchManager : public IGxInputManager
{
public:
    /// Switches the stage's touch reporting on and listens to its touch events.
    GxTouchManager();
    ~GxTouchManager() override;
    GxTouchManager(const GxTouchManager&) = delete;
    GxTouchManager& operator=(const GxTouchManager&) = delete;

    /// The touch of that id in list, or nullptr.
    [[nodiscard]] GxTouch* getByID(std::int32_t touchPointID) const;
    /// The first touch of list, or nullptr.
    [[nodiscard]] GxTouch* getFirst() const;
    /// The touches of list just pressed, in list order, as a new list.
    [[nodiscard]] std::vector<GxTouch*> justStarted() const;
    /// The same written into touchArray (emptied first), which is returned; allocates nothing once it has room.
    std::vector<GxTouch*>& justStarted(std::vector<GxTouch*>& touchArray) const;
    /// The touches of list just released, in list order, as a new list.
    [[nodiscard]] std::vector<GxTouch*> justReleased() const;
    std::vector<GxTouch*>& justReleased(std::vector<GxTouch*>& touchArray) const;
    /// Appends touch to list under its id; returns it.
    GxTouch* add(std::shared_ptr<GxTouch> touch);
    /// A touch at stage (x, y) for the id, the last retired one reused when there is one; added.
    GxTouch* recycle(std::int32_t touchX, std::int32_t touchY, std::int32_t touchPointID);

    /// Settles every touch and retires those that have settled to released.
    void update() override;
    /// Retires every touch at once (no just-released step, no swipe).
    void reset() override;
    void onFocus() override {}
    /// As reset().
    void onFocusLost() override;
    /// Stops listening to the stage and destroys every touch.
    void destroy() override;

    /// Stage listeners.
    void handleTouchBegin(kit::Event& event);
    void handleTouchEnd(kit::Event& event);
    void handleTouchMove(kit::Event& event);

    [[nodiscard]] static const core::ClassInfo& CLASS_INFO();
    [[nodiscard]] const core::ClassInfo* classInfo() const override { return &CLASS_INFO(); }

    /// The platform's touch point count, read by the constructor; nothing limits the touches by it.
    static inline std::int32_t maxTouchPoints = 0;

    /// Fingers down, and lifted ones for the two steps after the lift, in the order added.
    std::vector<std::shared_ptr<GxTouch>> list;
    /// Retired touches waiting for reuse, last in first out.
    std::vector<std::shared_ptr<GxTouch>> _inactiveTouches;
    /// The touches of list by touch point id.
    std::unordered_map<std::int32_t, GxTouch*> _touchesCache;

private:
    void listen(bool on);

    /// Where the listeners are; not owned, and empty once the stage is gone (also at program exit).
    std::weak_ptr<kit::EventDispatcher> _stage;
};
