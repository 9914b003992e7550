// One cell of an atlas's tree: an image's cell (its size plus the atlas border on the right and below), an
// empty leaf, or a split with two children. Filled cells hand out the image's frames.
#pragma once
#include "gx/util/IGxDestroyable.h"

#include <cstdint>
#include <memory>
#include <string>

class GxAtlas;
class GxImageFrame;
class GxPoint;
class GxRect;
class GxTileFrames;

class GxNode : public IGxDestroyable
{
public:
    /// A node over rect (owned, pooled) in atlas (not owned); a null key is the empty string.
    GxNode(GxRect* rect, GxAtlas* atlas, bool filled = false, std::string key = "", bool rotated = false);
    ~GxNode() override;
    GxNode(const GxNode&) = delete;
    GxNode& operator=(const GxNode&) = delete;

    /// Whether a width x height image fits the cell.
    [[nodiscard]] bool canPlace(double width, double height) const;
    /// The image frame of this cell's image in the atlas graphic; nullptr when it is not among the atlas frames.
    [[nodiscard]] std::shared_ptr<GxImageFrame> getImageFrame();
    /// Tiles of tileSize (tileSpacing apart) of this cell's image, trimmed by tileBorder when given; nullptr
    /// when the image is not among the atlas frames. The arguments are only read.
    [[nodiscard]] std::shared_ptr<GxTileFrames>
    getTileFrames(const GxPoint& tileSize, const GxPoint* tileSpacing = nullptr, const GxPoint* tileBorder = nullptr);
    /// Drops key, atlas, rectangle and children.
    void destroy() override;

    [[nodiscard]] std::int32_t get_x() const;
    [[nodiscard]] std::int32_t get_y() const;
    [[nodiscard]] std::int32_t get_width() const;
    std::int32_t set_width(std::int32_t value);
    [[nodiscard]] std::int32_t get_height() const;
    std::int32_t set_height(std::int32_t value);
    /// Not filled and without children.
    [[nodiscard]] bool get_isEmpty() const { return !filled && !left && !right; }

    std::shared_ptr<GxNode> left;
    std::shared_ptr<GxNode> right;
    GxRect* rect = nullptr;
    std::string key;
    bool filled = false;
    GxAtlas* atlas = nullptr;
    /// The image is stored turned by a quarter turn.
    bool rotated = false;
};
