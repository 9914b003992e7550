/*
 * Tests the daily newspaper page at three levels: the table that picks a page for a day and
 * leader, the live page in a running game, and the check on the shipped article texts. The live
 * tests set shared state in Reg first (the day, the stats, the music layers), add a page to the
 * map, advance time with run or step, and then read positions, text and sounds. Several tests
 * measure the laid-out text and picture against the paper's own pixels, so a change of font size,
 * wording or artwork can fail them. The music tests follow the day 4 swap from fade to sting to
 * new layers, and some replace the default asset library, which has to be put back before another
 * test runs.
 */
#include "vava/entities/EntityFixture.h"

#include "storycheck/NewspaperCheck.h"

#include "vava/GameAssets.h"
#include "vava/Reg.h"
#include "vava/entities/Newspaper.h"
#include "vava/util/StatsUtil.h"

#include "gx/graphics/GxGraphic.h"
#include "gx/system/GxSound.h"
#include "gx/system/frontEnds/SoundFrontEnd.h"
#include "gx/text/GxText.h"

#include "kit/AssetLibrary.h"
#include "kit/Assets.h"
#include "kit/BitmapData.h"
#include "kit/SoundChannel.h"
#include "kit/TextField.h"
#include "kit/TextLineMetrics.h"
#include "kit/text/TextLayout.h"

#include "support/StallingSound.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>

using vava::Newspaper;
using vava::Reg;
using vavatest::shown;

namespace
{
/// The game's catalogue with some ids taken out, as if their files were missing, and some sounds swapped.
class HidingLibrary : public kit::AssetLibrary
{
public:
    // The real library is held by shared ownership, so it stays usable after this wrapper is
    // registered under the same name in its place.
    HidingLibrary(std::shared_ptr<kit::AssetLibrary> real, std::vector<std::string> hidden,
                  std::map<std::string, std::shared_ptr<kit::Sound>> swapped = {})
        : _real(std::move(real)), _hidden(std::move(hidden)), _swapped(std::move(swapped))
    {
    }
    bool exists(const std::string& id, std::optional<kit::AssetType> type) override
    {
        // A hidden id is reported as absent here and also gives nothing from each getter below, so
        // code that asks first and code that just loads see the same missing file.
        return !hides(id) && _real->exists(id, type);
    }
    std::shared_ptr<kit::BitmapData> getBitmapData(const std::string& id) override
    {
        return hides(id) ? nullptr : _real->getBitmapData(id);
    }
    std::shared_ptr<kit::ByteArray> getBytes(const std::string& id) override
    {
        return hides(id) ? nullptr : _real->getBytes(id);
    }
    std::shared_ptr<kit::Font> getFont(const std::string& id) override
    {
        return hides(id) ? nullptr : _real->getFont(id);
    }
    std::shared_ptr<kit::Sound> getMusic(const std::string& id) override
    {
        return hides(id) ? nullptr : _real->getMusic(id);
    }
    std::shared_ptr<kit::Sound> getSound(const std::string& id) override
    {
        // A swap is looked up before the hidden list, so an id that is in both still gives the
        // swapped sound. Swaps apply to getSound alone; getMusic and exists do not consult them.
        if (const auto swap = _swapped.find(id); swap != _swapped.end())
            return swap->second;
        return hides(id) ? nullptr : _real->getSound(id);
    }
    std::optional<std::string> getPath(const std::string& id) override
    {
        return hides(id) ? std::nullopt : _real->getPath(id);
    }
    std::optional<std::string> getText(const std::string& id) override
    {
        return hides(id) ? std::nullopt : _real->getText(id);
    }
    // Not filtered: a hidden id still appears in the listing if the real library lists it.
    std::vector<std::string> list(std::optional<kit::AssetType> type) override { return _real->list(type); }

private:
    bool hides(const std::string& id) const { return std::find(_hidden.begin(), _hidden.end(), id) != _hidden.end(); }
    std::shared_ptr<kit::AssetLibrary> _real;
    std::vector<std::string> _hidden;
    std::map<std::string, std::shared_ptr<kit::Sound>> _swapped;
};

class NewspaperTest : public vavatest::EntityFixture
{
protected:
    void TearDown() override
    {
        // The articles belong to the class and not to one page, so they are cleared after each
        // test to keep them from carrying over into the next.
        Newspaper::clearArticles();
        EntityFixture::TearDown();
    }

    /// Stats in which the Pigs lead (the Pigs' reputation beats every other stat) or the Vava does.
    static void lead(bool pigs)
    {
        // Fresh stats on each call, so a lead set earlier in a loop cannot leak into the next
        // round.
        Reg::stats = std::make_shared<vava::StatsUtil>();
        if (pigs)
            Reg::stats->repPigs = 18;
        // Checks the premise of the tests that follow. A fatal failure here returns from lead
        // only, so the calling test still runs on, but it is already marked as failed.
        ASSERT_EQ(Reg::stats->getHeadlinePerStats(), pigs ? "Pigs" : "Vava");
    }

    // Set Reg::curDay, and the leader where the day has two pages, before calling this: tests read
    // the page's text and flags straight after it, with no frame run in between.
    std::shared_ptr<Newspaper> addPage(double delay = 0)
    {
        auto page = std::make_shared<Newspaper>(delay);
        map().add(page);
        return page;
    }
};
} // namespace

TEST(NewspaperPages, TheDayAndTheLeaderChooseThePage)
{
    // Days 1 and 4 have one page for both leaders, so their rows differ in the leader alone. The
    // other days split into A for the Pigs and B for everyone else, often with another headline
    // size and offset: day 6 goes from 60 and 2 to 72 and -10.
    const struct
    {
        int day;
        const char* leader;
        const char* suffix;
        const char* picture;
        int headlineSize, offset, articleSize;
    } PAGES[] = {
        {1, "Pigs", "01", "day01", 54, 4, 32},    {1, "Vava", "01", "day01", 54, 4, 32},
        {2, "Pigs", "02_A", "day02a", 40, 20, 32}, {2, "Vava", "02_B", "day02b", 52, 8, 32},
        {3, "Pigs", "03_A", "day03a", 56, 4, 32},  {3, "Vava", "03_B", "day03b", 52, 10, 32},
        {4, "Pigs", "04", "day04", 48, 12, 30},    {4, "Vava", "04", "day04", 48, 12, 30},
        {5, "Pigs", "05_A", "day05a", 56, 5, 32},  {5, "Vava", "05_B", "day05b", 60, 0, 32},
        {6, "Pigs", "06_A", "day06a", 60, 2, 28},  {6, "Vava", "06_B", "day06b", 72, -10, 28},
        {7, "Pigs", "07_A", "day07a", 72, -10, 30}, {7, "Vava", "07_B", "day07b", 60, 0, 28},
        // Only exactly "Pigs" gives page A.
        {5, "pigs", "05_B", "day05b", 60, 0, 32},  {7, "", "07_B", "day07b", 60, 0, 28},
    };
    for (const auto& p : PAGES)
    {
        const Newspaper::Page page = Newspaper::pageFor(p.day, p.leader);
        const std::string where = std::to_string(p.day) + " " + p.leader;
        EXPECT_EQ(page.suffix, p.suffix) << where;
        EXPECT_EQ(page.picture, std::string("assets/images/newsState/") + p.picture + ".png") << where;
        EXPECT_EQ(page.headlineSize, p.headlineSize) << where;
        // Separate from the offset's value, because an offset of 0 is a real setting (day 5 page
        // B) and must differ from a day that has no page at all.
        EXPECT_TRUE(page.hasOffset) << where;
        EXPECT_EQ(page.headlineOffset, p.offset) << where;
        EXPECT_EQ(page.articleSize, p.articleSize) << where;
    }
    EXPECT_EQ(Newspaper::pageFor(6, "Vava").headline, "OVER THE MOON");
    EXPECT_EQ(Newspaper::pageFor(5, "Vava").headline, "YOU\u2019LL HOWL FOR THE MARROWICK");
    // The days just outside 1 to 7, and a negative one, give an empty page with the default sizes
    // 54 and 32 instead of failing.
    for (const int day : {0, 8, -1})
    {
        const Newspaper::Page none = Newspaper::pageFor(day, "Pigs");
        EXPECT_EQ(none.suffix, "") << day;
        EXPECT_EQ(none.picture, "") << day;
        EXPECT_EQ(none.headline, "") << day;
        EXPECT_EQ(none.headlineSize, 54) << day;
        EXPECT_EQ(none.articleSize, 32) << day;
        EXPECT_FALSE(none.hasOffset) << day;
    }
}

TEST_F(NewspaperTest, APageShowsItsPictureHeadlineAndArticleAndSlidesIn)
{
    Reg::curDay = 2;
    lead(true);
    const auto page = addPage(0.4);
    EXPECT_EQ(shown(*page->headlinePic), "assets/images/newsState/day02a.png");
    EXPECT_EQ(shown(*page->subHeadlineA), Newspaper::SUB_HEADLINE_A_01);
    EXPECT_EQ(page->headlineTxt->get_text(), "UNEXPECTED DASHES OF MISCHIEF AT THE MARROWICK");
    EXPECT_EQ(page->headlineTxt->get_size(), 40);
    EXPECT_EQ(page->articleTxt->get_size(), 32);
    EXPECT_TRUE(page->articleTxt->get_text().starts_with("The restaurant business is fraught with difficulties"));
    EXPECT_EQ(page->headlineOffset, 20);
    // Each part starts 1040 below the place where it is shown: the paper goes from 1100 to 60, the
    // headline from 1330 to 290, the article from 1700 to 660. The headline adds its page's
    // offset, here 20, at both ends, so the offset must survive the slide in and the slide out.
    EXPECT_DOUBLE_EQ(page->headlineTxt->y, 1330 + 20);
    EXPECT_FALSE(page->musicTweening);
    // Just short of the 0.4 delay, so the paper must still be at its starting place. The 0.6 that
    // follows brings the total to 0.95, which leaves about 0.55 for the slide itself.
    run(0.35);
    EXPECT_DOUBLE_EQ(page->newspaperBg->y, 1100) << "the slide waits for its delay";
    run(0.6);
    EXPECT_DOUBLE_EQ(page->newspaperBg->y, 60);
    EXPECT_DOUBLE_EQ(page->paws->y, 60);
    EXPECT_DOUBLE_EQ(page->headlinePic->y, 390);
    EXPECT_DOUBLE_EQ(page->headlineTxt->y, 290 + 20);
    EXPECT_DOUBLE_EQ(page->articleTxt->y, 660);
    EXPECT_DOUBLE_EQ(page->subHeadlineB->y, 850);

    page->tweenOut(0.4);
    run(0.5);
    EXPECT_DOUBLE_EQ(page->newspaperBg->y, 1100);
    EXPECT_DOUBLE_EQ(page->headlineTxt->y, 1330 + 20);
    EXPECT_DOUBLE_EQ(page->articleTxt->y, 1700);
}

TEST_F(NewspaperTest, DaysOneAndFourIgnoreTheLeaderAndOtherDaysShowNothing)
{
    // The same day is opened under both leaders and must give the same headline and article, which
    // shows that the leader has no say on day 1.
    for (const bool pigs : {true, false})
    {
        lead(pigs);
        Reg::curDay = 1;
        const auto first = addPage();
        EXPECT_EQ(first->headlineTxt->get_text(), "FAMOUS FOOD CRITIC COMING TO TOWN");
        EXPECT_TRUE(first->articleTxt->get_text().starts_with("Vito Brasca has caught wind"));
    }
    Reg::curDay = 9;
    const auto none = addPage();
    EXPECT_EQ(none->headlineTxt->get_text(), "");
    EXPECT_EQ(none->articleTxt->get_text(), "");
    // A day without a page leaves the headline unshifted, so the missing offset has to come out as
    // 0.
    EXPECT_EQ(none->headlineOffset, 0);
    EXPECT_FALSE(none->headlinePic->visible) << "no picture is shown for a day without a page";
}

TEST_F(NewspaperTest, EveryArticleOpensWithItsWordsAndFitsItsField)
{
    for (const auto& expected : storycheck::NewspaperCheck::PAGES)
    {
        // The suffix carries both inputs: "02_A" gives day 2 with the Pigs leading, "02_B" day 2
        // with the Vava. "01" and "04" have no letter and run with the Vava leading, which makes
        // no difference on those days.
        const int day = std::stoi(std::string(expected.suffix.substr(0, 2)));
        const bool pigs = expected.suffix.ends_with("_A");
        lead(pigs);
        Reg::curDay = day;
        const auto page = addPage();
        const std::string article = page->articleTxt->get_text();
        EXPECT_TRUE(article.starts_with(expected.opening)) << expected.suffix;
        EXPECT_EQ(page->articleTxt->get_size(), expected.articleSize) << expected.suffix;
        // Laid out by the real font in the real field: four lines stay above the side pictures.
        EXPECT_LE(page->articleTxt->textField->get_numLines(), storycheck::NewspaperCheck::MAX_LINES)
            << expected.suffix;
        // A headline that wrapped would add a second line below the place its offset was chosen
        // for, so one line is the limit whatever the size.
        EXPECT_EQ(page->headlineTxt->textField->get_numLines(), 1) << expected.suffix << " headline";
    }
}

namespace
{
// Where the shown page puts its paper and its side pictures (the paper's own pixels start at its corner).
constexpr int PAPER_X = 114;
// Together with PAPER_X this turns a point of the shown page into a pixel of the paper: page point
// (990, 760) is paper pixel (876, 700).
constexpr int PAPER_Y = 60;
constexpr int SIDE_PICTURES_Y = 850;

/// Print on the paper: rules, filler and lettering are darker than the paper and its grain.
bool printed(const kit::BitmapData& paper, int x, int y)
{
    // Coordinates come in as page positions and are moved to the paper's corner first. The pixel
    // is packed as alpha, red, green, blue from the top byte down.
    const std::uint32_t argb = paper.getPixel32(x - PAPER_X, y - PAPER_Y);
    const std::uint32_t r = (argb >> 16) & 0xff, g = (argb >> 8) & 0xff, b = argb & 0xff;
    // The weights add up to 1000, so the result is a brightness from 0 to 255 in whole numbers. A
    // grey of 179 counts as print and a grey of 180 does not; a pixel that is half transparent or
    // more never counts.
    return (argb >> 24) > 128 && (r * 299 + g * 587 + b * 114) / 1000 < 180;
}

/// How many printed pixels of the paper lie inside a box of the shown page.
int printIn(const kit::BitmapData& paper, double left, double top, double right, double bottom)
{
    // The edges are cut to whole pixels, and the right and bottom edges are left out: a box from
    // 460.7 to 900.9 covers columns 460 to 899. An empty or reversed box counts 0.
    int count = 0;
    for (int y = static_cast<int>(top); y < static_cast<int>(bottom); ++y)
        for (int x = static_cast<int>(left); x < static_cast<int>(right); ++x)
            count += printed(paper, x, y) ? 1 : 0;
    return count;
}

/// Each laid-out line of a text as a box of the shown page: left, top, right, bottom.
std::vector<std::array<double, 4>> lineBoxes(GxText& text)
{
    std::vector<std::array<double, 4>> boxes;
    // Text starts below the field's inner margin, so the first line's top is the field's y plus
    // that gutter.
    double top = text.y + kit::TextLayout::GUTTER;
    for (int i = 0; i < text.textField->get_numLines(); ++i)
    {
        const kit::TextLineMetrics line = text.textField->getLineMetrics(i);
        // The box reaches from ascent to descent, while the next top moves on by the full line
        // height, so any extra space between lines belongs to no box and print there is not
        // counted against the text.
        boxes.push_back({text.x + line.x, top, text.x + line.x + line.width, top + line.ascent + line.descent});
        top += line.height;
    }
    return boxes;
}
} // namespace

TEST_F(NewspaperTest, EveryLineEndsInsideItsPrintedColumn)
{
    // The paper's picture is read from the assets and not from the screen, so it holds just the
    // paper's own print; the text drawn over it cannot be mistaken for print.
    const auto paper = kit::Assets::getBitmapData(Newspaper::NEWSPAPER_BG);
    ASSERT_NE(paper, nullptr);
    // The article's column is bounded by the nearest printed rules either side of its field's middle.
    const int middleX = 460 + 1060 / 2;
    // A row inside the article's area, between its top at 660 and the side pictures at 850.
    const int ruleRow = 760;
    int leftRule = middleX, rightRule = middleX;
    // Both scans walk outward from x 990 until they meet print or the paper's edge. If the pixel
    // at 990 were print itself, both rules would stay at 990 and no line could lie between them,
    // so the checks below would fail and not pass by accident.
    while (leftRule > PAPER_X && !printed(*paper, leftRule, ruleRow))
        --leftRule;
    while (rightRule < PAPER_X + paper->get_width() - 1 && !printed(*paper, rightRule, ruleRow))
        ++rightRule;
    // Stopping at the paper's edge means that no rule was found; without these two checks the edge
    // would be used as a bound and the lines would be measured against far too wide a column.
    ASSERT_GT(leftRule, PAPER_X) << "no rule left of the article";
    ASSERT_LT(rightRule, PAPER_X + paper->get_width() - 1) << "no rule right of the article";

    for (const auto& expected : storycheck::NewspaperCheck::PAGES)
    {
        const std::string suffix(expected.suffix);
        lead(suffix.ends_with("_A"));
        Reg::curDay = std::stoi(suffix.substr(0, 2));
        const auto page = addPage();
        run(0.6); // slid in: every part where the page shows it
        // The boxes are built from the text's present position, so measuring before the slide has
        // ended would compare the text with the wrong part of the paper.
        ASSERT_DOUBLE_EQ(page->articleTxt->y, 660) << suffix;
        const auto article = lineBoxes(*page->articleTxt);
        ASSERT_FALSE(article.empty()) << suffix;
        for (std::size_t i = 0; i < article.size(); ++i)
        {
            const auto& [left, top, right, bottom] = article[i];
            const std::string where = suffix + " article line " + std::to_string(i + 1);
            EXPECT_GT(left, leftRule) << where;
            EXPECT_LT(right, rightRule) << where << " runs over the rule at x " << rightRule;
            EXPECT_LE(bottom, SIDE_PICTURES_Y) << where << " runs into the side pictures";
            EXPECT_EQ(printIn(*paper, left, top, right, bottom), 0) << where << " is written over print";
        }
        // The headline is tested against print only, since the rules found above bound the
        // article's column and not the headline's.
        for (const auto& [left, top, right, bottom] : lineBoxes(*page->headlineTxt))
            EXPECT_EQ(printIn(*paper, left, top, right, bottom), 0)
                << suffix << " headline, x " << left << " to " << right << ", is written over rules or filler";
    }
}

TEST_F(NewspaperTest, TheDayFourPageSwapsTheMusicAndHoldsTheScreenUntilItPlays)
{
    Reg::musicGameLayer01 = GxG::sound->load(vava::GameAssets::MUS_GAME_LAYER_01, 0.3);
    Reg::musicGameLayer02 = GxG::sound->load(vava::GameAssets::MUS_GAME_LAYER_02, 0);
    Reg::musicGameLayer01->play();
    Reg::musicGameLayer02->play();
    // A second hold on the old layer, because Reg::musicGameLayer01 is pointed at a new sound
    // during the swap.
    const auto oldFirst = Reg::musicGameLayer01;
    Reg::curDay = 4;
    const auto page = addPage();
    EXPECT_TRUE(page->musicTweening) << "set before any tween runs";
    // Half of the 0.6 given to the fade: the volume must already be below its starting 0.3 while
    // the page still holds the screen.
    run(0.3);
    EXPECT_TRUE(page->musicTweening);
    EXPECT_LT(oldFirst->get_volume(), 0.3);
    run(0.3);
    // The sting plays after the fade; the alternative layers wait for its end.
    const auto stingSound = kit::Assets::getSound(vava::GameAssets::MUS_GAME_LAYER_ALT_INTRO);
    std::shared_ptr<GxSound> sting;
    // The sting is not kept in Reg, so it is found among all sounds by the identity of its loaded
    // data. This relies on getSound giving back the same object each time for one id. The list may
    // hold empty entries, hence the null test.
    for (const auto& sound : GxG::sound->list->members)
        if (sound && sound->get_playing() && sound->loadedSound() == stingSound)
            sting = sound;
    ASSERT_NE(sting, nullptr) << "the sting plays";
    EXPECT_TRUE(page->musicTweening);
    EXPECT_FALSE(Reg::musicGameLayer01->get_playing());
    // Its end, as the channel reports it (the track itself runs for several seconds of real time).
    sting->stopped();
    // The flag and the new layers are read after one more step, so the page has a frame in which
    // to act on the sting's end.
    step();
    EXPECT_FALSE(page->musicTweening) << "the alternative layers start once the sting has ended";
    ASSERT_NE(Reg::musicGameLayer01, nullptr);
    EXPECT_EQ(Reg::musicGameLayer01->loadedSound(), kit::Assets::getSound(vava::GameAssets::MUS_GAME_LAYER_ALT_01));
    EXPECT_TRUE(Reg::musicGameLayer01->persist && Reg::musicGameLayer01->looped);
    EXPECT_TRUE(Reg::musicGameLayer01->get_playing());
    EXPECT_TRUE(Reg::musicGameLayer02->get_playing());
    // The second alternative layer runs silent beside the first, as the old second layer did,
    // ready to be faded in without being started late.
    EXPECT_DOUBLE_EQ(Reg::musicGameLayer02->get_volume(), 0);
    // The faded layers are stopped and given back, not left looping in silence.
    const auto first = kit::Assets::getSound(vava::GameAssets::MUS_GAME_LAYER_01);
    const auto second = kit::Assets::getSound(vava::GameAssets::MUS_GAME_LAYER_02);
    // The whole list is searched because Reg now points at the new layers and can no longer lead
    // to the old ones.
    for (const auto& sound : GxG::sound->list->members)
    {
        const bool oldLayer = sound && (sound->loadedSound() == first || sound->loadedSound() == second);
        EXPECT_FALSE(oldLayer && sound->get_playing()) << "an old layer plays on";
    }
}

TEST_F(NewspaperTest, TheDayFourSwapGoesOnWhenTheStingCannotPlay)
{
    // With the sting's file missing its end never comes: the page must not hold its screen for ever.
    kit::Assets::initialize();
    // An earlier test may have loaded the sting already; emptying the cache makes the next lookup
    // reach the library registered below.
    kit::Assets::clearCache();
    ASSERT_NE(kit::Assets::getLibrary("default"), nullptr);
    kit::Assets::registerLibrary(
        "default", std::make_shared<HidingLibrary>(kit::Assets::getLibrary("default"),
                                                   std::vector<std::string>{vava::GameAssets::MUS_GAME_LAYER_ALT_INTRO}));
    Reg::curDay = 4;
    Reg::musicGameLayer01 = GxG::sound->load(vava::GameAssets::MUS_GAME_LAYER_01, 0.3);
    // Just one old layer is present, so the swap must also cope with a layer that was never
    // loaded.
    Reg::musicGameLayer02 = nullptr;
    const auto page = addPage();
    EXPECT_TRUE(page->musicTweening);
    // Time for the fade alone. Nothing reports a sting's end here, so the flag can clear only if
    // the page goes on without one.
    run(0.6);
    EXPECT_FALSE(page->musicTweening);
    EXPECT_TRUE(Reg::musicGameLayer01->get_playing()) << "the alternative layers play at once";
    kit::Assets::reset();
}

// The alternative layers are one piece, as the introduction's: they start on the same sample, though the main
// thread stalls between the two starts longer than the mixer waits for a frame's end before it starts what waits.
TEST_F(NewspaperTest, TheAlternativeLayersStartOnTheSameSampleThoughTheMainThreadStallsBetween)
{
    // Starting the first layer blocks the main thread for 200 milliseconds before the second can
    // start, which would pull the two apart if each began by itself.
    const auto first = std::make_shared<support::StallingSound>(std::chrono::milliseconds(200));
    const auto second = std::make_shared<support::StallingSound>();
    // Puts the catalogue back from a destructor, because a failed ASSERT below leaves the test
    // early and would skip a plain call at its end. It is declared after the two sounds, so it
    // runs before they are released.
    const struct CatalogueBack
    {
        ~CatalogueBack() { kit::Assets::reset(); }
    } catalogueBack;
    kit::Assets::initialize();
    kit::Assets::clearCache();
    ASSERT_NE(kit::Assets::getLibrary("default"), nullptr);
    // No sting: the layers start as the page opens.
    kit::Assets::registerLibrary(
        "default",
        std::make_shared<HidingLibrary>(
            kit::Assets::getLibrary("default"), std::vector<std::string>{vava::GameAssets::MUS_GAME_LAYER_ALT_INTRO},
            std::map<std::string, std::shared_ptr<kit::Sound>>{{vava::GameAssets::MUS_GAME_LAYER_ALT_01, first},
                                                               {vava::GameAssets::MUS_GAME_LAYER_ALT_02, second}}));
    Reg::curDay = 4;
    const auto page = addPage();
    // This test loads no old layers to fade and the sting is hidden, so nothing is left to wait
    // for and the flag is already clear when the page has been added.
    EXPECT_FALSE(page->musicTweening);
    ASSERT_EQ(first->channels.size(), 1u);
    ASSERT_EQ(second->channels.size(), 1u);
    ASSERT_NE(first->channels[0], nullptr);
    ASSERT_NE(second->channels[0], nullptr);
    ASSERT_TRUE(support::runUntilBothPlay(*first->channels[0], *second->channels[0], [this] { step(); }));
    // Compared with exactly zero and no tolerance: layers of one piece that start even a few
    // milliseconds apart must fail.
    EXPECT_EQ(support::msApart(*first->channels[0], *second->channels[0]), 0.0);
}

TEST_F(NewspaperTest, TheDayFourSwapGoesOnWhenALayerCouldNotPlay)
{
    // A layer whose file would not decode: the sound is there but does not exist, has no fade of its own and
    // is taken for the next effect played, which drops any fade it was given.
    Reg::curDay = 4;
    // The second layer is sound and playing while the first is the broken one, so the swap cannot
    // count on both fades coming to an end.
    Reg::musicGameLayer02 = GxG::sound->load(vava::GameAssets::MUS_GAME_LAYER_02, 0);
    Reg::musicGameLayer02->play();
    Reg::musicGameLayer01 = GxG::sound->load(vava::GameAssets::MUS_GAME_LAYER_01, 0.3);
    Reg::musicGameLayer01->play();
    // As play leaves a sound whose channel could not be made (undecodable data).
    Reg::musicGameLayer01->set_exists(false);
    ASSERT_FALSE(Reg::musicGameLayer01->exists);
    const auto page = addPage();
    run(0.6);
    const auto sting = kit::Assets::getSound(vava::GameAssets::MUS_GAME_LAYER_ALT_INTRO);
    for (const auto& sound : GxG::sound->list->members)
        if (sound && sound->get_playing() && sound->loadedSound() == sting)
            sound->stopped();
    // As in the plain swap, the sting is ended by hand and one step follows. If the page never got
    // as far as the sting, the loop ends nothing and the next check reports the held screen.
    step();
    EXPECT_FALSE(page->musicTweening) << "the page holds its screen for ever";
    ASSERT_NE(Reg::musicGameLayer01, nullptr);
    EXPECT_EQ(Reg::musicGameLayer01->loadedSound(), kit::Assets::getSound(vava::GameAssets::MUS_GAME_LAYER_ALT_01));
}

TEST_F(NewspaperTest, OtherDaysLeaveTheMusicAlone)
{
    Reg::musicGameLayer01 = GxG::sound->load(vava::GameAssets::MUS_GAME_LAYER_01, 0.3);
    // Compared by pointer afterwards, so replacing the layer with an equal one at the same volume
    // would still fail.
    const auto first = Reg::musicGameLayer01;
    Reg::curDay = 5;
    const auto page = addPage();
    run(0.6);
    EXPECT_FALSE(page->musicTweening);
    EXPECT_EQ(Reg::musicGameLayer01, first);
    EXPECT_DOUBLE_EQ(first->get_volume(), 0.3);
}

TEST(NewspaperCheck, TheShippedArticlesPass)
{
    // Runs over the story folder named at build time and turns each fault into its own failure, so
    // one run reports them all.
    const auto faults = storycheck::NewspaperCheck::check(MARROWICK_STORY_DIR);
    for (const auto& fault : faults)
        ADD_FAILURE() << fault.toString();
}

TEST(NewspaperCheck, EachRuleNamesTheFileAndThePage)
{
    const auto& page = storycheck::NewspaperCheck::PAGES[0];
    const std::string good(page.opening);
    const std::string body = " The show is coming to town, and the whole of the kingdom is talking about it. "
                             "Will the restaurant ever be the same again after all of this? Nobody can talk of anything else.";
    // Each text is built to break one rule, and the loop looks for that rule's wording among all
    // faults returned, so a case may raise further faults without failing. The one sentence case
    // is long enough for an article but has no full stop inside.
    const struct
    {
        const char* name;
        std::string text;
        const char* fault;
    } CASES[] = {
        {"other opening", "Someone has caught wind." + body, "must open with"},
        {"too short", good + " the town. It is short.", "characters; an article has 210 to 375"},
        {"one sentence", good + " the town and the whole kingdom is talking about it and the show and the chef and the "
                                "restaurant and the critic and the soup and the queue and the long wait"
                                " for a table at the famous place", "sentences, found 1"},
        {"token", good + body + " {2PRE}", "{"},
        {"undrawn character", good + body + " \u263A", "U+263A"},
    };
    for (const auto& c : CASES)
    {
        const auto faults = storycheck::NewspaperCheck::textFaults(page, c.text);
        bool found = false;
        for (const auto& f : faults)
            found = found || f.find(c.fault) != std::string::npos;
        EXPECT_TRUE(found) << c.name;
    }
    // The counterpart to the cases: the same opening and body with nothing spoilt must give no
    // fault, or the cases above would prove little.
    for (const auto& fault : storycheck::NewspaperCheck::textFaults(page, good + body))
        ADD_FAILURE() << "sound article: " << fault;

    // The folder's name has a letter outside ASCII, so the check must also open files under such a
    // path.
    const support::TempFolder scratch("newspaper-check-\u00e9-");
    const auto dir = scratch.path() / "story";
    std::filesystem::create_directories(dir);
    const auto file = (dir / "newspaper.json").string();
    // Faults of the file as a whole carry "(file)" as their path, the others the page suffix. The
    // same content is listed twice because it breaks two rules at once: page 01 has no article,
    // and 99 belongs to no page.
    const struct
    {
        const char* content;
        const char* path;
        const char* fault;
    } FILES[] = {
        {"{ \"01\": ", "(file)", "not valid JSON"},
        {"[]", "(file)", "expected one object"},
        {"{\"99\": \"x\"}", "01", "missing article"},
        {"{\"99\": \"x\"}", "99", "no page has this suffix"},
    };
    for (const auto& f : FILES)
    {
        // The stream is a temporary, so it is closed and its content written out before check
        // reads the file on the next line. Opening it also empties the file left by the round
        // before.
        std::ofstream(file, std::ios::binary) << f.content;
        const auto faults = storycheck::NewspaperCheck::check(dir.string());
        bool found = false;
        for (const auto& fault : faults)
            found = found || (fault.file == file && fault.path == f.path &&
                              fault.message.find(f.fault) != std::string::npos);
        EXPECT_TRUE(found) << f.content;
    }
    // With the folder gone there must be exactly one fault for the missing file, not one for each
    // page that could not be found in it.
    std::filesystem::remove_all(dir);
    const auto missing = storycheck::NewspaperCheck::check(dir.string());
    ASSERT_EQ(missing.size(), 1u);
    EXPECT_EQ(missing[0].message, "missing or unreadable");
}

TEST_F(NewspaperTest, TheDayPictureStandsMidwayBetweenThePagesColumnRules)
{
    for (int day = 1; day <= 7; ++day)
    {
        SCOPED_TRACE("day " + std::to_string(day));
        Reg::curDay = day;
        const auto page = addPage();
        run(0.6);
        const GxSprite& paper = *page->newspaperBg;
        const GxSprite& picture = *page->headlinePic;
        const auto pixels = paper.get_pixels();
        ASSERT_NE(pixels, nullptr);
        // The rules are the dark columns of the paper nearest the picture on either side, at its middle row.
        const int row = static_cast<int>(picture.y + picture.get_height() / 2 - paper.y);
        const auto rule = [&](int from, int step)
        {
            // Walks from the given column in steps of 1 or -1 and gives the first column that is
            // fully opaque and dark, or -1 when it leaves the bitmap. The three colours must add
            // up to less than 300: 90 each makes 270 and counts, 100 each does not.
            for (int x = from; x >= 0 && x < pixels->get_width(); x += step)
            {
                const std::uint32_t argb = pixels->getPixel32(x, row);
                const int sum = static_cast<int>(((argb >> 16) & 0xFF) + ((argb >> 8) & 0xFF) + (argb & 0xFF));
                if ((argb >> 24) == 0xFF && sum < 300)
                    return x;
            }
            return -1;
        };
        const int left = static_cast<int>(picture.x - paper.x);
        // The last column the picture covers, not the one after it, so both scans start on the
        // first column outside the picture.
        const int right = left + static_cast<int>(picture.get_width()) - 1;
        const int leftRule = rule(left - 1, -1), rightRule = rule(right + 1, 1);
        ASSERT_GE(leftRule, 0);
        ASSERT_GE(rightRule, 0);
        // Compares the free columns on each side: a rule at 10 and a picture starting at 15 leave
        // 4, the columns 11 to 14. A difference of 1 is allowed, because an odd number of free
        // columns cannot be shared equally between two sides.
        EXPECT_NEAR(left - leftRule - 1, rightRule - right - 1, 1) << "room left and right of the picture";
    }
}
