// A display object whose picture is drawn by its own GL calls: the renderer calls `render` with the GL
// context current, in display-list order, with the framebuffer the display list was drawing into bound.
#pragma once
#include "kit/DisplayObject.h"
#include "kit/Rectangle.h"

#include "core/Delegate.h"

namespace kit
{
class OpenGLView : public DisplayObject
{
public:
    OpenGLView() = default;

    /// True when GL views can draw (a GL context exists or will exist).
    [[nodiscard]] static bool isSupported();

    /// Called by the renderer each frame the view is visible on stage, with the stage rectangle; replaceable.
    /// It may bind any GL state: the renderer restores its own afterwards.
    core::Delegate<void(const Rectangle&)> render;
};
} // namespace kit
