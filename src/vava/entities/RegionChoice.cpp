/*
 * Looks up a region key in one fixed table and shows the matching picture, shifted vertically by
 * the same row's offset. The constructor, pictureOf and getRegionOffset all go through findRegion,
 * so a region needs just one row here.
 */
#include "vava/entities/RegionChoice.h"

namespace vava
{
namespace
{
struct RegionPicture
{
    const char* key;
    const std::string* picture;
    std::int32_t offset;
};

const RegionPicture* findRegion(const std::string& key)
{
    // Rows hold addresses of the header's strings, and the text is read only on lookup. Matching
    // is exact and case-sensitive.
    static const RegionPicture TABLE[] = {
        {"BadSide", &RegionChoice::BadSide, -30},
        {"Barn", &RegionChoice::Barn, -20},
        {"CityHall", &RegionChoice::CityHall, -30},
        {"CulinaryInstitute", &RegionChoice::CulInstitute, 0},
        {"GroceryStore", &RegionChoice::GroceryStore, 0},
        {"Lake", &RegionChoice::Lake, 10},
        {"Neighborhood", &RegionChoice::Neighborhood, -10},
        {"WitchsHut", &RegionChoice::WitchsHut, 0},
        {"Marrowick", &RegionChoice::Marrowick, 0},
    };
    for (const auto& row : TABLE)
        if (key == row.key)
            return &row;
    return nullptr;
}
} // namespace

RegionChoice::RegionChoice(const std::string& regionKey, double choiceX, double choiceY)
    : GxSprite(choiceX, choiceY), region(regionKey)
{
    if (const RegionPicture* row = findRegion(region))
        loadGraphic(*row->picture);
    // Added to the y the base constructor took, so "BadSide" created at y 100 ends at 70; an
    // unknown key adds 0.
    set_y(y + getRegionOffset());
}

const std::string* RegionChoice::pictureOf(const std::string& regionKey)
{
    const RegionPicture* row = findRegion(regionKey);
    return row != nullptr ? row->picture : nullptr;
}

std::int32_t RegionChoice::getRegionOffset() const
{
    const RegionPicture* row = findRegion(region);
    return row != nullptr ? row->offset : 0;
}

const core::ClassInfo& RegionChoice::CLASS_INFO()
{
    static const core::ClassInfo info("vava.entities.RegionChoice", &GxSprite::CLASS_INFO(), nullptr);
    return info;
}
} // namespace vava
