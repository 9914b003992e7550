#include "gx/tweens/misc/VarTween.h"

#include "core/Error.h"
#include "core/NumericProperties.h"

#include <cmath>

VarTween::VarTween(GxTweenOptions options, const std::shared_ptr<GxTweenManager>& tweenManager)
    : GxTween(std::move(options), tweenManager)
{
}

VarTween& VarTween::tween(const std::shared_ptr<core::NumericProperties>& object, GxTweenValues properties,
                          double tweenDuration)
{
    _object = object;
    _hasObject = object != nullptr;
    _properties = std::move(properties);
    duration = tweenDuration;
    start();
    return *this;
}

void VarTween::update(double elapsed)
{
    // Before the delay is over nothing is read or written, even in the update in which it runs out.
    if (_secondsSinceStart < currentDelay())
    {
        GxTween::update(elapsed);
        return;
    }
    if (isObjectGone())
    {
        GxTween::update(elapsed);
        return;
    }
    if (_propertyInfos.empty())
        initializeVars();
    // Held for the writes: a callback of the clock may cancel the tween, which drops _object.
    const std::shared_ptr<core::NumericProperties> object = _object.lock();
    GxTween::update(elapsed);
    if (!object || object->isPropertyTargetDestroyed())
        return;
    for (const PropertyInfo& info : _propertyInfos)
        if (!object->setNumericProperty(info.name, info.startValue + info.range * scale))
            throw core::Error("Invalid field:" + info.name);
}

void VarTween::initializeVars()
{
    const std::shared_ptr<core::NumericProperties> object = _object.lock();
    std::vector<PropertyInfo> infos;
    infos.reserve(_properties.size());
    for (const auto& [name, target] : _properties)
    {
        const std::optional<double> value = object ? object->getNumericProperty(name) : std::nullopt;
        if (!value)
            throw core::Error("The Object does not have the property \"" + name + "\"");
        if (std::isnan(*value))
            throw core::Error("The property \"" + name + "\" is not numeric.");
        // A NaN target would write NaN into the object for the whole run.
        if (std::isnan(target))
            throw core::Error("The target of the property \"" + name + "\" is not numeric.");
        infos.push_back({name, *value, target - *value});
    }
    _propertyInfos = std::move(infos);
}

void VarTween::destroy()
{
    GxTween::destroy();
    _object.reset();
    _properties.clear();
}

bool VarTween::isObjectGone() const
{
    if (!_hasObject)
        return false;
    const std::shared_ptr<core::NumericProperties> object = _object.lock();
    return !object || object->isPropertyTargetDestroyed();
}
