// The debugger's watch front end; the watch window is never built, so every call does nothing.
#pragma once
#include "core/Dynamic.h"

#include <string>

class WatchFrontEnd
{
public:
    void add(const void* /*object*/, const std::string& /*field*/, const std::string& /*displayName*/ = "") {}
    void remove(const void* /*object*/, const std::string& /*field*/) {}
    void addQuick(const std::string& /*name*/, const core::Dynamic& /*value*/) {}
    void removeQuick(const std::string& /*name*/) {}
    void addExpression(const std::string& /*expression*/, const std::string& /*displayName*/ = "") {}
    void removeExpression(const std::string& /*displayName*/) {}
    void addMouse() {}
    void removeMouse() {}
};
