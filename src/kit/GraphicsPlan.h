// Kit-internal: how the renderer draws one Graphics. Commands are grouped into items drawn in order: solid
// rectangles (one quad), vector runs (rasterised through cairo and cached as a texture), tile runs, triangle
// runs and runs of prebuilt quads. Rebuilt when the Graphics changes; buffers keep their capacity.
#pragma once
#include "kit/Graphics.h"
#include "kit/Matrix.h"
#include "kit/Rectangle.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace kit
{
namespace detail
{
struct PlanItem
{
    enum class Kind : std::uint8_t
    {
        SolidRect,
        Vector,
        Tiles,
        Triangles,
        Quads
    };
    Kind kind = Kind::Vector;
    std::uint32_t begin = 0, end = 0; // command range
    // SolidRect
    double x = 0, y = 0, width = 0, height = 0;
    std::uint32_t rgb = 0;
    double alpha = 1;
    // Vector: state carried in from before the run
    int fillCommand = -1; // the BeginFill/BeginBitmapFill in force, or -1
    int lineCommand = -1; // the LineStyle in force, or -1
    double penX = 0, penY = 0;
};

/// A rasterised vector run kept on the GPU between frames.
struct VectorCache
{
    unsigned texture = 0;
    unsigned textureContext = 0;  // the GL context the name belongs to
    int width = 0, height = 0;    // texture size
    int deviceX = 0, deviceY = 0; // where its top-left lands in device pixels
    Matrix matrix;                // local to device at rasterisation
    int clipX0 = 0, clipY0 = 0, clipX1 = 0, clipY1 = 0;
    std::uint64_t version = 0; // Graphics version at rasterisation
    std::uint32_t item = 0;    // item index it belongs to
    bool used = false;
};

struct GraphicsPlan
{
    ~GraphicsPlan();

    /// Rebuilds the items when graphics changed since the last build.
    void update(const Graphics& graphics);

    std::vector<PlanItem> items;
    std::vector<VectorCache> caches;
    std::uint64_t builtVersion = 0;
};

/// The renderers' view of a Graphics' retained commands.
struct GraphicsAccess
{
    using Op = Graphics::Op;
    using Command = Graphics::Command;
    static const std::vector<Command>& commands(const Graphics& g) { return g._commands; }
    static const std::vector<double>& values(const Graphics& g) { return g._values; }
    static const std::vector<int>& ints(const Graphics& g) { return g._ints; }
    static const std::vector<float>& floats(const Graphics& g) { return g._floats; }
    static const std::vector<std::shared_ptr<BitmapData>>& bitmaps(const Graphics& g) { return g._bitmaps; }
    static const std::vector<std::shared_ptr<Tilesheet>>& sheets(const Graphics& g) { return g._sheets; }
    using Extent = Graphics::Extent;
    /// Where markRestingEnd() left the stores, if it was called since the last clear().
    static const std::optional<Extent>& restingEnd(const Graphics& g) { return g._restingEnd; }
    /// The plan, brought up to date with the commands.
    static GraphicsPlan& plan(Graphics& g)
    {
        g._plan->update(g);
        return *g._plan;
    }
};
} // namespace detail
} // namespace kit
