// The debugger's front end. The overlay is never built in this program: the settings and the two change
// signals exist (the signals are never dispatched), and the layout, button and tracker calls do nothing.
#pragma once
#include "gx/util/GxHorizontalAlign.h"
#include "gx/util/GxSignal.h"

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
    static constexpr std::int32_t DEFAULT_PRECISION = 3;
    /// Decimals to which the engine's debug text rounds numbers; each front end starts at 3.
    std::int32_t precision = DEFAULT_PRECISION;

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

    /// A setting by name ("precision", "toggleKeys" as an array of key codes, "drawDebug", "visible"); null
    /// for another name. The two signals are reached by name through getSignal.
    [[nodiscard]] core::Dynamic getProperty(std::string_view name) const;
    /// Writes a setting by name, through its setter; false for another name or a value of the wrong kind
    /// (toggleKeys takes an array of integers only, and is left as it was otherwise).
    bool setProperty(std::string_view name, const core::Dynamic& value);
    /// "drawDebugChanged" or "visibilityChanged" by name; nullptr for another name.
    [[nodiscard]] GxSignal0* getSignal(std::string_view name);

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
