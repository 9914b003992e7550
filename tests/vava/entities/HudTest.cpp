/*
 * Checks the two score panels at the top of the game screen: the texts and star pictures they
 * derive from the shared stats, their drop onto the map, and whether the drawn pixels stay where
 * they belong. The first tests call static helpers of the panel directly. The later ones build
 * panels from Reg::stats, Reg::curPlayer and Reg::curDay, so those have to be set before a panel
 * is constructed. The layout tests then let the panels land, flood-fill a plate from a known point
 * of the frame picture, and map text or star pixels through the sprite's transform to see whether
 * they lie on it.
 */
#include "vava/entities/EntityFixture.h"

#include "vava/Reg.h"
#include "vava/entities/hud/PigsHud.h"
#include "vava/entities/hud/VavaHud.h"
#include "vava/util/StatsUtil.h"
#include "vava/util/StoryFiles.h"

#include "gx/graphics/GxGraphic.h"
#include "gx/math/GxPoint.h"
#include "gx/text/GxText.h"

#include "kit/BitmapData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <vector>

using vava::PigsHud;
using vava::Reg;
using vavatest::shown;
using vava::VavaHud;

namespace
{
// The asset key of the star picture with n steps filled, 0 for empty to 5 for full; comparing keys
// avoids comparing pixels.
std::string star(int n)
{
    return "assets/images/gameState/hud/star0" + std::to_string(n) + ".png";
}

// Adds to the running game a way to bring both panels to rest and to clear them away, so one test
// can go through several players and values on the same map.
class HudTest : public vavatest::EntityFixture
{
protected:
    // Shares ownership with the caller, so the panels can still be read and destroyed after the
    // map has let go of them.
    struct Panels
    {
        std::shared_ptr<VavaHud> vava;
        std::shared_ptr<PigsHud> pigs;
    };

    /// Both panels on the map, from the present stats and player, dropped by their own tween until they have landed.
    Panels landedPanels(double durationSeconds, double startDelaySeconds)
    {
        // The constructors already read the player on turn, so a caller sets Reg before calling
        // this.
        Panels panels{std::make_shared<VavaHud>(), std::make_shared<PigsHud>()};
        map().add(panels.vava);
        map().add(panels.pigs);
        // The same duration and delay for both, so a single wait covers the two drops.
        panels.vava->tween(durationSeconds, startDelaySeconds);
        panels.pigs->tween(durationSeconds, startDelaySeconds);
        // The extra 0.15 s is nine frames of slack past the end of the drop. For 0.75 and 1.45
        // this runs 2.35 s, which is 141 steps.
        run(durationSeconds + startDelaySeconds + 0.15);
        return panels;
    }
    // Called at the end of a round, so that the next round's panels are alone on the map.
    void removePanels(const Panels& panels)
    {
        // Off the map first: the map updates its members, and a later step must not reach a
        // destroyed panel.
        map().remove(panels.vava, true);
        map().remove(panels.pigs, true);
        panels.vava->destroy();
        panels.pigs->destroy();
    }
};

// The widest wealths a game can reach. A side's wealth starts at 10 and only stat tokens move it, by at most 9
// each; a token takes at least 6 bytes ("{9WWE}") of a text no longer than the game reads. Each of the 14 turns of
// a game applies a main result, at the Witch's Hut with a fortune appended, and a side-event result.
constexpr int TOKENS_PER_TEXT = static_cast<int>(vava::StoryFiles::MAX_TEXT_BYTES / 6);
// Both sides take a turn on each day.
constexpr int TURNS = 2 * Reg::DAYS_PER_GAME;
// Nine points a token, in three texts a turn: main result, fortune and side event. With 682 tokens
// to a text and 14 turns that is 9 * 3 * 682 * 14 = 257796.
constexpr int REACH = 9 * 3 * TOKENS_PER_TEXT * TURNS;
// 10 - 257796 = -257786. Its minus sign makes it one character wider than the highest wealth,
// 257806.
constexpr int LOWEST_WEALTH = 10 - REACH;
constexpr int HIGHEST_WEALTH = 10 + REACH;

/// The pixels of a picture joined to the seed whose every channel lies within tolerance of the seed's: the plate
/// the seed lies on, up to its outline.
std::vector<bool> plateAt(const kit::BitmapData& picture, int seedX, int seedY, int tolerance)
{
    const int w = picture.get_width(), h = picture.get_height();
    // One flag per pixel, row by row, so (x, y) is at y * w + x; callers index the result the same
    // way.
    std::vector<bool> plate(static_cast<std::size_t>(w * h), false);
    const std::uint32_t seed = picture.getPixel32(seedX, seedY);
    // Compares with the seed and not with the neighbouring pixel, so a soft gradient cannot carry
    // the fill step by step into another colour.
    const auto near = [&](std::uint32_t argb)
    {
        // A pixel that is not fully opaque ends the plate. A seed like that yields an empty plate,
        // and every point tested against it then counts as outside.
        if ((argb >> 24) != 0xFF)
            return false;
        for (int shift : {0, 8, 16})
            if (std::abs(static_cast<int>((argb >> shift) & 0xFF) - static_cast<int>((seed >> shift) & 0xFF)) >
                tolerance)
                return false;
        return true;
    };
    // An explicit stack instead of recursion, as a plate can hold far more pixels than the call
    // stack has room for.
    std::vector<std::pair<int, int>> open{{seedX, seedY}};
    while (!open.empty())
    {
        const auto [x, y] = open.back();
        open.pop_back();
        // The bounds come before the index and the pixel read, since neighbours are pushed
        // unchecked. A pixel may be pushed several times; the plate flag drops the repeats, which
        // is also what ends the loop.
        if (x < 0 || y < 0 || x >= w || y >= h || plate[static_cast<std::size_t>(y * w + x)] ||
            !near(picture.getPixel32(x, y)))
            continue;
        plate[static_cast<std::size_t>(y * w + x)] = true;
        // Four neighbours and no diagonals, so the fill does not slip through an outline whose
        // pixels touch only at their corners.
        open.insert(open.end(), {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}});
    }
    return plate;
}

/// Where the point (u, v) of a sprite's frame is drawn on the screen: through the sprite's place less its offset,
/// scaled and turned about its origin, as a sprite draws.
std::pair<double, double> onScreen(const GxSprite& sprite, double u, double v)
{
    // Sprite angles are in degrees, the cosine and sine take radians.
    const double turn = sprite.angle * std::numbers::pi / 180;
    const double c = std::cos(turn), s = std::sin(turn);
    // Scaled first, then turned, both relative to the origin. With origin (10, 10), scale 2 and
    // angle 90, the point (15, 10) gives dx = 10 and dy = 0, and so lands 10 pixels straight below
    // the origin.
    const double dx = (u - sprite.origin->x) * sprite.scale->x;
    const double dy = (v - sprite.origin->y) * sprite.scale->y;
    return {sprite.x - sprite.offset->x + sprite.origin->x + dx * c - dy * s,
            sprite.y - sprite.offset->y + sprite.origin->y + dx * s + dy * c};
}

/// Where a text's solid pixels (alpha from 128) are drawn on the screen, by each pixel's middle.
std::vector<std::pair<double, double>> drawnPoints(GxText& text)
{
    (void)text.get_height(); // renders the text
    // Fetched after the height was asked for, because that call is what brings the picture up to
    // date with the text.
    const auto pixels = text.get_pixels();
    std::vector<std::pair<double, double>> points;
    for (int v = 0; v < pixels->get_height(); ++v)
        for (int u = 0; u < pixels->get_width(); ++u)
            if ((pixels->getPixel32(u, v) >> 24) >= 128)
                points.push_back(onScreen(text, u + 0.5, v + 0.5));
    return points;
}
} // namespace

// Needs no running game, as the helpers are static and take the value as an argument.
TEST(HudValues, ReputationWealthAndDayTexts)
{
    // Five per point of reputation, truncated.
    const struct
    {
        int rep;
        const char* text;
    } REPS[] = {{0, "0%"}, {7, "35%"}, {13, "65%"}, {20, "100%"}};
    for (const auto& r : REPS)
        EXPECT_EQ(VavaHud::repText(r.rep), r.text) << r.rep;
    // The minus sign follows the dollar sign, which matters for the width of the text.
    EXPECT_EQ(VavaHud::wealthText(-3), "$-3");
    EXPECT_EQ(VavaHud::wealthText(0), "$0");
    EXPECT_EQ(VavaHud::wealthText(124), "$124");
    // Days 1, 3 and 6 have their own names, while 0 and 8, outside the week, read like day 7.
    const struct
    {
        int day;
        const char* name;
    } DAYS[] = {{1, "DAY ONE"}, {3, "DAY THREE"}, {6, "DAY SIX"}, {7, "DAY SEVEN"}, {0, "DAY SEVEN"}, {8, "DAY SEVEN"}};
    for (const auto& d : DAYS)
        EXPECT_EQ(VavaHud::dayName(d.day), d.name) << d.day;
}

TEST(HudValues, StarsFillInFiveStepsEach)
{
    // Quality fills the stars from the left, five steps to a star: 12 gives 5, 5 and 2, then two
    // empty ones. Quality 30 is more than five stars hold and shows the same as 25.
    const struct
    {
        int quality;
        int stars[5];
    } CASES[] = {
        {0, {0, 0, 0, 0, 0}},  {5, {5, 0, 0, 0, 0}},  {6, {5, 1, 0, 0, 0}},
        {12, {5, 5, 2, 0, 0}}, {25, {5, 5, 5, 5, 5}}, {30, {5, 5, 5, 5, 5}},
    };
    for (const auto& c : CASES)
        for (int k = 1; k <= 5; ++k)
            EXPECT_EQ(VavaHud::starPicture(k, c.quality), star(c.stars[k - 1])) << "quality " << c.quality << " star " << k;
}

// Checks the first display before any step has run, then changes the stats without telling the
// panels.
TEST_F(HudTest, PanelsShowTheStatsAndFollowThemEveryFrame)
{
    Reg::stats->repVava = 13;
    Reg::stats->wealthVava = -3;
    Reg::stats->restaurantQuality = 12;
    Reg::stats->repPigs = 20;
    Reg::stats->wealthPigs = 7;
    auto vava = std::make_shared<VavaHud>();
    auto pigs = std::make_shared<PigsHud>();
    map().add(vava);
    map().add(pigs);
    // No step has run since the panels were built, so they must not wait for an update to show the
    // right values.
    EXPECT_EQ(vava->vavaRep->get_text(), "REP:");
    EXPECT_EQ(vava->vavaRepVal->get_text(), "65%");
    EXPECT_EQ(vava->vavaWealth->get_text(), "$-3");
    EXPECT_EQ(pigs->pigsRepVal->get_text(), "100%");
    EXPECT_EQ(pigs->pigsWealth->get_text(), "$7");
    const GxSprite* stars[] = {vava->star01.get(), vava->star02.get(), vava->star03.get(), vava->star04.get(),
                               vava->star05.get()};
    const int twelve[] = {5, 5, 2, 0, 0};
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(shown(*stars[k]), star(twelve[k])) << "star " << k + 1;

    // Both directions are covered: Vava's reputation falls while the Pigs' wealth rises. Quality
    // drops from 12 to 6, so the second star goes from full to one step and the third from two
    // steps to empty.
    Reg::stats->repVava = 0;
    Reg::stats->wealthPigs = 11;
    Reg::stats->restaurantQuality = 6;
    // A single step has to be enough, since the panels read the stats in their own update.
    step();
    EXPECT_EQ(vava->vavaRepVal->get_text(), "0%");
    EXPECT_EQ(pigs->pigsWealth->get_text(), "$11");
    EXPECT_EQ(shown(*vava->star02), star(1));
    EXPECT_EQ(shown(*vava->star03), star(0));
}

TEST_F(HudTest, TheFramesShowWhoseTurnItIs)
{
    // The empty player stands for nobody on turn, when both sides show their inactive frame.
    const struct
    {
        const char* player;
        bool vavaActive, pigsActive;
    } CASES[] = {{"Vava", true, false}, {"Pigs", false, true}, {"", false, false}};
    for (const auto& c : CASES)
    {
        // Set ahead of the constructors, which choose the visible frame; these panels are not
        // added to the map, so no update does it for them.
        Reg::curPlayer = c.player;
        VavaHud vava;
        PigsHud pigs;
        EXPECT_EQ(vava.hudVava->visible, c.vavaActive) << c.player;
        EXPECT_EQ(vava.hudVavaInactive->visible, !c.vavaActive) << c.player;
        EXPECT_EQ(pigs.hudPigs->visible, c.pigsActive) << c.player;
        EXPECT_EQ(pigs.hudPigsInactive->visible, !c.pigsActive) << c.player;
        // Hands the turn over so that Vava's frame has to flip in each case: from Vava to the
        // Pigs, and from the Pigs or nobody to Vava.
        Reg::curPlayer = c.vavaActive ? "Pigs" : "Vava";
        vava.updateVavaHud();
        EXPECT_NE(vava.hudVava->visible, c.vavaActive) << "swapped for " << c.player;
    }
}

// The place of the day text depends on the day the panel was built for, not on the day shown
// later.
TEST_F(HudTest, TheDayTextKeepsItsPlaceAndChangesOnlyItsWords)
{
    Reg::curDay = 1;
    auto vava = std::make_shared<VavaHud>();
    EXPECT_EQ(vava->curDay->get_text(), "DAY ONE");
    EXPECT_DOUBLE_EQ(vava->curDay->x, 770);
    EXPECT_DOUBLE_EQ(vava->curDay->y, 25);
    // Built invisible; tweenInDay is what fades it in.
    EXPECT_DOUBLE_EQ(vava->curDay->alpha, 0);
    Reg::curDay = 3;
    // Day three has a place of its own, (745, 27), yet updateDay must leave the text at the place
    // for day one.
    vava->updateDay();
    EXPECT_EQ(vava->curDay->get_text(), "DAY THREE");
    EXPECT_DOUBLE_EQ(vava->curDay->x, 770);
    EXPECT_DOUBLE_EQ(vava->curDay->y, 25);
    Reg::curDay = 3;
    // A panel built on day three, by contrast, takes that day's place at once.
    const auto third = std::make_shared<VavaHud>();
    EXPECT_DOUBLE_EQ(third->curDay->x, 745);
    EXPECT_DOUBLE_EQ(third->curDay->y, 27);
}

TEST_F(HudTest, TheDropLandsThePanelsAndOnlyThenTheStarsComeIn)
{
    auto vava = std::make_shared<VavaHud>();
    auto pigs = std::make_shared<PigsHud>();
    map().add(vava);
    map().add(pigs);
    // Both panels start 350 pixels above their rest: the frame goes from -390 to -40, the Pigs'
    // wealth from -234 to 116.
    EXPECT_DOUBLE_EQ(vava->hudVava->y, -390);
    EXPECT_DOUBLE_EQ(pigs->pigsWealth->y, -234);
    vava->tween(0.75, 1.45);
    pigs->tween(0.75, 1.45);
    // 1.4 s is 84 steps, just short of the 1.45 s delay, so nothing may have moved yet.
    run(1.4);
    EXPECT_DOUBLE_EQ(vava->hudVava->y, -390) << "still waiting for the start delay";
    EXPECT_DOUBLE_EQ(vava->star01->alpha, 0);
    // Now 2.3 s in, a little past the end of the drop at 1.45 + 0.75 = 2.2 s, but early enough to
    // catch the stars before they grow.
    run(0.9);
    // Active and inactive frames rest at different places, and the hidden one is moved along too,
    // so a change of turn needs no new drop.
    const struct
    {
        const GxSprite* sprite;
        double x, y;
    } RESTING[] = {{vava->hudVava.get(), -20, -40},          {vava->hudVavaInactive.get(), 10, -5},
                   {vava->vavaRep.get(), 185, 84},           {vava->vavaRepVal.get(), 270, 69},
                   {vava->vavaWealth.get(), 363, 53},        {pigs->hudPigs.get(), 1400, -45},
                   {pigs->hudPigsInactive.get(), 1475, -10}, {pigs->pigsRep.get(), 1505, 87},
                   {pigs->pigsRepVal.get(), 1585, 100},      {pigs->pigsWealth.get(), 1680, 116}};
    for (const auto& r : RESTING)
    {
        EXPECT_DOUBLE_EQ(r.sprite->x, r.x);
        EXPECT_DOUBLE_EQ(r.sprite->y, r.y);
    }
    EXPECT_DOUBLE_EQ(vava->star01->alpha, 1) << "shown once the frame has landed";
    EXPECT_DOUBLE_EQ(vava->star01->scale->x, 0) << "and grown only after its own delay";
    // Long enough for the last star as well as the first to finish growing and turning.
    run(1.5);
    for (const GxSprite* s : {vava->star01.get(), vava->star05.get()})
    {
        EXPECT_DOUBLE_EQ(s->scale->x, 1);
        EXPECT_DOUBLE_EQ(s->scale->y, 1);
        // The angle is compared with a tolerance, while scale and place must end on their exact
        // values.
        EXPECT_NEAR(s->angle, 0, 1e-9);
    }
    EXPECT_DOUBLE_EQ(vava->star01->x, 30) << "the stars are not moved";
    // The day text has its own tween, separate from the drop, and must be fully visible within 0.3
    // s.
    vava->tweenInDay();
    run(0.3);
    EXPECT_DOUBLE_EQ(vava->curDay->alpha, 1);
}

// Works on the pixels and not on the sprite's box, so transparent margins may hang over the edge
// of the screen.
TEST_F(HudTest, EveryFrameLiesWhollyOnTheScreenWhereItRests)
{
    // The frame pictures each side's turn shows; where each rests, and at what scale, is read from the panel once
    // the map's own drop has landed it.
    const struct
    {
        const char* player;
        const std::string& vavaPicture;
        const std::string& pigsPicture;
    } ON_TURN[] = {{"Vava", VavaHud::HUD_VAVA, PigsHud::HUD_PIGS_INACTIVE},
                   {"Pigs", VavaHud::HUD_VAVA_INACTIVE, PigsHud::HUD_PIGS}};
    for (const auto& turn : ON_TURN)
    {
        // Has to precede landedPanels, as the panels pick their frame from it when built.
        Reg::curPlayer = turn.player;
        const Panels panels = landedPanels(0.75, 1.45);
        const auto& [vava, pigs] = panels;
        const struct
        {
            const std::string& picture;
            const GxSprite& frame;
        } FRAMES[] = {{turn.vavaPicture, vava->hudVava->visible ? *vava->hudVava : *vava->hudVavaInactive},
                      {turn.pigsPicture, pigs->hudPigs->visible ? *pigs->hudPigs : *pigs->hudPigsInactive}};
        for (const auto& f : FRAMES)
        {
            SCOPED_TRACE(f.picture + " with the " + turn.player + " on turn");
            // Makes sure the frame measured below is the picture this turn should show; otherwise
            // the check could pass on the wrong one.
            ASSERT_EQ(shown(f.frame), f.picture);
            const auto picture = f.frame.get_pixels();
            ASSERT_NE(picture, nullptr);
            // Every pixel more than half opaque lies on the screen by its middle; the extent of those that do not.
            int solid = 0, off = 0;
            // Starts inside out, so the first pixel found off the screen sets all four edges.
            double left = 1e9, top = 1e9, right = -1e9, bottom = -1e9;
            for (int v = 0; v < picture->get_height(); ++v)
                for (int u = 0; u < picture->get_width(); ++u)
                {
                    if ((picture->getPixel32(u, v) >> 24) <= 127)
                        continue;
                    ++solid;
                    // The half pixel gives the middle: column 0 of a frame resting at x = -20 is
                    // tested at -19.5, provided the frame is neither scaled, turned nor offset.
                    const auto [sx, sy] = onScreen(f.frame, u + 0.5, v + 0.5);
                    if (sx >= 0 && sy >= 0 && sx < GxG::width && sy < GxG::height)
                        continue;
                    ++off;
                    left = std::min(left, sx), right = std::max(right, sx);
                    top = std::min(top, sy), bottom = std::max(bottom, sy);
                }
            // A fully transparent picture would have no pixel off the screen and pass without
            // this.
            EXPECT_GT(solid, 0) << "nothing drawn";
            EXPECT_EQ(off, 0) << "resting at (" << f.frame.x << ", " << f.frame.y << "), scale " << f.frame.scale->x
                              << " x " << f.frame.scale->y << ": pixels off the " << GxG::width << " x " << GxG::height
                              << " screen from (" << std::floor(left) << ", " << std::floor(top) << ") to ("
                              << std::floor(right) << ", " << std::floor(bottom) << ")";
        }
        removePanels(panels);
    }
}

// Tries ordinary and extreme values, with either side on turn, since active and inactive frames
// have different pictures and places.
TEST_F(HudTest, EveryTextStaysOnItsPlateAtEveryValueTheGameCanShow)
{
    // Ties the computed limit to the text it produces, so a change to the text size, the days or
    // the format is noticed here.
    ASSERT_EQ(VavaHud::wealthText(LOWEST_WEALTH), "$-257786") << "the widest wealth";
    // Reputations are kept to 0..20; -20 would show the widest reputation text.
    const struct
    {
        // Reputation -20 reads "-100%", one character more than the "100%" of 20.
        int rep, wealth;
    } VALUES[] = {{5, 10}, {20, LOWEST_WEALTH}, {-20, HIGHEST_WEALTH}, {0, 0}, {13, -99}};
    for (const char* player : {"Vava", "Pigs"})
        for (const auto& value : VALUES)
        {
            SCOPED_TRACE(std::string(player) + " on turn, reputation " + std::to_string(value.rep) + ", wealth " +
                         std::to_string(value.wealth));
            Reg::curPlayer = player;
            // Both sides get the same values, so one pair of panels tests the value on both
            // plates.
            Reg::stats->repVava = Reg::stats->repPigs = value.rep;
            Reg::stats->wealthVava = Reg::stats->wealthPigs = value.wealth;
            // A drop of three frames is enough, as only the resting place counts here; with the
            // slack it takes 12 steps.
            const Panels panels = landedPanels(0.05, 0);
            const auto& [vava, pigs] = panels;
            // Each text with the plate it belongs on, found from a point of that plate (screen coordinates): the
            // cream strip left of the dark wealth tag, or the tag.
            GxSprite& vavaFrame = vava->hudVava->visible ? *vava->hudVava : *vava->hudVavaInactive;
            GxSprite& pigsFrame = pigs->hudPigs->visible ? *pigs->hudPigs : *pigs->hudPigsInactive;
            const struct
            {
                const char* name;
                GxSprite& frame;
                GxText& text;
                // The tolerance is how far a colour channel may stray from the seed's, 30 on the
                // cream strip and 20 on the tag.
                int plateX, plateY, tolerance;
            } TEXTS[] = {
                {"Vava REP:", vavaFrame, *vava->vavaRep, 270, 113, 30},
                {"Vava reputation", vavaFrame, *vava->vavaRepVal, 270, 113, 30},
                {"Vava wealth", vavaFrame, *vava->vavaWealth, 400, 98, 20},
                {"Pigs REP:", pigsFrame, *pigs->pigsRep, 1575, 92, 30},
                {"Pigs reputation", pigsFrame, *pigs->pigsRepVal, 1575, 92, 30},
                {"Pigs wealth", pigsFrame, *pigs->pigsWealth, 1724, 124, 20},
            };
            for (const auto& t : TEXTS)
            {
                const auto picture = t.frame.get_pixels();
                ASSERT_NE(picture, nullptr) << t.name;
                const int w = picture->get_width();
                // From screen to picture by taking off the frame's place, which holds for a frame
                // drawn unscaled, unturned and without offset. For Vava's active frame at (-20,
                // -40), the strip point (270, 113) becomes (290, 153).
                const std::vector<bool> plate = plateAt(*picture, static_cast<int>(t.plateX - t.frame.x),
                                                        static_cast<int>(t.plateY - t.frame.y), t.tolerance);
                int outside = 0;
                std::string first;
                for (const auto& [sx, sy] : drawnPoints(t.text))
                {
                    // Floor and not a plain cast, which would round -0.5 to 0 and count a point
                    // left of the picture as inside it.
                    const int px = static_cast<int>(std::floor(sx - t.frame.x));
                    const int py = static_cast<int>(std::floor(sy - t.frame.y));
                    // The bounds are tested first because they guard the index into the plate.
                    const bool on = px >= 0 && py >= 0 && px < w && py < picture->get_height() &&
                                    plate[static_cast<std::size_t>(py * w + px)];
                    // The counter goes up only for a point off the plate, and the first such point
                    // is kept for the message.
                    if (!on && outside++ == 0)
                        first = std::to_string(static_cast<int>(sx)) + "," + std::to_string(static_cast<int>(sy));
                }
                EXPECT_EQ(outside, 0) << t.name << " \"" << t.text.get_text() << "\" at size " << t.text.get_size()
                                      << " leaves its plate, first at " << first;
            }
            removePanels(panels);
        }
}

// Goes through zero to five full stars for both frames, because the picture a star shows changes
// with the quality.
TEST_F(HudTest, EveryStarStandsOnThePlankAndOffTheStrip)
{
    for (const char* player : {"Vava", "Pigs"})
        for (int count = 0; count <= 5; ++count)
        {
            SCOPED_TRACE(std::string(player) + " on turn, " + std::to_string(count) + " full stars");
            Reg::curPlayer = player;
            Reg::stats->restaurantQuality = count * VavaHud::QUALITY_PER_STAR;
            auto vava = std::make_shared<VavaHud>();
            map().add(vava);
            vava->tween(0.05, 0);
            // Covers the short drop and the stars' own delays and growth, so they are measured at
            // full size.
            run(1.5);
            GxSprite& frame = vava->hudVava->visible ? *vava->hudVava : *vava->hudVavaInactive;
            const auto picture = frame.get_pixels();
            ASSERT_NE(picture, nullptr);
            const int w = picture->get_width(), h = picture->get_height();
            const int fx = static_cast<int>(frame.x), fy = static_cast<int>(frame.y);
            // The plank found from a point under the middle star, the strip from a point between its texts.
            const std::vector<bool> plank = plateAt(*picture, 113 - fx, 177 - fy, 30);
            const std::vector<bool> strip = plateAt(*picture, 270 - fx, 113 - fy, 30);
            int k = 0;
            for (const GxSprite* star :
                 {vava->star01.get(), vava->star02.get(), vava->star03.get(), vava->star04.get(), vava->star05.get()})
            {
                ++k;
                // Guards the measurement: a star that has not come in yet has no final box to
                // test.
                ASSERT_NEAR(star->alpha, 1, 1e-9) << "star " << k << " has come in";
                // The box the star's frame covers on the screen, to whole pixels.
                double left = 1e9, top = 1e9, right = -1e9, bottom = -1e9;
                // The unscaled frame size, since onScreen applies the scale itself.
                const double fw = star->frameWidth, fh = star->frameHeight;
                // All four corners are mapped, so the box is right even if the star is turned.
                for (const auto& [u, v] : {std::pair<double, double>{0, 0}, {fw, 0}, {0, fh}, {fw, fh}})
                {
                    const auto [sx, sy] = onScreen(*star, u, v);
                    left = std::min(left, sx), right = std::max(right, sx);
                    top = std::min(top, sy), bottom = std::max(bottom, sy);
                }
                int offPlank = 0, onStrip = 0;
                std::string first;
                // The small margin absorbs rounding left by the tweens: a right edge of
                // 78.0000000001 would otherwise round up to 79 and take in a column the star does
                // not cover.
                const int x0 = static_cast<int>(std::floor(left + 1e-6)),
                          x1 = static_cast<int>(std::ceil(right - 1e-6));
                const int y0 = static_cast<int>(std::floor(top + 1e-6)),
                          y1 = static_cast<int>(std::ceil(bottom - 1e-6));
                // The far edges are exclusive. Transparent corners of the star count too, which
                // makes this stricter than testing the drawn pixels.
                for (int sy = y0; sy < y1; ++sy)
                    for (int sx = x0; sx < x1; ++sx)
                    {
                        const int px = sx - fx, py = sy - fy;
                        const bool inside = px >= 0 && py >= 0 && px < w && py < h;
                        // Meaningless for a pixel outside the picture, so it is used only behind
                        // the inside test below.
                        const auto i = static_cast<std::size_t>(py * w + px);
                        const bool isPlank = inside && plank[i], isStrip = inside && strip[i];
                        // Both counters are still zero at the first bad pixel, of whichever kind,
                        // so one position serves both messages.
                        if ((!isPlank || isStrip) && offPlank + onStrip == 0)
                            first = std::to_string(sx) + "," + std::to_string(sy);
                        // A pixel beyond the picture counts as off the plank, but not as on the
                        // strip.
                        offPlank += isPlank ? 0 : 1;
                        onStrip += isStrip ? 1 : 0;
                    }
                EXPECT_EQ(offPlank, 0) << "star " << k << " stands off the plank, first at " << first;
                EXPECT_EQ(onStrip, 0) << "star " << k << " stands on the strip, first at " << first;
            }
            map().remove(vava, true);
            vava->destroy();
        }
}
