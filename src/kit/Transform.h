// A view on a display object's matrix and colour transform, in the shape `object.transform.colorTransform`.
// It holds a non-owning pointer: use it at once, do not keep it beyond the object's life.
#pragma once
#include "kit/ColorTransform.h"
#include "kit/Matrix.h"

namespace kit
{
class DisplayObject;

class Transform
{
public:
    explicit Transform(DisplayObject& owner) : _owner(&owner) {}

    /// A copy of the object's own colour transform.
    [[nodiscard]] ColorTransform get_colorTransform() const;
    void set_colorTransform(const ColorTransform& value);
    /// The object's local matrix (position, scale, rotation).
    [[nodiscard]] Matrix get_matrix() const;
    /// Sets position, scale and rotation from the matrix; skew is lost.
    void set_matrix(const Matrix& value);
    /// Local to stage coordinates.
    [[nodiscard]] Matrix get_concatenatedMatrix() const;
    /// Every colour transform and alpha from the object up to the root, combined.
    [[nodiscard]] ColorTransform get_concatenatedColorTransform() const;

private:
    DisplayObject* _owner = nullptr;
};
} // namespace kit
