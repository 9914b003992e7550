/*
 * Checks that small map entities pick the right picture, sound and position from the values handed
 * to them. Three tests walk tables of inputs and compare the asset path reported by shown with the
 * expected one, while the sound test runs frames to find out when playback begins. Reg holds
 * static state, so a test writes it before the entity that depends on it is built or stepped.
 */
#include "vava/entities/EntityFixture.h"

#include "vava/Reg.h"
#include "vava/entities/ClickIcon.h"
#include "vava/entities/Decoration.h"
#include "vava/entities/RegionChoice.h"
#include "vava/entities/SideEventReaction.h"

#include "gx/graphics/GxGraphic.h"
#include "gx/system/GxSound.h"

#include "kit/Assets.h"

#include <gtest/gtest.h>

using vava::Reg;
using vavatest::shown;

namespace
{
class PicturesTest : public vavatest::EntityFixture
{
};
} // namespace

TEST_F(PicturesTest, TheReactionPictureAndSoundFollowTheCharacterAndTheReaction)
{
    // Each side has its own file stem, so "Bad.png" becomes woutBad.png for Vava and poutBad.png
    // for the Pigs. Sound names are lower case and use the singular "pig", which is why they are
    // spelled out per row.
    const std::string vava = "assets/images/storyArt/vava/wout";
    const std::string pigs = "assets/images/storyArt/pigs/pout";
    const std::string sounds = "assets/sounds/ogg/event_";
    const struct
    {
        const char* character;
        std::optional<std::string> reaction;
        std::string picture, sound;
    } CASES[] = {
        {"Vava", "Bad", vava + "Bad.png", sounds + "vava_bad.ogg"},
        {"Vava", "Good", vava + "Good.png", sounds + "vava_good.ogg"},
        {"Vava", "Neutral", vava + "Neutral.png", sounds + "vava_neutral.ogg"},
        {"Pigs", "Good", pigs + "Good.png", sounds + "pig_good.ogg"},
        {"Pigs", "Bad", pigs + "Bad.png", sounds + "pig_bad.ogg"},
        // No field, and any other side than "Vava", take the neutral row and the Pigs' rows.
        {"Vava", std::nullopt, vava + "Neutral.png", sounds + "vava_neutral.ogg"},
        {"", "Neutral", pigs + "Neutral.png", sounds + "pig_neutral.ogg"},
        // An unknown text (another letter case included) reads as neutral rather than showing nothing.
        {"Pigs", "good", pigs + "Neutral.png", sounds + "pig_neutral.ogg"},
        {"Vava", "Furious", vava + "Neutral.png", sounds + "vava_neutral.ogg"},
    };
    for (const auto& c : CASES)
    {
        // A new entity for each row keeps a picture or sound chosen by an earlier row from hiding
        // a failed choice.
        auto reaction = std::make_shared<vava::SideEventReaction>();
        EXPECT_DOUBLE_EQ(reaction->alpha, 0);
        reaction->getGraphic(459, 74, c.character, c.reaction);
        const std::string where = std::string(c.character) + " " + c.reaction.value_or("(none)");
        EXPECT_EQ(shown(*reaction), c.picture) << where;
        // This has to stop the test, because the next check dereferences the pointer.
        ASSERT_NE(reaction->reactionSnd, nullptr) << where;
        EXPECT_EQ(reaction->reactionSnd->loadedSound(), kit::Assets::getSound(c.sound)) << where;
        EXPECT_DOUBLE_EQ(reaction->x, 459);
        EXPECT_DOUBLE_EQ(reaction->y, 74);
        EXPECT_DOUBLE_EQ(reaction->alpha, 0) << "chosen, not shown";
    }
    auto fromRecord = std::make_shared<vava::SideEventReaction>();
    fromRecord->getGraphic(0, 0, "Pigs", core::Dynamic(3));
    EXPECT_EQ(shown(*fromRecord), pigs + "Neutral.png") << "a reaction field that is no text";
}

TEST_F(PicturesTest, TheReactionSoundStartsOnlyWhenTheFadeInHasEnded)
{
    auto reaction = std::make_shared<vava::SideEventReaction>();
    map().add(reaction);
    reaction->getGraphic(459, 74, "Pigs", std::optional<std::string>("Good"));
    reaction->tweenIn(0.5);
    EXPECT_TRUE(reaction->tweened);
    run(0.4);
    EXPECT_FALSE(reaction->reactionSnd->get_playing());
    // Changed in the middle of the fade, after getGraphic has already chosen the sound. The later
    // reading of 40 / 100 = 0.4 shows that the volume is taken when playback starts, not when the
    // sound is picked.
    Reg::soundVolume = 40;
    run(0.2);
    EXPECT_DOUBLE_EQ(reaction->alpha, 1);
    EXPECT_TRUE(reaction->reactionSnd->get_playing());
    EXPECT_DOUBLE_EQ(reaction->reactionSnd->get_volume(), 0.4) << "the sound volume at that moment";
}

TEST_F(PicturesTest, RegionPicturesTakeTheirOffsets)
{
    const struct
    {
        const char* key;
        // The file name does not follow from the key by a fixed rule: CulinaryInstitute maps to
        // culInstitute and WitchsHut to witchHut, so a new region needs its own row.
        const char* picture;
        int offset;
    } CASES[] = {
        {"BadSide", "badSide", -30},   {"Barn", "barn", -20},
        {"CityHall", "cityHall", -30}, {"CulinaryInstitute", "culInstitute", 0},
        {"Lake", "lake", 10},          {"Neighborhood", "neighborhood", -10},
        {"WitchsHut", "witchHut", 0},  {"Marrowick", "marrowick", 0},
    };
    for (const auto& c : CASES)
    {
        const vava::RegionChoice choice(c.key, 0, -20);
        EXPECT_EQ(choice.getRegionOffset(), c.offset) << c.key;
        // The offset is added to the y given to the constructor: BadSide ends at -20 - 30 = -50,
        // Lake at -20 + 10 = -10.
        EXPECT_DOUBLE_EQ(choice.y, -20 + c.offset) << c.key;
        EXPECT_EQ(shown(choice), std::string("assets/images/storyState/regions/") + c.picture + ".png") << c.key;
    }
    const vava::RegionChoice other("Pond", 0, -20);
    EXPECT_EQ(other.getRegionOffset(), 0);
    EXPECT_DOUBLE_EQ(other.y, -20);
    EXPECT_EQ(other.graphic, nullptr);
}

TEST_F(PicturesTest, TheClickIconShowsTheSideItWasBuiltFor)
{
    const struct
    {
        // When false, the icon follows curPlayer; when true, it follows playerOne and ignores
        // curPlayer. The last row shows that an empty current player gives Vava's icon even though
        // player one is the Pigs.
        bool usePlayerOne;
        const char* playerOne;
        const char* curPlayer;
        const std::string& icon;
    } CASES[] = {
        {false, "Vava", "Pigs", vava::ClickIcon::PIGS_ICON}, {false, "Pigs", "Vava", vava::ClickIcon::VAVA_ICON},
        {true, "Pigs", "Vava", vava::ClickIcon::PIGS_ICON},  {true, "Vava", "Pigs", vava::ClickIcon::VAVA_ICON},
        {false, "Pigs", "", vava::ClickIcon::VAVA_ICON},
    };
    for (const auto& c : CASES)
    {
        // Both fields are set before construction, since the picture is checked straight
        // afterwards with no frame in between.
        Reg::playerOne = c.playerOne;
        Reg::curPlayer = c.curPlayer;
        const vava::ClickIcon icon(c.usePlayerOne, vava::ClickIcon::X_COORD, vava::ClickIcon::Y_COORD);
        EXPECT_EQ(shown(icon), c.icon) << c.usePlayerOne << ' ' << c.playerOne << ' ' << c.curPlayer;
        EXPECT_DOUBLE_EQ(icon.x, 1800);
        EXPECT_DOUBLE_EQ(icon.y, 945);
    }
    const vava::Decoration cookie(1575, 825);
    EXPECT_DOUBLE_EQ(cookie.x, 1575);
    EXPECT_EQ(cookie.graphic, nullptr) << "the map gives decorations their pictures";
}
