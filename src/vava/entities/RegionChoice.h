// The large picture of the chosen region at the top of the story screen, with its per-region vertical
// correction.
#pragma once
#include "gx/GxSprite.h"

#include <cstdint>
#include <string>

namespace vava
{
class RegionChoice : public GxSprite
{
public:
    static inline const std::string BadSide = "assets/images/storyState/regions/badSide.png";
    static inline const std::string Barn = "assets/images/storyState/regions/barn.png";
    static inline const std::string CityHall = "assets/images/storyState/regions/cityHall.png";
    static inline const std::string CulInstitute = "assets/images/storyState/regions/culInstitute.png";
    static inline const std::string GroceryStore = "assets/images/storyState/regions/groceryStore.png";
    static inline const std::string Lake = "assets/images/storyState/regions/lake.png";
    static inline const std::string Neighborhood = "assets/images/storyState/regions/neighborhood.png";
    static inline const std::string WitchsHut = "assets/images/storyState/regions/witchHut.png";
    static inline const std::string Marrowick = "assets/images/storyState/regions/marrowick.png";

    /// The region key's picture at (x, y + offset); a key outside the nine shows no picture of its own.
    RegionChoice(const std::string& regionKey, double choiceX, double choiceY);

    /// The picture of the region key; null for a key outside the nine.
    [[nodiscard]] static const std::string* pictureOf(const std::string& regionKey);

    /// Pixels added to y for the region key; 0 for a key outside the nine.
    [[nodiscard]] std::int32_t getRegionOffset() const;

    [[nodiscard]] static const core::ClassInfo& CLASS_INFO();
    [[nodiscard]] const core::ClassInfo* classInfo() const override { return &CLASS_INFO(); }

    std::string region;
};
} // namespace vava
