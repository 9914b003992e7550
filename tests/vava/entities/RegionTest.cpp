/*
 * Builds map regions from a table, drives them with simulated mouse input and frame steps, and
 * checks what they load, where they can be hit and what a click records. Tests of behaviour put
 * regions on the map through addRegion, then read the outcome from the choice lists in Reg, the
 * map's storyRequests counter and the region's pin, label and sound. Tests of loading and
 * shuffling build a region off the map and inspect it directly. Two things are order dependent:
 * regions added later are drawn on top, and Region::random must be set before a region is built,
 * because the constructor shuffles.
 */
#include "vava/entities/EntityFixture.h"

#include "vava/Reg.h"
#include "vava/entities/Region.h"
#include "vava/entities/hud/Pin.h"
#include "vava/entities/hud/RegionLabel.h"

#include "gx/graphics/GxGraphic.h"
#include "gx/math/GxPoint.h"
#include "gx/system/GxSound.h"

#include "kit/Assets.h"
#include "kit/BitmapData.h"

#include "core/Error.h"
#include "core/Json.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using vava::Reg;
using vava::Region;

namespace
{
// One region's constructor arguments. The key, the picture stem and the story folder are separate
// because they differ, as with Barn, "bar" and "barn". The x and y are where the picture is
// placed, which is not always where the region's hit rectangle ends up.
struct RegionRow
{
    const char* key;
    const char* picture;
    const char* folder;
    double x, y, pinX, pinY, labelX, labelY;
};

// The map's table of regions.
const RegionRow ROWS[] = {
    {"BadSide", "bad", "badSide", 1104, 476, 1385, 650, 1335, 715},
    {"Barn", "bar", "barn", 284, 238, 425, 375, 238, 282},
    {"Lake", "lake", "lake", 195, 480, 250, 460, 365, 510},
    {"WitchsHut", "witch", "witchsHut", 270, 715, 270, 860, 250, 775},
    {"Marrowick", "mrw", "marrowick", 700, 615, 945, 530, 715, 860},
};

// Returns a reference into the static table, so it stays valid for the whole run. An unknown key
// throws with its name, which makes a misspelled key fail the test at once.
const RegionRow& row(const std::string& key)
{
    for (const auto& r : ROWS)
        if (key == r.key)
            return r;
    throw std::runtime_error("no row " + key);
}

// Zero selects the normal picture and any other number the highlighted one: for Barn, 0 gives
// bar00.png and 1 gives bar01.png.
std::string picture(const RegionRow& r, int n)
{
    return std::string("assets/images/gameState/locations/") + r.picture + (n == 0 ? "00" : "01") + ".png";
}

// Only the path of vava.json is passed; the region finds pigs.json in the same folder itself. The
// optional coordinates move the picture alone, so a region placed elsewhere keeps its pin and
// label at the table's positions. Every region made here shares the Lake's label picture.
std::shared_ptr<Region> makeRegion(const std::string& key, std::optional<double> atX = std::nullopt,
                                   std::optional<double> atY = std::nullopt)
{
    const RegionRow& r = row(key);
    return std::make_shared<Region>(r.key, picture(r, 0), picture(r, 1), "assets/images/gameState/hud/l_lake.png",
                                    std::string("assets/story/") + r.folder + "/vava.json", atX.value_or(r.x),
                                    atY.value_or(r.y), r.pinX, r.pinY, r.labelX, r.labelY);
}

/// A point of the region's picture with that alpha (255 or 0), in map coordinates.
std::optional<std::pair<int, int>> pictureSpot(const Region& region, bool opaque)
{
    // The same in the normal and the highlighted picture, so hovering there does not change the answer.
    const auto bitmap = kit::Assets::getBitmapData(region.image);
    const auto lit = kit::Assets::getBitmapData(region.hoverImage);
    // Callers assert on the result, so a picture that cannot be loaded fails there instead of
    // yielding a made-up point.
    if (!bitmap || !lit)
        return std::nullopt;
    // The search starts a quarter of the way in and tries every third pixel, which is quick but
    // can miss very small areas. In a 200 x 200 picture it tries (50, 50), then (53, 50), and so
    // on.
    for (int y = bitmap->get_height() / 4; y < bitmap->get_height(); y += 3)
        for (int x = bitmap->get_width() / 4; x < bitmap->get_width(); x += 3)
        {
            // Alpha is the top byte of the 32-bit pixel, so the shift leaves a value from 0 to
            // 255.
            const std::uint32_t a = bitmap->getPixel32(x, y) >> 24;
            const std::uint32_t b = lit->getPixel32(x, y) >> 24;
            // Partly transparent pixels, say alpha 128, match neither request. Adding the region's
            // x and y gives a map point only while they are the picture's top left corner; that
            // holds for Barn, but the Lake's position is shifted away from its picture.
            if (opaque ? a == 255 && b == 255 : a == 0 && b == 0)
                return std::make_pair(static_cast<int>(region.x) + x, static_cast<int>(region.y) + y);
        }
    return std::nullopt;
}

// Parses the file separately from any region, so its side events are still in file order and can
// serve as the reference for a shuffled list.
core::Dynamic fileStory(const std::string& path)
{
    return core::parseJson(*kit::Assets::getText(path), path);
}

class RegionTest : public vavatest::EntityFixture
{
protected:
    void TearDown() override
    {
        // The generator is static and may hold a lambda that refers to a local variable of the
        // finished test. Left in place, it would be called by the next region built, after that
        // variable is gone.
        Region::random = nullptr;
        EntityFixture::TearDown();
    }

    // Puts a region on the map as the game would have it: active, drawn above those added before,
    // and reachable through the map's own field for its key. Adding a second region with the same
    // key leaves both on the map, but the field then refers to the newer one.
    std::shared_ptr<Region> addRegion(const std::string& key, std::optional<double> atX = std::nullopt,
                                      std::optional<double> atY = std::nullopt)
    {
        auto region = makeRegion(key, atX, atY);
        // Regions are constructed inactive, so this has to be done before input is sent to them.
        region->set_active(true);
        map().add(region);
        if (key == "Barn")
            map().barn = region;
        else if (key == "Lake")
            map().lake = region;
        else if (key == "BadSide")
            map().badSide = region;
        else if (key == "Marrowick")
            map().marrowick = region;
        else if (key == "WitchsHut")
            map().witchsHut = region;
        return region;
    }
};
} // namespace

TEST_F(RegionTest, ReadsBothStoriesAndShufflesTheirSideEvents)
{
    // A draw of 0 always takes the first remaining element, one just below 1 always the last.
    const struct
    {
        double draw;
        bool reversed;
    } CASES[] = {{0.0, false}, {0.999999, true}};
    for (const auto& c : CASES)
    {
        // Set before makeRegion, as the draws are used up during construction.
        Region::random = [&c] { return c.draw; };
        const auto region = makeRegion("Lake");
        const core::Dynamic pigsFile = fileStory("assets/story/lake/pigs.json");
        const core::Dynamic vavaFile = fileStory("assets/story/lake/vava.json");
        EXPECT_EQ(region->storyPigs["choiceOne"].asString(), pigsFile["choiceOne"].asString());
        EXPECT_EQ(region->storyVava["choiceOne"].asString(), vavaFile["choiceOne"].asString());
        const auto& fileEvents = pigsFile["sideEvents"].elements();
        const auto& shuffled = region->storyPigs["sideEvents"].elements();
        ASSERT_EQ(shuffled.size(), fileEvents.size());
        // With fewer than two events the forward and reversed orders would be the same and the
        // loop below would prove nothing.
        ASSERT_GT(fileEvents.size(), 1u);
        for (std::size_t i = 0; i < fileEvents.size(); ++i)
        {
            // Taking the last remaining element each time reverses the list: of three events,
            // position 0 comes from file index 2, position 1 from 1 and position 2 from 0.
            const std::size_t from = c.reversed ? fileEvents.size() - 1 - i : i;
            // Ids are compared as JSON text, so the check does not depend on whether an id is a
            // number or a string.
            EXPECT_EQ(core::toJson(shuffled[i]["sideEventId"]), core::toJson(fileEvents[from]["sideEventId"]))
                << "draw " << c.draw << " position " << i;
        }
    }
}

TEST_F(RegionTest, ShuffleEmptiesItsArgumentAndKeepsEveryElement)
{
    core::Dynamic empty = core::Dynamic::array();
    EXPECT_EQ(Region::shuffleSideEvents(empty).size(), 0u);

    Region::random = [] { return 0.5; };
    core::Dynamic list = core::Dynamic::array({1, 2, 3, 4});
    // Index floor(0.5 * remaining): 2 of [1 2 3 4], then 1 of [1 2 4], then 1 of [1 4], then 1.
    const core::Dynamic shuffled = Region::shuffleSideEvents(list);
    // Elements are taken out of the argument as they are drawn, so a caller has to keep the
    // returned list; the one passed in is used up.
    EXPECT_EQ(list.size(), 0u);
    EXPECT_EQ(core::toJson(shuffled), "[3,2,4,1]");
}

TEST_F(RegionTest, BuildsItsStoryPicturesAndSoundsFromThePrefix)
{
    const auto hut = makeRegion("WitchsHut");
    // The prefix starts the art file names and sits inside the sound names. Index 0 stands for "A"
    // in the art but for "1" in the sounds, and index 1 for "B" and "2".
    EXPECT_EQ(hut->getRegionPrefix(), "wh");
    EXPECT_EQ(hut->artVava[0], "assets/images/storyArt/vava/whVavaA.png");
    EXPECT_EQ(hut->artVava[1], "assets/images/storyArt/vava/whVavaB.png");
    EXPECT_EQ(hut->artPigs[0], "assets/images/storyArt/pigs/whPigsA.png");
    EXPECT_EQ(hut->sndPigs[0], "assets/sounds/ogg/region_wh_choose_1_pig.ogg");
    EXPECT_EQ(hut->sndVava[1], "assets/sounds/ogg/region_wh_choose_2_vava.ogg");
    ASSERT_NE(hut->regionSnd, nullptr);
    // The hover sound uses its own code, "wit", not the prefix.
    EXPECT_EQ(hut->regionSnd->loadedSound(), kit::Assets::getSound("assets/sounds/ogg/region_wit_hover.ogg"));
    EXPECT_FALSE(hut->active) << "regions start inactive";
    // The comparisons above only check spelling; this makes sure that such names lead to files
    // that are really there.
    for (const std::string& file : {hut->artVava[0], hut->artPigs[1], hut->sndPigs[0], hut->sndVava[1]})
        EXPECT_TRUE(kit::Assets::exists(file)) << file;
}

TEST_F(RegionTest, AnUnknownKeyHasNoPrefixAndNoSound)
{
    const RegionRow& lake = row("Lake");
    // The pictures and the story are the Lake's, so the key is the only unknown thing here and
    // construction has to succeed in spite of it.
    const auto pond = std::make_shared<Region>("Pond", picture(lake, 0), picture(lake, 1),
                                               "assets/images/gameState/hud/l_lake.png", "assets/story/lake/vava.json",
                                               10, 10, 0, 0, 0, 0);
    EXPECT_EQ(pond->getRegionPrefix(), std::nullopt);
    EXPECT_EQ(pond->regionSnd, nullptr);
}

TEST_F(RegionTest, AMissingStoryFileNamesTheFile)
{
    const RegionRow& lake = row("Lake");
    // Only the story folder is wrong; the pictures are valid. Construction must throw core::Error
    // with the full path in its message, and reaching FAIL means that nothing was thrown.
    try
    {
        (void)std::make_shared<Region>("Lake", picture(lake, 0), picture(lake, 1), "", "assets/story/nowhere/vava.json",
                                       0, 0, 0, 0, 0, 0);
        FAIL() << "no error";
    }
    catch (const core::Error& e)
    {
        EXPECT_NE(std::string(e.what()).find("assets/story/nowhere/vava.json"), std::string::npos) << e.what();
    }
}

TEST_F(RegionTest, TheLakeIsHitByItsRectangleOnly)
{
    const auto lake = addRegion("Lake");
    step();
    EXPECT_FALSE(lake->pixelPerfect);
    // Placed at (195, 480): the rectangle is 330 x 205 from (215, 500); the picture stays where it was placed.
    EXPECT_DOUBLE_EQ(lake->x, 215);
    EXPECT_DOUBLE_EQ(lake->y, 500);
    // Position and offset both grow by 20, which cancels out for drawing: 215 - 20 = 195. Changing
    // one without the other would shift the picture on the map.
    EXPECT_DOUBLE_EQ(lake->x - lake->offset->x, 195);
    const struct
    {
        double x, y;
        // The right and bottom edges are exclusive: 215 + 330 = 545 and 500 + 205 = 705 already
        // miss, while 544 and 704 still hit. The point (200, 490) is on the picture's area but
        // left of and above the rectangle.
        bool hit;
    } POINTS[] = {{215, 500, true}, {544, 704, true}, {214, 500, false}, {215, 499, false},
                  {545, 600, false}, {300, 705, false}, {200, 490, false}};
    for (const auto& p : POINTS)
    {
        GxPoint point(p.x, p.y);
        EXPECT_EQ(lake->checkHover(point), p.hit) << p.x << ',' << p.y;
    }
    clickAt(205, 490);
    EXPECT_TRUE(Reg::vavaChoices.empty()) << "on the picture, outside the rectangle";
    clickAt(300, 600);
    EXPECT_EQ(Reg::vavaChoices, std::vector<std::string>{"Lake"});
}

TEST_F(RegionTest, TheRestaurantKeepsItsCentredRectangleAfterEveryPictureChange)
{
    const auto restaurant = addRegion("Marrowick");
    // The first pass keeps the pointer far away, the second puts it in the middle of the
    // rectangle: 700 + 370 / 2 = 885 and 615 + 345 / 2, rounded down, = 787.
    for (int hovered = 0; hovered < 2; ++hovered)
    {
        moveTo(hovered ? 885 : 10, hovered ? 787 : 10);
        step();
        ASSERT_TRUE(restaurant->graphic && restaurant->graphic->assetsKey);
        EXPECT_EQ(*restaurant->graphic->assetsKey, hovered ? restaurant->hoverImage : restaurant->image);
        EXPECT_DOUBLE_EQ(restaurant->width, 370);
        EXPECT_DOUBLE_EQ(restaurant->height, 345);
        // The expected offset is worked out from the current frame size, since it must be right
        // for whichever picture is loaded. It is the centring offset plus a fixed shift of 10
        // across and -25 down; a frame 400 wide would give 15 + 10 = 25.
        EXPECT_DOUBLE_EQ(restaurant->offset->x, (restaurant->frameWidth - 370) / 2.0 + 10);
        EXPECT_DOUBLE_EQ(restaurant->offset->y, (restaurant->frameHeight - 345) / 2.0 - 25);
    }
    // The rectangle starts at the region's own position (700, 615).
    const struct
    {
        double x, y;
        // Again the far edges are outside: 700 + 370 = 1070 and 615 + 345 = 960 miss, one less
        // hits.
        bool hit;
    } POINTS[] = {{700, 615, true}, {1069, 959, true}, {699, 700, false}, {1070, 700, false}, {800, 960, false}};
    for (const auto& p : POINTS)
    {
        GxPoint point(p.x, p.y);
        EXPECT_EQ(restaurant->checkHover(point), p.hit) << p.x << ',' << p.y;
    }
}

TEST_F(RegionTest, PixelRegionsAreHitOnTheirOpaquePixelsAtFullAlphaOnly)
{
    const auto barn = addRegion("Barn");
    step();
    EXPECT_TRUE(barn->pixelPerfect);
    const auto opaque = pictureSpot(*barn, true);
    const auto clear = pictureSpot(*barn, false);
    ASSERT_TRUE(opaque && clear) << "the barn's picture has opaque and transparent pixels";
    GxPoint on(opaque->first, opaque->second);
    GxPoint off(clear->first, clear->second);
    EXPECT_TRUE(barn->checkHover(on));
    EXPECT_FALSE(barn->checkHover(off));
    // At 0.99 even an opaque pixel counts as about 252 of 255, so a region that is fading cannot
    // be hovered or clicked through this test.
    barn->set_alpha(0.99);
    EXPECT_FALSE(barn->checkHover(on)) << "no pixel reaches 255 below full alpha";
}

TEST_F(RegionTest, HoverHighlightsPlaysTheSoundAndAClickOpensTheStoryOnce)
{
    const auto barn = addRegion("Barn");
    const auto spot = pictureSpot(*barn, true);
    ASSERT_TRUE(spot);
    moveTo(spot->first, spot->second);
    EXPECT_EQ(*barn->graphic->assetsKey, barn->hoverImage);
    EXPECT_EQ(Reg::lastHoverRegion, "Barn");
    EXPECT_TRUE(barn->pin->regionHover);
    EXPECT_TRUE(barn->regionLabel->tweening) << "the label fades in";
    EXPECT_TRUE(barn->regionSnd->get_playing());
    // Long enough for the label's fade to end, so the alpha values below are final ones.
    run(0.4);
    EXPECT_DOUBLE_EQ(barn->regionLabel->alpha, 1);
    EXPECT_DOUBLE_EQ(barn->pin->alpha, 1) << "the pin takes the region's alpha";

    // The current player decides which list receives the choice, so it is set before the click.
    // The other list must stay empty.
    Reg::curPlayer = "Pigs";
    clickAt(spot->first, spot->second);
    EXPECT_EQ(Reg::pigsChoices, std::vector<std::string>{"Barn"});
    EXPECT_TRUE(Reg::vavaChoices.empty());
    EXPECT_EQ(map().storyRequests, 1);
    // The click itself clears the pin's flag, although the pointer has not left the region.
    EXPECT_FALSE(barn->pin->regionHover);

    // Leaving for an empty part of the map restores the normal picture once the label has faded.
    moveTo(5, 1075);
    run(0.4);
    EXPECT_EQ(*barn->graphic->assetsKey, barn->image);
    EXPECT_DOUBLE_EQ(barn->regionLabel->alpha, 0);
}

TEST_F(RegionTest, AClickCountsWhereTheButtonIsReleased)
{
    const auto barn = addRegion("Barn");
    const auto lake = addRegion("Lake");
    const auto onBarn = pictureSpot(*barn, true);
    ASSERT_TRUE(onBarn);
    moveTo(onBarn->first, onBarn->second);
    // Press and release are queued by hand, in separate frames and at different places, which
    // clickAt with its single position cannot do.
    sdltest::pushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, onBarn->first, onBarn->second);
    step();
    // The motion goes in ahead of the release, so the pointer is already over the Lake when the
    // button comes up.
    sdltest::pushMotion(300, 600);
    sdltest::pushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 300, 600);
    step();
    EXPECT_EQ(Reg::vavaChoices, std::vector<std::string>{"Lake"});

    // The opposite case: the press is on the Lake and the release on empty map, so the list must
    // keep its single entry from before.
    sdltest::pushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 300, 600);
    step();
    sdltest::pushMotion(5, 1075);
    sdltest::pushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 5, 1075);
    step();
    EXPECT_EQ(Reg::vavaChoices.size(), 1u) << "a release over empty map chooses nothing";
}

TEST_F(RegionTest, WhereHitAreasOverlapTheRegionDrawnOnTopTakesTheClick)
{
    // The Marrowick, added later, is drawn over the Lake: the release records it alone and asks for one
    // story screen.
    addRegion("Lake");
    // Moved here, its rectangle spans x 300 to 669 and y 550 to 894, while the Lake's spans x 215
    // to 544 and y 500 to 704. The click at (400, 600) therefore lies in both.
    addRegion("Marrowick", 300, 550);
    clickAt(400, 600);
    EXPECT_EQ(Reg::vavaChoices, std::vector<std::string>{"Marrowick"});
    EXPECT_EQ(map().storyRequests, 1);
    // The next click is a click of its own.
    clickAt(400, 600);
    EXPECT_EQ(Reg::vavaChoices, (std::vector<std::string>{"Marrowick", "Marrowick"}));

    // A region drawn over another region's pin takes the click there too.
    Reg::vavaChoices.clear();
    const auto witch = addRegion("WitchsHut");
    step();
    const auto pinBitmap = kit::Assets::getBitmapData(vava::Pin::PIN);
    ASSERT_TRUE(pinBitmap);
    const int pinX = static_cast<int>(witch->pin->x) + pinBitmap->get_width() / 2;
    const int pinY = static_cast<int>(witch->pin->y) + pinBitmap->get_height() / 2;
    GxPoint onPin(pinX, pinY);
    // Makes sure the middle of the pin is opaque; otherwise the click below would not show who
    // wins between a pin and a region.
    ASSERT_TRUE(witch->pin->pixelsOverlapPoint(&onPin));
    // Placed 50 pixels up and left of the point, so the point falls well inside the 370 x 345
    // rectangle.
    addRegion("Marrowick", pinX - 50, pinY - 50);
    clickAt(pinX, pinY);
    EXPECT_EQ(Reg::vavaChoices, std::vector<std::string>{"Marrowick"});
}

TEST_F(RegionTest, MovingStraightToAnotherRegionStopsTheFirstHoverSound)
{
    const auto barn = addRegion("Barn");
    const auto lake = addRegion("Lake");
    const auto onBarn = pictureSpot(*barn, true);
    ASSERT_TRUE(onBarn);
    moveTo(onBarn->first, onBarn->second);
    ASSERT_TRUE(barn->regionSnd->get_playing());
    // One move goes from region to region with no empty map between them, so leaving the Barn and
    // entering the Lake must both be handled although the Barn's label may still be fading.
    moveTo(300, 600);
    EXPECT_FALSE(barn->regionSnd->get_playing());
    EXPECT_TRUE(lake->regionSnd->get_playing());
    EXPECT_EQ(Reg::lastHoverRegion, "Lake");
}

TEST_F(RegionTest, OnTheComputersTurnNeitherRegionsNorPinsReact)
{
    // Both flags are needed to describe the computer's turn: a single player game in which player
    // two is to move.
    Reg::singlePlayer = true;
    Reg::playerTwoTurn = true;
    const auto lake = addRegion("Lake");
    moveTo(300, 600);
    EXPECT_EQ(*lake->graphic->assetsKey, lake->image);
    clickAt(300, 600);
    // Aims just inside the pin's corner, so the pin gets its own click in addition to the one on
    // the region.
    clickAt(static_cast<int>(lake->pin->x) + 2, static_cast<int>(lake->pin->y) + 2);
    EXPECT_TRUE(Reg::vavaChoices.empty());
    EXPECT_EQ(map().storyRequests, 0);
    EXPECT_FALSE(lake->pin->hover);
}

TEST_F(RegionTest, APinClickIsHandledOnceByThePin)
{
    const auto witch = addRegion("WitchsHut");
    // A pin's opaque pixel: search its picture.
    const auto pinBitmap = kit::Assets::getBitmapData(vava::Pin::PIN);
    ASSERT_TRUE(pinBitmap);
    std::optional<std::pair<int, int>> onPin, offPin;
    for (int y = 0; y < pinBitmap->get_height(); ++y)
        for (int x = 0; x < pinBitmap->get_width(); ++x)
        {
            const auto a = pinBitmap->getPixel32(x, y) >> 24;
            // Keeps the first pixel found of each kind. The numbers 270 and 860 repeat the pin
            // position in the WitchsHut row and have to change along with it.
            if (a == 255 && !onPin)
                onPin = std::make_pair(270 + x, 860 + y);
            if (a == 0 && !offPin)
                offPin = std::make_pair(270 + x, 860 + y);
        }
    ASSERT_TRUE(onPin);
    step();
    moveTo(onPin->first, onPin->second);
    EXPECT_TRUE(witch->pin->hover);
    // Gives the hover one more frame to reach both pictures before they are compared.
    step();
    EXPECT_EQ(*witch->pin->graphic->assetsKey, vava::Pin::PIN_HOVER);
    EXPECT_EQ(*witch->graphic->assetsKey, witch->hoverImage) << "the pin lights its region too";
    clickAt(onPin->first, onPin->second);
    EXPECT_EQ(Reg::vavaChoices, std::vector<std::string>{"WitchsHut"});
    // Pin and region are both lit at this moment, yet the click must be counted once, not once for
    // each of them.
    EXPECT_EQ(map().storyRequests, 1);
    // The clear pixel is optional, as a pin picture without transparency is allowed; only the
    // opaque one is asserted.
    if (offPin)
    {
        GxPoint clear(offPin->first, offPin->second);
        EXPECT_FALSE(witch->pin->pixelsOverlapPoint(&clear));
    }
}

TEST_F(RegionTest, PutBackSideEventIsDrawnNextAndGoesToTheRightStory)
{
    const auto lake = makeRegion("Lake");
    const std::size_t pigs = lake->storyPigs["sideEvents"].size();
    const std::size_t vava = lake->storyVava["sideEvents"].size();
    const core::Dynamic event = core::Dynamic::object({{"sideEventId", "back"}});
    lake->putBackSideEvent(event, "Vava");
    lake->putBackSideEvent(event, "Pigs");
    // Only "Vava" selects Vava's story; any other name goes to the Pigs, which is why their list
    // grows by two below.
    lake->putBackSideEvent(event, "anyone");
    ASSERT_EQ(lake->storyVava["sideEvents"].size(), vava + 1);
    ASSERT_EQ(lake->storyPigs["sideEvents"].size(), pigs + 2);
    // The old size is the index of the new last element, so this shows that the event was appended
    // at the end.
    EXPECT_EQ(lake->storyVava["sideEvents"][vava]["sideEventId"].asString(), "back");
}

TEST_F(RegionTest, ALabelFadeAskedForDuringAnotherIsDropped)
{
    auto label = std::make_shared<vava::RegionLabel>(10, 10, "assets/images/gameState/hud/l_lake.png");
    map().add(label);
    EXPECT_DOUBLE_EQ(label->alpha, 0);
    label->tweenIn();
    step();
    // Comes one frame into the fade in. It is dropped, not queued, so the label settles at 1 and
    // does not fade out afterwards.
    label->tweenOut();
    run(0.35);
    EXPECT_DOUBLE_EQ(label->alpha, 1);
    EXPECT_FALSE(label->tweening);
    label->tweenOut();
    // A cube out curve has covered 1 - (2/3)^3, about 0.70, after a third of the time, leaving an
    // alpha near 0.30; a linear fade would leave about 0.67.
    run(0.1);
    // Cube out: after a third of the fade (a frame either way) it is past half way; linear would not be.
    EXPECT_LT(label->alpha, 0.5);
    run(0.3);
    EXPECT_DOUBLE_EQ(label->alpha, 0);
}

TEST_F(RegionTest, HoverTestsTakeNoPointsFromThePool)
{
    const auto barn = addRegion("Barn");
    const auto lake = addRegion("Lake");
    const auto onBarn = pictureSpot(*barn, true);
    ASSERT_TRUE(onBarn);
    moveTo(onBarn->first, onBarn->second);
    // With free points in stock, a point taken and not returned lowers the count. An empty pool
    // would have nothing to lower, and a leak could pass unnoticed.
    GxPoint::get_pool().preAllocate(64);
    const std::int32_t free = GxPoint::get_pool().get_length();
    // Even rounds go to the Lake and odd ones to the Barn, so each move runs both the leaving and
    // the entering path. Losing one point per move would leave the pool 30 short.
    for (int i = 0; i < 30; ++i)
        moveTo(i % 2 ? onBarn->first : 300, i % 2 ? onBarn->second : 600);
    EXPECT_EQ(GxPoint::get_pool().get_length(), free) << "every frame's hit tests return what they take";
}
