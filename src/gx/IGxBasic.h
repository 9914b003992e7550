// The public operations of GxBasic named as an interface, for code that wants to describe that surface
// without the class. The flags themselves (ID, active, visible, alive, exists) are GxBasic's fields.
#pragma once
#include "gx/util/IGxDestroyable.h"

#include <string>

class IGxBasic : public IGxDestroyable
{
public:
    virtual bool set_active(bool value) = 0;
    virtual bool set_visible(bool value) = 0;
    virtual bool set_alive(bool value) = 0;
    virtual bool set_exists(bool value) = 0;
    virtual void draw() = 0;
    virtual void update(double elapsed) = 0;
    virtual void kill() = 0;
    virtual void revive() = 0;
    [[nodiscard]] virtual std::string toString() const = 0;
};
