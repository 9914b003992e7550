// The root of everything the engine updates or draws: four flags every container checks, a free ID, the kind
// code containers branch on, and the cameras the object draws on. Its own update and draw do nothing.
#pragma once
#include "gx/util/IGxDestroyable.h"

#include "core/ClassRegistry.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class GxCamera;
using GxCameraList = std::vector<std::shared_ptr<GxCamera>>;

class GxBasic : public IGxDestroyable, public std::enable_shared_from_this<GxBasic>
{
public:
    GxBasic() = default;
    GxBasic(const GxBasic&) = delete;
    GxBasic& operator=(const GxBasic&) = delete;
    ~GxBasic() override = default;

    /// Sets exists to false through its setter and drops the own camera list; the other flags keep their values.
    void destroy() override;
    /// set_alive(false), then set_exists(false).
    virtual void kill();
    /// set_alive(true), then set_exists(true).
    virtual void revive();
    /// One step of elapsed seconds; does nothing here.
    virtual void update(double elapsed);
    /// Does nothing here.
    virtual void draw();
    /// Asks the memory system early for the parts update and draw read (a hint; changes nothing). A large
    /// group calls it a few members ahead.
    virtual void prefetch() const {}
    virtual bool set_visible(bool value);
    virtual bool set_active(bool value);
    virtual bool set_exists(bool value);
    virtual bool set_alive(bool value);
    /// Shares the list (no copy); null means the default cameras apply.
    virtual std::shared_ptr<GxCameraList> set_cameras(std::shared_ptr<GxCameraList> value);

    /// The own list, or the shared default list when there is none.
    [[nodiscard]] std::shared_ptr<GxCameraList> get_cameras() const;
    /// The first camera of get_cameras(), or nullptr when that list is empty.
    [[nodiscard]] std::shared_ptr<GxCamera> get_camera() const;
    /// Replaces the first camera of the own list, creating the list when there is none.
    std::shared_ptr<GxCamera> set_camera(std::shared_ptr<GxCamera> value);

    /// "(active: true | visible: true | alive: true | exists: true)".
    [[nodiscard]] virtual std::string toString() const;

    /// This class's registry entry, "gx.GxBasic"; subclasses that are created or compared by class answer their own.
    [[nodiscard]] static const core::ClassInfo& CLASS_INFO();
    [[nodiscard]] virtual const core::ClassInfo* classInfo() const { return &CLASS_INFO(); }

    /// Free for users; the engine never reads it.
    std::int32_t ID = -1;
    /// Containers call update only while this is true (write through set_active to let subclasses react).
    bool active = true;
    /// Containers call draw only while this is true.
    bool visible = true;
    /// Game-logic flag that kill clears and revive sets; containers use it to find members to recycle.
    bool alive = true;
    /// Containers call neither update nor draw while this is false.
    bool exists = true;
    /// 0 basic, 1 object, 2 group, 3 tilemap, 4 sprite group.
    std::int32_t engineType = 0;

protected:
    std::shared_ptr<GxCameraList> _cameras; // own camera list, shared with whoever built it
};
