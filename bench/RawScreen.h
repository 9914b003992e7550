// The hand-written counterpart of a game screen: an OpenGL ES 2.0 program that draws the screen's pictures
// where a recorded track puts them, frame after frame, as a plain program animating them itself would: one
// draw per picture, a solid rectangle untextured, an opaque picture at full alpha without blending, no clear
// under an opaque picture that covers the frame, a large picture only over its cells that show something
// (found once, when the picture is loaded), and beneath an overlay over a resting screen one kept full-screen
// opaque picture of what the game drew there (as a program drawing only what changed would keep it). A
// picture that changes is uploaded again every frame. One GL finish per frame, then the frame is shown. It
// runs on the stage's own window and context, at 1920 x 1080.
#pragma once
#include "RawGl.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace bench
{
class RawScreen
{
public:
    /// A picture the program holds: premultiplied RGBA pixels, or none for a rectangle of one colour.
    struct Picture
    {
        std::vector<std::uint8_t> rgba; // premultiplied, top row first; empty: a solid rectangle
        int width = 0, height = 0;
        bool changes = false;          // uploaded again every frame
        float solid[4] = {0, 0, 0, 0}; // a solid rectangle's premultiplied colour
        [[nodiscard]] bool isSolid() const { return rgba.empty(); }
        [[nodiscard]] bool opaque() const;
    };
    /// One picture drawn in one frame: its corners (top left, top right, bottom left, bottom right) in pixels
    /// and its straight colour multipliers (red, green, blue, alpha).
    struct Place
    {
        std::size_t picture = 0;
        float corners[8] = {};
        float tint[4] = {1, 1, 1, 1};
    };
    /// What the counterpart draws: its pictures, the places of each frame in drawing order (played in a
    /// loop) and the kept picture of a resting screen beneath them, if any.
    struct Scene
    {
        std::vector<Picture> pictures;
        std::vector<std::vector<Place>> track;
        std::vector<std::uint8_t> beneath; // opaque RGBA, 1920 x 1080, top row first; empty: none
    };

    explicit RawScreen(Scene scene);
    ~RawScreen();
    RawScreen(const RawScreen&) = delete;
    RawScreen& operator=(const RawScreen&) = delete;

    /// One frame of the track drawn, finished and shown.
    void frame();
    /// The track's frame `index` drawn into the screen's framebuffer, not shown.
    void draw(std::size_t index);

private:
    /// Quads drawn in one call: `count` of them from the frame's quad `first`.
    struct Draw
    {
        int texture = -1; // into _textures; -1: solid; -2: the kept picture beneath
        bool blend = true;
        std::size_t first = 0, count = 1;
    };
    /// A part of a picture to draw, in fractions of its width and height.
    struct Part
    {
        float s0 = 0, t0 = 0, s1 = 1, t1 = 1;
    };

    [[nodiscard]] static std::vector<Part> shownParts(const Picture& p);
    /// A placed picture's quads, one per part of it that shows something, added to the frame as one draw.
    void place(const Place& place, const float* colour, Draw draw);

    Scene _scene;
    RawProgram _textured, _solid;
    std::vector<kit::GLTexture> _textures; // one per picture with pixels (solid ones hold an empty name)
    std::vector<bool> _opaque;
    std::vector<std::vector<Part>> _parts; // per picture; empty: drawn whole
    kit::GLTexture _beneath;
    kit::GLBuffer _vertices, _indices;
    std::vector<float> _data; // the frame's vertices, reused
    std::vector<Draw> _draws; // the frame's draws, reused
    std::size_t _next = 0;    // the track's frame to draw next
};
} // namespace bench
