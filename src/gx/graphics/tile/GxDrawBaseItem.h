// A camera's draw batch: consecutive quads or triangles of one cached image and one render state, which become
// one kit draw call. The camera links its batches into a draw stack and keeps used ones on free lists.
#pragma once
#include "gx/graphics/tile/GxDrawItemType.h"

#include "kit/BlendMode.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace kit
{
struct ColorTransform;
class Graphics;
struct Matrix;
} // namespace kit
class GxFrame;
class GxGraphic;

class GxDrawBaseItem
{
public:
    /// The kit's tile blend flag of a blend mode: ADD, MULTIPLY, SCREEN and SUBTRACT have their own, the others
    /// and null draw as NORMAL (0).
    [[nodiscard]] static std::int32_t blendToInt(std::optional<kit::BlendMode> blend);

    GxDrawBaseItem() = default;
    virtual ~GxDrawBaseItem() = default;
    GxDrawBaseItem(const GxDrawBaseItem&) = delete;
    GxDrawBaseItem& operator=(const GxDrawBaseItem&) = delete;

    /// Ready for reuse: no image, no links, no smoothing; the other render state stays.
    virtual void reset();
    /// Drops the image, the links and the kind.
    virtual void dispose();
    /// Issues the batch on canvasGraphics, smoothed when the camera or the batch asks for it.
    virtual void render(kit::Graphics& canvasGraphics, bool cameraAntialiasing);
    /// The camera's form: render(camera.canvas->get_graphics(), camera.antialiasing).
    template <typename Camera> void render(Camera& camera)
    {
        render(camera.canvas->get_graphics(), camera.antialiasing);
    }
    /// Appends frame drawn through matrix (frame space to canvas) with transform (may be null).
    virtual void addQuad(const GxFrame& frame, const kit::Matrix& matrix, const kit::ColorTransform* transform);
    [[nodiscard]] virtual std::int32_t get_numVertices() const { return 0; }
    [[nodiscard]] virtual std::int32_t get_numTriangles() const { return 0; }

    /// The next batch of the camera's draw stack, in draw order; not owned.
    GxDrawBaseItem* next = nullptr;
    /// The image the batch draws from; held while the batch is in use.
    std::shared_ptr<GxGraphic> graphics;
    bool antialiasing = false;
    /// The quads carry red, green and blue multipliers.
    bool colored = false;
    /// The colour transforms have offsets; part of the batch identity only.
    bool hasColorOffsets = false;
    /// A kit tile blend flag from blendToInt.
    std::int32_t blending = 0;
    /// Null until a subclass sets it.
    std::optional<GxDrawItemType> type;
};

/// The link of a camera's per-kind chain and free list, typed by the batch kind.
template <typename T> class GxDrawTypedItem : public GxDrawBaseItem
{
public:
    void reset() override
    {
        GxDrawBaseItem::reset();
        nextTyped = nullptr;
    }
    void dispose() override
    {
        GxDrawBaseItem::dispose();
        nextTyped = nullptr;
    }

    /// The next item of the same kind (newest first) or of the free list; not owned.
    T* nextTyped = nullptr;
};
