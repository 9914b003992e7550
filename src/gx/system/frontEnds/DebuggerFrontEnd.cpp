/*
 * Gives access by name to the debugger's settings and signals. Reads copy the value into a
 * core::Dynamic, writes check its kind first, and the signals have a lookup of their own because
 * they are handed out by address.
 */
#include "gx/system/frontEnds/DebuggerFrontEnd.h"

core::Dynamic DebuggerFrontEnd::getProperty(std::string_view name) const
{
    if (name == "precision")
        return precision;
    if (name == "toggleKeys")
    {
        core::Dynamic keys = core::Dynamic::array();
        for (const std::int32_t key : toggleKeys)
            keys.push(key);
        return keys;
    }
    if (name == "drawDebug")
        return drawDebug;
    if (name == "visible")
        return visible;
    return {};
}

bool DebuggerFrontEnd::setProperty(std::string_view name, const core::Dynamic& value)
{
    if (name == "precision" && value.isInt())
        precision = value.asInt();
    else if (name == "toggleKeys" && value.isArray())
    {
        // Collected aside and moved in only once each element has passed: [113, "a"] returns false
        // with toggleKeys untouched, while an empty array empties it.
        std::vector<std::int32_t> keys;
        for (std::size_t i = 0; i < value.size(); ++i)
        {
            if (!value[i].isInt())
                return false;
            keys.push_back(value[i].asInt());
        }
        toggleKeys = std::move(keys);
    }
    else if (name == "drawDebug" && value.isBool())
        set_drawDebug(value.asBool());
    else if (name == "visible" && value.isBool())
        set_visible(value.asBool());
    else
        return false;
    return true;
}

GxSignal0* DebuggerFrontEnd::getSignal(std::string_view name)
{
    // The pointer leads into this object, so it must not outlive the front end.
    if (name == "drawDebugChanged")
        return &drawDebugChanged;
    if (name == "visibilityChanged")
        return &visibilityChanged;
    return nullptr;
}
