// The bare counterpart of a game frame: a hand-written OpenGL ES 2.0 program that clears the 1920 x 1080 frame,
// draws one full-screen opaque picture in one call, waits for the GL to finish and shows the frame. What any
// screen costs at the least on this GL; it runs on the stage's own window and context.
#pragma once
#include "RawGl.h"

#include <vector>

namespace bench
{
class BareFrame
{
public:
    BareFrame();
    ~BareFrame();
    BareFrame(const BareFrame&) = delete;
    BareFrame& operator=(const BareFrame&) = delete;

    /// One frame drawn, finished and shown.
    void frame();

private:
    RawProgram _raw;
    std::vector<kit::GLTexture> _texture;
    kit::GLBuffer _vertices, _indices;
    std::vector<float> _data;
};
} // namespace bench
