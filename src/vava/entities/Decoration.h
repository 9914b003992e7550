// A plain map ornament; the map gives it its picture with loadGraphic. It does not react to the pointer.
#pragma once
#include "gx/GxSprite.h"

namespace vava
{
class Decoration : public GxSprite
{
public:
    /// A sprite at (x, y) without a picture.
    Decoration(double decorationX, double decorationY);

    void update(double elapsed) override;
    void destroy() override;

    [[nodiscard]] static const core::ClassInfo& CLASS_INFO();
    [[nodiscard]] const core::ClassInfo* classInfo() const override { return &CLASS_INFO(); }
};
} // namespace vava
