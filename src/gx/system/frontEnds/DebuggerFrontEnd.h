// The debugger's front end. The overlay is never built in this program: the settings and the two change
// signals exist (the signals are never dispatched), and the layout, button and tracker calls do nothing.
#pragma once
#include "gx/util/GxHorizontalAlign.h"
#include "gx/util/GxSignal.h"
#include "gx/util/GxStringUtil.h"

#include "core/Dynamic.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kit
{
class BitmapData;
}
class GxSystemButton;
class TrackerProfile;
class Window;
enum class GxDebuggerLayout;

class DebuggerFrontEnd
{
public:
    /// Decimals to which debug strings round numbers (3 unless changed); kept by the string helpers.
    [[nodiscard]] std::int32_t get_precision() const { return GxStringUtil::debugPrecision; }
    std::int32_t set_precision(std::int32_t value)
    {
        GxStringUtil::debugPrecision = value;
        return value;
    }

    /// F2, GRAVEACCENT and BACKSLASH; nothing reads them.
    std::vector<std::int32_t> toggleKeys{113, 192, 220};

    [[nodiscard]] bool get_drawDebug() const { return drawDebug; }
    bool set_drawDebug(bool value)
    {
        if (drawDebug != value)
            drawDebug = value;
        return value;
    }
    [[nodiscard]] bool get_visible() const { return visible; }
    bool set_visible(bool value)
    {
        if (visible != value)
            visible = value;
        return value;
    }

    /// A setting by name ("precision", "drawDebug", "visible"); null for another name.
    [[nodiscard]] core::Dynamic getProperty(std::string_view name) const
    {
        if (name == "precision")
            return get_precision();
        if (name == "drawDebug")
            return drawDebug;
        if (name == "visible")
            return visible;
        return {};
    }
    /// Writes a setting by name, through its setter; false for another name or a value of the wrong kind.
    bool setProperty(std::string_view name, const core::Dynamic& value)
    {
        if (name == "precision" && value.isInt())
            set_precision(value.asInt());
        else if (name == "drawDebug" && value.isBool())
            set_drawDebug(value.asBool());
        else if (name == "visible" && value.isBool())
            set_visible(value.asBool());
        else
            return false;
        return true;
    }

    void setLayout(GxDebuggerLayout /*layout*/) {}
    void resetLayout() {}
    std::shared_ptr<GxSystemButton> addButton(GxHorizontalAlign /*position*/,
                                              const std::shared_ptr<kit::BitmapData>& /*icon*/,
                                              const core::Dynamic& /*upHandler*/, bool /*toggleMode*/ = false,
                                              bool /*updateLayout*/ = false)
    {
        return nullptr;
    }
    void removeButton(const std::shared_ptr<GxSystemButton>& /*button*/, bool /*updateLayout*/ = true) {}
    std::shared_ptr<Window> track(const void* /*object*/, const std::string& /*windowName*/ = "") { return nullptr; }
    void addTrackerProfile(const std::shared_ptr<TrackerProfile>& /*profile*/) {}

    /// Read freely; write through set_drawDebug. Nothing reads it.
    bool drawDebug = false;
    /// Would be dispatched when drawDebug changes; nothing dispatches it.
    GxSignal0 drawDebugChanged;
    /// Would be dispatched when visible changes; nothing dispatches it.
    GxSignal0 visibilityChanged;
    /// Whether the overlay counts as shown; the interaction window reads it. Write through set_visible.
    bool visible = false;
};
