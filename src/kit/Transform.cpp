/*
 * Forwards each read and write to the owning display object and caches nothing, so a getter gives
 * the owner's state at the time of the call.
 */
#include "kit/Transform.h"

#include "kit/DisplayObjectContainer.h"
#include "kit/KitMath.h"

#include <cmath>

namespace kit
{
ColorTransform Transform::get_colorTransform() const
{
    return _owner->colorTransform();
}

void Transform::set_colorTransform(const ColorTransform& value)
{
    _owner->setColorTransform(value);
}

Matrix Transform::get_matrix() const
{
    return _owner->localMatrix();
}

void Transform::set_matrix(const Matrix& m)
{
    _owner->set_x(m.tx);
    _owner->set_y(m.ty);
    // The x scale is a length, so a mirror ends up in sy through the determinant's sign: a = -1, d
    // = 1 gives sx 1, sy -1 and rotation 180.
    const double sx = std::sqrt(m.a * m.a + m.b * m.b);
    const double det = m.a * m.d - m.b * m.c;
    // With sx at 0 the division is impossible, so sy falls back to the length of (c, d).
    const double sy = sx == 0 ? std::sqrt(m.c * m.c + m.d * m.d) : det / sx;
    _owner->set_scaleX(sx);
    _owner->set_scaleY(sy);
    _owner->set_rotation(std::atan2(m.b, m.a) * 180.0 / 3.141592653589793);
}

Matrix Transform::get_concatenatedMatrix() const
{
    return _owner->concatenatedMatrix();
}

ColorTransform Transform::get_concatenatedColorTransform() const
{
    ColorTransform ct = _owner->effectiveColorTransform();
    for (const DisplayObject* p = _owner->get_parent(); p; p = p->get_parent())
        ct.concat(p->effectiveColorTransform());
    return ct;
}
} // namespace kit
