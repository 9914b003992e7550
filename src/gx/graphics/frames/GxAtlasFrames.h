// The collection of a texture atlas: named frames read from a description in one of five formats
// (TexturePacker JSON and XML, Sparrow XML, LibGDX text, SpriteSheetPacker text). A description is outside
// input: a malformed one throws core::Error naming its source and registers nothing.
#pragma once
#include "gx/graphics/GxImageSource.h"
#include "gx/graphics/frames/GxFramesCollection.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace core
{
class Dynamic;
}

class GxAtlasFrames : public GxFramesCollection
{
public:
    /// Use GxFramesCollection::create<GxAtlasFrames>(parent, border).
    explicit GxAtlasFrames(const std::shared_ptr<GxGraphic>& parent, GxPoint* border = nullptr);

    // Every reader: nullptr when source does not resolve; the graphic's existing atlas collection (without
    // border) when it has one, the description unread; nullptr for a null description. The description is the
    // text of the asset with that id when the catalogue has one, else the text itself.

    /// TexturePacker JSON, array or hash form; rotated entries get -90.
    [[nodiscard]] static std::shared_ptr<GxAtlasFrames>
    fromTexturePackerJson(const GxImageSource& source, const std::optional<std::string>& description);
    /// TexturePacker XML; rotated entries get -90.
    [[nodiscard]] static std::shared_ptr<GxAtlasFrames>
    fromTexturePackerXml(const GxImageSource& source, const std::optional<std::string>& description);
    /// Sparrow XML; rotated entries get -90.
    [[nodiscard]] static std::shared_ptr<GxAtlasFrames> fromSparrow(const GxImageSource& source,
                                                                    const std::optional<std::string>& description);
    /// LibGDX atlas text (first page); rotated entries get +90.
    [[nodiscard]] static std::shared_ptr<GxAtlasFrames> fromLibGdx(const GxImageSource& source,
                                                                   const std::optional<std::string>& description);
    /// SpriteSheetPacker text, lines "name = x y width height"; never rotated.
    [[nodiscard]] static std::shared_ptr<GxAtlasFrames>
    fromSpriteSheetPacker(const GxImageSource& source, const std::optional<std::string>& description);

    /// Adds one TexturePacker JSON entry; throws core::Error when frameData or one of its objects is missing.
    static void texturePackerHelper(const std::optional<std::string>& frameName, const core::Dynamic& frameData,
                                    GxAtlasFrames& frames);
    /// The integers between the first ":" and the first "," and after that "," of one LibGDX line, into size[0]
    /// and size[1] (grown to two entries); returns size.
    static std::vector<std::int32_t>& getDimensions(const std::string& line, std::vector<std::int32_t>& size);
    /// The graphic's first ATLAS collection whose border equals border ((0, 0) when null); a weak border goes
    /// back to its pool.
    [[nodiscard]] static std::shared_ptr<GxAtlasFrames> findFrame(const std::shared_ptr<GxGraphic>& graphic,
                                                                  GxPoint* border = nullptr);

    /// A collection whose frames leave out border more on every side; this one is unchanged.
    std::shared_ptr<GxFramesCollection> addBorder(GxPoint* border) override;

private:
    /// Adds a frame unless its name is taken (the first entry of a name wins).
    void addEntry(const std::optional<std::string>& name, double x, double y, double width, double height,
                  double sourceWidth, double sourceHeight, double offsetX, double offsetY, GxFrameRotation angle,
                  bool flipX = false, bool flipY = false);

    enum class Format
    {
        TexturePackerJson,
        TexturePackerXml,
        Sparrow,
        LibGdx,
        SpriteSheetPacker
    };
    static std::shared_ptr<GxAtlasFrames> read(const GxImageSource& source,
                                               const std::optional<std::string>& description, Format format);
    void parse(Format format, const std::string& text, const std::string& sourceName);
    void parseTexturePackerJson(const std::string& text, const std::string& sourceName);
    void parseTexturePackerXml(const std::string& text, const std::string& sourceName);
    void parseSparrow(const std::string& text, const std::string& sourceName);
    void parseLibGdx(const std::string& text, const std::string& sourceName);
    void parseSpriteSheetPacker(const std::string& text, const std::string& sourceName);
};
