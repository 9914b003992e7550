// Runs named numeric properties of one object from the values they hold when the start delay is over to the
// given targets, writing them by name (through the object's setters) on every update after the delay.
#pragma once
#include "gx/tweens/GxTween.h"

#include <memory>
#include <string>
#include <vector>

namespace core
{
class NumericProperties;
}

class VarTween : public GxTween
{
public:
    explicit VarTween(GxTweenOptions options = {}, const std::shared_ptr<GxTweenManager>& tweenManager = nullptr);

    /// Records the object (not owned; may be null) and the targets, sets the duration and starts the tween.
    /// Nothing is read here.
    VarTween& tween(const std::shared_ptr<core::NumericProperties>& object, GxTweenValues properties,
                    double tweenDuration);
    /// After the delay: reads the start values once, advances the clock and writes every property. Throws
    /// core::Error for a property the object lacks, does not hold as a number, or refuses to take; writes
    /// nothing once the object is freed or destroyed.
    void update(double elapsed) override;
    /// Reads the start values of every property named in the targets; throws as update() does.
    void initializeVars();
    /// Drops the object and the targets; the start values stay.
    void destroy() override;

private:
    struct PropertyInfo
    {
        std::string name;
        double startValue = 0;
        double range = 0;
    };

    /// True once an object was given that has since been freed or destroyed.
    [[nodiscard]] bool isObjectGone() const;

    std::weak_ptr<core::NumericProperties> _object;
    bool _hasObject = false; // an object was given, so an expired _object means it is gone
    GxTweenValues _properties;
    std::vector<PropertyInfo> _propertyInfos; // built once by initializeVars
};
