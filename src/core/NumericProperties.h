// Numeric properties read and written by name, so that tweens can animate any object without reflection.
// Every layer's tweenable classes implement it; this header knows none of them.
#pragma once
#include <optional>
#include <string_view>

namespace core
{
class NumericProperties
{
public:
    virtual ~NumericProperties() = default;

    /// The named property's value through its getter; nullopt when the object has no property of that name,
    /// NaN when it has one that holds no number.
    [[nodiscard]] virtual std::optional<double> getNumericProperty(std::string_view name) = 0;
    /// Writes the named property through its setter (converted to the property's own type); false when the
    /// object takes no write of that name.
    virtual bool setNumericProperty(std::string_view name, double value) = 0;
    /// True once the object has been destroyed; tweens then stop writing to it.
    [[nodiscard]] virtual bool isPropertyTargetDestroyed() const { return false; }
};
} // namespace core
