// The hand-written counterpart of a screen over a resting one: an OpenGL ES 2.0 program that draws what lies
// beneath as one full-screen opaque picture (kept, as a program drawing only what changed would keep it),
// then the screen's own pictures at their places and alphas, one draw each; a picture that changes every
// frame is uploaded again every frame. One GL finish per frame, then the frame is shown. It runs on the
// stage's own window and context, at 1920 x 1080.
#pragma once
#include "RawGl.h"

#include <cstdint>
#include <vector>

namespace bench
{
class RawScreen
{
public:
    struct Picture
    {
        std::vector<std::uint8_t> rgba; // premultiplied, top row first
        int width = 0, height = 0;
        double x = 0, y = 0, alpha = 1;
        bool changes = false; // uploaded again every frame
    };

    explicit RawScreen(std::vector<Picture> pictures);
    ~RawScreen();
    RawScreen(const RawScreen&) = delete;
    RawScreen& operator=(const RawScreen&) = delete;

    /// One frame drawn, finished and shown.
    void frame();

private:
    RawProgram _raw;
    std::vector<Picture> _pictures;
    std::vector<kit::GLTexture> _textures; // the background's first, then one per picture
    kit::GLBuffer _vertices, _indices;
    std::vector<float> _data;
};
} // namespace bench
