// The plugins: objects that belong to no state and that the game object updates every step and draws every
// frame. The constructor installs the global timer manager and then the global tween manager.
#pragma once
#include "gx/GxBasic.h"
#include "gx/util/GxStringUtil.h"

#include <memory>
#include <vector>

class PluginFrontEnd
{
public:
    /// Creates the global timer and tween managers and adds them, in that order.
    PluginFrontEnd();
    PluginFrontEnd(const PluginFrontEnd&) = delete;
    PluginFrontEnd& operator=(const PluginFrontEnd&) = delete;

    /// Appends the plugin unless one of the same simple class name is listed already (a subclass has another
    /// name). Returns the plugin that is installed: the argument, or the one already listed (nullptr when that
    /// one is not a T).
    template <typename T>
    std::shared_ptr<T> add(std::shared_ptr<T> plugin)
    {
        if (!plugin)
            return nullptr;
        for (const auto& existing : list)
            if (GxStringUtil::sameClassName(*existing, *plugin))
                return std::dynamic_pointer_cast<T>(existing);
        list.push_back(plugin);
        return plugin;
    }

    /// The first plugin that is a T or derives from it, or nullptr.
    template <typename T>
    [[nodiscard]] std::shared_ptr<T> get() const
    {
        for (const auto& plugin : list)
            if (auto typed = std::dynamic_pointer_cast<T>(plugin))
                return typed;
        return nullptr;
    }

    /// Takes off the last entry that is this very object; returns the argument either way. Not destroyed.
    template <typename T>
    std::shared_ptr<T> remove(std::shared_ptr<T> plugin)
    {
        for (std::size_t i = list.size(); i-- > 0;)
        {
            if (list[i] != plugin)
                continue;
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
        return plugin;
    }

    /// Takes off every plugin that is a T or derives from it; true when one was removed. Not destroyed.
    template <typename T>
    bool removeType()
    {
        bool removed = false;
        for (std::size_t i = list.size(); i-- > 0;)
        {
            if (!std::dynamic_pointer_cast<T>(list[i]))
                continue;
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
            removed = true;
        }
        return removed;
    }

    /// update(elapsed) on every plugin that exists and is active, in list order.
    void update(double elapsed);
    /// draw() on every plugin that exists and is visible, in list order.
    void draw();

    /// In update and draw order.
    std::vector<std::shared_ptr<GxBasic>> list;
};
