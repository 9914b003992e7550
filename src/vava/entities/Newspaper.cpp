#include "vava/entities/Newspaper.h"

#include "vava/GameAssets.h"
#include "vava/Reg.h"
#include "vava/util/StatsUtil.h"
#include "vava/util/StoryFiles.h"
#include "vava/util/Util.h"

#include "gx/GxG.h"
#include "gx/graphics/GxGraphic.h"
#include "gx/system/GxSound.h"
#include "gx/system/frontEnds/BitmapFrontEnd.h"
#include "gx/system/frontEnds/SoundFrontEnd.h"
#include "gx/text/GxText.h"
#include "gx/tweens/GxTween.h"
#include "gx/tweens/misc/VarTween.h"

#include "kit/BitmapData.h"
#include "kit/SoundStartGroup.h"

#include "core/Error.h"

#include <map>

namespace vava
{
namespace
{
constexpr std::uint32_t INK = 0xff6b584f;
constexpr double SLIDE_SECONDS = 0.5;
/// How far every part moves between its hidden and its shown place.
constexpr double SLIDE = 1040;
constexpr double HEADLINE_HIDDEN_Y = 1330;

const char* const SUFFIXES[] = {"01", "02_A", "02_B", "03_A", "03_B", "04",
                                "05_A", "05_B", "06_A", "06_B", "07_A", "07_B"};

std::map<std::string, std::string>& articles()
{
    static std::map<std::string, std::string> loaded;
    return loaded;
}

void readArticles()
{
    const std::string& file = Newspaper::ARTICLES_FILE;
    const core::Dynamic record = StoryFiles::read(file);
    if (!record.isObject())
        throw core::Error(file + ": (file): expected an object");
    std::map<std::string, std::string> read;
    for (const char* suffix : SUFFIXES)
    {
        const core::Dynamic& article = record[suffix];
        if (!article.isString())
            throw core::Error(file + ": " + suffix + ": expected the article text");
        read[suffix] = article.asString();
    }
    articles() = std::move(read);
}

void playOnce(const std::string& sound)
{
    if (GxG::sound)
        GxG::sound->play(sound, Reg::soundVolume / 100.0, false, nullptr, true);
}
} // namespace

Newspaper::Newspaper(double startDelaySeconds)
{
    musicTweening = false;
    headlineOffset = 0;
    newspaperBg = std::make_shared<GxSprite>(114, 1100);
    newspaperBg->loadGraphic(NEWSPAPER_BG);
    paws = std::make_shared<GxSprite>(114, 1100);
    paws->loadGraphic(VAVA_PAWS);
    headlineTxt = std::make_shared<GxText>(0, HEADLINE_HIDDEN_Y, 1980, std::string(), 60);
    articleTxt = std::make_shared<GxText>(460, 1700, 1060, std::string(), 32);
    headlinePic = std::make_shared<GxSprite>(453, 1430);
    subHeadlineA = std::make_shared<GxSprite>(453, 1890);
    subHeadlineB = std::make_shared<GxSprite>(1000, 1890);
    loadHeadline();
    headlineTxt->set_y(headlineTxt->y + headlineOffset);
    add(newspaperBg);
    add(subHeadlineA);
    add(subHeadlineB);
    add(headlinePic);
    add(headlineTxt);
    add(articleTxt);
    add(paws);
    checkMusic();
    slide(SLIDE_SECONDS, startDelaySeconds, true);
    playOnce(SND_APPEAR);
}

Newspaper::~Newspaper() = default;

void Newspaper::preparePictures()
{
    const std::string leader = Reg::stats ? Reg::stats->getHeadlinePerStats() : std::string();
    const Page page = pageFor(Reg::curDay, leader);
    for (const std::string* picture : {&NEWSPAPER_BG, &page.picture, &VAVA_PAWS, &SUB_HEADLINE_A_01, &SUB_HEADLINE_B_01})
        if (!picture->empty())
            GxG::bitmap->prepare(*picture);
}

void Newspaper::loadHeadline()
{
    subHeadlineA->loadGraphic(SUB_HEADLINE_A_01);
    subHeadlineB->loadGraphic(SUB_HEADLINE_B_01);
    const std::string leader = Reg::stats ? Reg::stats->getHeadlinePerStats() : std::string();
    const Page page = pageFor(Reg::curDay, leader);
    if (!page.picture.empty())
        headlinePic->loadGraphic(page.picture);
    else
        // Without a picture of its own a sprite would draw the engine's placeholder.
        headlinePic->visible = false;
    if (page.hasOffset)
        headlineOffset = page.headlineOffset;
    headlineTxt->set_text(page.headline);
    headlineTxt->setFormat(GameAssets::FONT_THE_SERIF, page.headlineSize, INK, "center");
    articleTxt->set_text(articleText(page.suffix));
    articleTxt->setFormat(GameAssets::FONT_DOSIS_DOSIS_BOLD, page.articleSize, INK, "left");
    articleTxt->set_wordWrap(true);
}

void Newspaper::checkMusic()
{
    if (Reg::curDay != MUSIC_DAY_TRANSITION)
        return;
    musicTweening = true;
    auto next = [this, alive = std::weak_ptr<int>(_alive)] {
        if (!alive.expired())
            introAltMusic();
    };
    if (Reg::musicGameLayer02 && Reg::musicGameLayer02->exists)
        Reg::musicGameLayer02->fadeOut(0.5, 0);
    // A layer that could not play does not exist: the next sound played takes its place and its fade with
    // it. Like a missing layer, the change then goes on at once rather than waiting for a fade that never ends.
    if (Reg::musicGameLayer01 && Reg::musicGameLayer01->exists)
        Reg::musicGameLayer01->fadeOut(0.5, 0, next);
    else
        introAltMusic();
}

void Newspaper::introAltMusic()
{
    if (!GxG::sound)
    {
        playAltMusic();
        return;
    }
    const double volume = Util::getMusicVolume();
    Util::releaseMusic(Reg::musicGameLayer01);
    Util::releaseMusic(Reg::musicGameLayer02);
    Reg::musicGameLayer01 = GxG::sound->load(GameAssets::MUS_GAME_LAYER_ALT_01, volume);
    Reg::musicGameLayer02 = GxG::sound->load(GameAssets::MUS_GAME_LAYER_ALT_02, 0);
    for (const auto& layer : {Reg::musicGameLayer01, Reg::musicGameLayer02})
        if (layer)
        {
            layer->persist = true;
            layer->looped = true;
        }
    const auto intro = GxG::sound->play(GameAssets::MUS_GAME_LAYER_ALT_INTRO, volume, false, nullptr, true,
                                        [this, alive = std::weak_ptr<int>(_alive)] {
                                            if (!alive.expired())
                                                playAltMusic();
                                        });
    // A sting that cannot load or play would never report its end and the page would hold its screen for
    // ever: the alternative layers start at once instead.
    if (!intro || !intro->get_playing())
        playAltMusic();
}

void Newspaper::playAltMusic()
{
    if (!musicTweening)
        return;
    musicTweening = false;
    // One piece in two layers, as the introduction's.
    const kit::SoundStartGroup together;
    if (Reg::musicGameLayer01)
        Reg::musicGameLayer01->play();
    if (Reg::musicGameLayer02)
        Reg::musicGameLayer02->play();
}

void Newspaper::tweenOut(double durationSeconds)
{
    slide(durationSeconds, 0, false);
    playOnce(SND_DISAPPEAR);
}

void Newspaper::update(double elapsed)
{
    GxTypedGroup<GxSprite>::update(elapsed);
    // Asked from the page's first update, not while it is built: the frame that builds it also lays out and
    // draws its texts, and the first band of a full-size picture makes the texture's whole storage, which the
    // driver fills with zeros (some 1,650 fresh pages faulted in, 20-60 ms on software GL).
    if (!_texturesAsked)
    {
        _texturesAsked = true;
        prepareTextures();
    }
}

void Newspaper::prepareTextures()
{
    // The page slides in whole once its delay is over: its pictures go up a share a frame while it waits,
    // in the order they come into view, not all in the frame that first shows them.
    for (const std::shared_ptr<GxSprite>& picture : {newspaperBg, paws, headlinePic, subHeadlineA, subHeadlineB})
        if (picture && picture->visible && picture->get_graphic() && picture->get_graphic()->bitmap)
            picture->get_graphic()->bitmap->prepareTexture();
}

void Newspaper::destroy()
{
    newspaperBg.reset();
    headlinePic.reset();
    paws.reset();
    GxTypedGroup<GxSprite>::destroy();
}

Newspaper::Page Newspaper::pageFor(std::int32_t day, const std::string& leader)
{
    const bool pigs = leader == "Pigs";
    switch (day)
    {
    case DAY_ONE:
        return {"01", HEADLINE_PIC_01, HEADLINE_TXT_01, 54, true, 4, 32};
    case DAY_TWO:
        return pigs ? Page{"02_A", HEADLINE_PIC_02_A, HEADLINE_TXT_02_A, 40, true, 20, 32}
                    : Page{"02_B", HEADLINE_PIC_02_B, HEADLINE_TXT_02_B, 52, true, 8, 32};
    case DAY_THREE:
        return pigs ? Page{"03_A", HEADLINE_PIC_03_A, HEADLINE_TXT_03_A, 56, true, 4, 32}
                    : Page{"03_B", HEADLINE_PIC_03_B, HEADLINE_TXT_03_B, 52, true, 10, 32};
    case DAY_FOUR:
        return {"04", HEADLINE_PIC_04, HEADLINE_TXT_04, 48, true, 12, 30};
    case DAY_FIVE:
        return pigs ? Page{"05_A", HEADLINE_PIC_05_A, HEADLINE_TXT_05_A, 56, true, 5, 32}
                    : Page{"05_B", HEADLINE_PIC_05_B, HEADLINE_TXT_05_B, 60, true, 0, 32};
    case DAY_SIX:
        return pigs ? Page{"06_A", HEADLINE_PIC_06_A, HEADLINE_TXT_06_A, 60, true, 2, 28}
                    : Page{"06_B", HEADLINE_PIC_06_B, HEADLINE_TXT_06_B, 72, true, -10, 28};
    case DAY_SEVEN:
        return pigs ? Page{"07_A", HEADLINE_PIC_07_A, HEADLINE_TXT_07_A, 72, true, -10, 30}
                    : Page{"07_B", HEADLINE_PIC_07_B, HEADLINE_TXT_07_B, 60, true, 0, 28};
    default:
        return {};
    }
}

const std::string& Newspaper::articleText(const std::string& suffix)
{
    static const std::string NONE;
    if (suffix.empty())
        return NONE;
    if (articles().empty())
        readArticles();
    const auto found = articles().find(suffix);
    if (found == articles().end())
        throw core::Error(ARTICLES_FILE + ": " + suffix + ": no such page");
    return found->second;
}

void Newspaper::clearArticles()
{
    articles().clear();
}

void Newspaper::slide(double durationSeconds, double startDelaySeconds, bool shown)
{
    GxTweenOptions options;
    options.startDelay = startDelaySeconds;
    const double lift = shown ? 0 : SLIDE;
    GxTween::tween(newspaperBg, {{"y", 60 + lift}}, durationSeconds, options);
    GxTween::tween(paws, {{"y", 60 + lift}}, durationSeconds, options);
    GxTween::tween(headlineTxt, {{"y", HEADLINE_HIDDEN_Y - SLIDE + lift + headlineOffset}}, durationSeconds, options);
    GxTween::tween(headlinePic, {{"y", 390 + lift}}, durationSeconds, options);
    GxTween::tween(articleTxt, {{"y", 660 + lift}}, durationSeconds, options);
    GxTween::tween(subHeadlineA, {{"y", 850 + lift}}, durationSeconds, options);
    GxTween::tween(subHeadlineB, {{"y", 850 + lift}}, durationSeconds, options);
}
} // namespace vava
