// One of the nine town-map regions: its picture and highlight, its pin and label, the hover sound, the click
// that opens its story, and both sides' story records read from the region's two story files.
#pragma once
#include "gx/GxSprite.h"

#include "core/Dynamic.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class GxPoint;
class GxSound;

namespace vava
{
class Pin;
class RegionLabel;

class Region : public GxSprite
{
public:
    static inline const std::string StoryArtPigsFolder = "assets/images/storyArt/pigs/";
    static inline const std::string StoryArtVavaFolder = "assets/images/storyArt/vava/";
    static inline const std::string Pigs = "Pigs";
    static inline const std::string Vava = "Vava";
    static inline const std::string StrA = "A";
    static inline const std::string StrB = "B";
    static inline const std::string PngFileExt = ".png";
    static inline const std::string RegionSoundsLoc = "assets/sounds/ogg/region_";
    static inline const std::string RegionSndSuffix01 = "_choose_1_";
    static inline const std::string RegionSndSuffix02 = "_choose_2_";
    static inline const std::string RegionSndPigs = "pig";
    static inline const std::string RegionSndVava = "vava";
    static inline const std::string OggFileExt = ".ogg";
    static inline const std::string SND_BAD = "assets/sounds/ogg/region_bad_hover.ogg";
    static inline const std::string SND_BAR = "assets/sounds/ogg/region_bar_hover.ogg";
    static inline const std::string SND_CIT = "assets/sounds/ogg/region_cit_hover.ogg";
    static inline const std::string SND_CUL = "assets/sounds/ogg/region_cul_hover.ogg";
    static inline const std::string SND_GRO = "assets/sounds/ogg/region_gro_hover.ogg";
    static inline const std::string SND_LAK = "assets/sounds/ogg/region_lak_hover.ogg";
    static inline const std::string SND_NEI = "assets/sounds/ogg/region_nei_hover.ogg";
    static inline const std::string SND_MRW = "assets/sounds/ogg/region_mrw_hover.ogg";
    static inline const std::string SND_WIT = "assets/sounds/ogg/region_wit_hover.ogg";
    static constexpr std::int32_t HITBOX_LAKE_WIDTH = 330;
    static constexpr std::int32_t HITBOX_LAKE_HEIGHT = 205;
    static constexpr std::int32_t HITBOX_LAKE_OFFSET = 20;
    static constexpr std::int32_t HITBOX_MRW_WIDTH = 370;
    static constexpr std::int32_t HITBOX_MRW_HEIGHT = 345;
    static constexpr std::int32_t HITBOX_MRW_OFFSET = 50;

    /// Builds the whole region, inactive, at (x, y); reads storyJson and its Pigs twin ("vava.json" ->
    /// "pigs.json"). A missing or malformed story file, or one without a sideEvents array, throws core::Error
    /// naming the file. Create it with std::make_shared.
    Region(const std::string& key, const std::string& image, const std::string& hoverImage,
           const std::string& labelImage, const std::string& storyJson, double regionX, double regionY, double pinX,
           double pinY, double labelX, double labelY);
    ~Region() override;

    /// One region's story file, read and checked as the map reads it (StoryFiles::read, then an object with a
    /// sideEvents array of records, and every field of its records of the type it is read as); throws
    /// core::Error naming the file and the field.
    [[nodiscard]] static core::Dynamic readStory(const std::string& path);
    /// Reads both story files into storyVava and storyPigs and shuffles their side events.
    void parseStoryText(const std::string& storyJson);
    /// A new array with the elements of list in random order; list ends empty. A non-array gives an empty one.
    static core::Dynamic shuffleSideEvents(core::Dynamic& list);
    /// Fills artPigs, artVava, sndPigs and sndVava from the region's prefix.
    void loadRegionAssets();
    /// The file prefix of the key ("bad", "wh", ...); none for a key outside the nine.
    [[nodiscard]] std::optional<std::string> getRegionPrefix() const;
    /// The key's hover sound, loaded and not played; null for a key outside the nine.
    std::shared_ptr<GxSound> loadRegionSound();
    /// Rectangle hit boxes of the Lake and the restaurant; pixel tests for the others.
    void setHitbox();
    /// The Lake's picture keeps its place while its hit box lies 20 pixels right of and below it.
    void adjustHitboxOffset();

    /// Hover and click handling, every frame while active.
    void update(double elapsed) override;
    /// The hit test at the point (pixels or rectangle by pixelPerfect). The point is not taken.
    [[nodiscard]] bool checkHover(GxPoint& point);
    /// Stops the hover sound of the map's region named by Reg::lastHoverRegion.
    void fadeOutPriorHover();
    /// Records the choice and opens the story screen for this region.
    void handleRegionMouseClick();
    /// Appends the side event to the side's story ("Vava", else the Pigs'); it is drawn next time.
    void putBackSideEvent(const core::Dynamic& sideEvent, const std::string& character);

    /// The picture, then the pin, then the label unless the map draws it above everything on the map.
    void draw() override;
    /// The pin and the label, then the sprite.
    void destroy() override;

    /// Takes this frame's left-button release for one region or pin; false when another already took it.
    static bool claimClick();
    /// Whether a region drawn above this one (later among the current state's members), or its pin, takes
    /// the point: a click there belongs to that one.
    [[nodiscard]] bool isCoveredAbove(GxPoint& point) const;
    /// The uniform [0, 1) source of the side-event shuffle; tests may replace it.
    static inline std::function<double()> random;

    [[nodiscard]] static const core::ClassInfo& CLASS_INFO();
    [[nodiscard]] const core::ClassInfo* classInfo() const override { return &CLASS_INFO(); }

    /// The hover sound; belongs to the sound front end's list.
    std::shared_ptr<GxSound> regionSnd;
    /// Parsed "vava.json" and "pigs.json", side events shuffled; shared with SideEventUtil and the story screen.
    core::Dynamic storyVava;
    core::Dynamic storyPigs;
    /// Story pictures and choice sounds for choice one (0) and choice two (1).
    std::array<std::string, 2> artPigs;
    std::array<std::string, 2> artVava;
    std::array<std::string, 2> sndPigs;
    std::array<std::string, 2> sndVava;
    std::string regionEnum;
    std::string image;
    std::string hoverImage;
    /// Owned.
    std::shared_ptr<Pin> pin;
    /// Owned.
    std::shared_ptr<RegionLabel> regionLabel;
    /// False once the map draws the label itself, above every region, stamp and decoration.
    bool drawsLabel = true;
    bool pixelPerfect = false;

private:
    [[nodiscard]] bool showsPicture(const std::string& picture) const;
};
} // namespace vava
