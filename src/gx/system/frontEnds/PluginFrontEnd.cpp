#include "gx/system/frontEnds/PluginFrontEnd.h"

#include "gx/tweens/GxTween.h"
#include "gx/tweens/GxTweenManager.h"
#include "gx/util/GxTimer.h"
#include "gx/util/GxTimerManager.h"

PluginFrontEnd::PluginFrontEnd()
{
    GxTimer::globalManager = std::make_shared<GxTimerManager>();
    add(GxTimer::globalManager);
    GxTween::globalManager = std::make_shared<GxTweenManager>();
    add(GxTween::globalManager);
}

// The walks go by index and re-read the length, so a plugin added during a pass is visited in it; each entry
// is held while it runs, so removing it from its own update is safe.

void PluginFrontEnd::update(double elapsed)
{
    for (std::size_t i = 0; i < list.size(); ++i)
    {
        const std::shared_ptr<GxBasic> plugin = list[i];
        if (plugin->exists && plugin->active)
            plugin->update(elapsed);
    }
}

void PluginFrontEnd::draw()
{
    for (std::size_t i = 0; i < list.size(); ++i)
    {
        const std::shared_ptr<GxBasic> plugin = list[i];
        if (plugin->exists && plugin->visible)
            plugin->draw();
    }
}
