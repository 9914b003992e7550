/*
 * Builds and animates a panel of two alternative frames, value texts, five stars and a day text.
 * The constructor parks the frames and texts above their resting places and leaves the stars and
 * day text transparent. tween() then brings the panel down, and the end of the active frame's
 * slide sets off tweenStars(), while the day text waits for tweenInDay(). Values and star pictures
 * are rewritten from Reg::stats on each update; the frame choice and the day's words change only
 * when their own methods are called.
 */
#include "vava/entities/hud/VavaHud.h"

#include "vava/GameAssets.h"
#include "vava/Reg.h"
#include "vava/entities/hud/HudText.h"
#include "vava/util/StatsUtil.h"

#include "gx/math/GxPoint.h"
#include "gx/text/GxText.h"
#include "gx/tweens/GxEase.h"
#include "gx/tweens/GxTween.h"
#include "gx/tweens/misc/NumTween.h"
#include "gx/tweens/misc/VarTween.h"

#include <algorithm>

namespace vava
{
namespace
{
struct DayPlace
{
    const std::string* name;
    double x, y;
};

// Day n sits at index n - 1, so day 3 gives "DAY THREE" at x 745. Anything outside 1 to 6, such as
// 0 or 9, takes the last entry, so the index stays within the table.
const DayPlace& dayPlace(std::int32_t day)
{
    static const DayPlace TABLE[] = {
        {&VavaHud::DAY_ONE, 770, 25},  {&VavaHud::DAY_TWO, 770, 27},  {&VavaHud::DAY_THREE, 745, 27},
        {&VavaHud::DAY_FOUR, 758, 27}, {&VavaHud::DAY_FIVE, 762, 27}, {&VavaHud::DAY_SIX, 774, 27},
        {&VavaHud::DAY_SEVEN, 770, 27},
    };
    return day >= 1 && day <= 6 ? TABLE[day - 1] : TABLE[6];
}

constexpr std::uint32_t DAY_COLOR = 0xfff06362;
constexpr std::int32_t DAY_SIZE = 44;
constexpr double TEXT_ANGLE = -9;
} // namespace

VavaHud::VavaHud()
{
    hudVava = std::make_shared<GxSprite>(-20, -390);
    hudVava->loadGraphic(HUD_VAVA);
    hudVavaInactive = std::make_shared<GxSprite>(10, -355);
    hudVavaInactive->loadGraphic(HUD_VAVA_INACTIVE);
    updateVavaHud();
    curDay = getCurDayText();
    // Starting heights are the resting height less 350: 84 becomes -266 here. The literals for the
    // frames and the wealth follow the same sum (-40 gives -390, -5 gives -355, 53 gives -297), so
    // change them together with the constants.
    vavaRep = HudText::make(185, VAVA_REP_Y - TWEEN_OFFSET, REP, HudText::TEXT_SIZE, HudText::REP_COLOR, TEXT_ANGLE);
    vavaRepVal = HudText::make(270, VAVA_REPVAL_Y - TWEEN_OFFSET, getVavaRepVal(), HudText::TEXT_SIZE,
                               HudText::REPVAL_COLOR, TEXT_ANGLE);
    HudText::fit(*vavaRepVal, VAVA_REPVAL_WIDTH);
    vavaWealth = HudText::make(363, -297, getVavaWealthVal(), HudText::TEXT_SIZE, HudText::WEALTH_COLOR, TEXT_ANGLE);
    HudText::fit(*vavaWealth, VAVA_WEALTH_WIDTH);
    static constexpr double STAR_PLACES[5][2] = {{30, 136}, {59, 153}, {93, 157}, {127, 147}, {147, 122}};
    std::shared_ptr<GxSprite>* starFields[5] = {&star01, &star02, &star03, &star04, &star05};
    // Each star starts transparent, at scale 0 and turned by 90 degrees; tweenStars() undoes all
    // three.
    for (std::size_t k = 0; k < 5; ++k)
    {
        auto star = std::make_shared<GxSprite>(STAR_PLACES[k][0], STAR_PLACES[k][1]);
        star->set_alpha(0);
        star->scale->set(0, 0);
        star->set_angle(90);
        *starFields[k] = star;
    }
    // Must follow the loop, since stars() hands out raw pointers that are null until the fields
    // are filled.
    updateStars();
    add(hudVava);
    add(hudVavaInactive);
    add(vavaRep);
    add(vavaRepVal);
    add(vavaWealth);
    for (const auto* star : starFields)
        add(*star);
    add(curDay);
}

void VavaHud::updateVavaHud()
{
    const bool onTurn = Reg::curPlayer == "Vava";
    hudVava->visible = onTurn;
    hudVavaInactive->visible = !onTurn;
}

std::shared_ptr<GxText> VavaHud::getCurDayText() const
{
    const DayPlace& place = dayPlace(Reg::curDay);
    auto text = HudText::make(place.x, place.y, *place.name, DAY_SIZE, DAY_COLOR, -7);
    text->set_alpha(0);
    return text;
}

std::string VavaHud::getVavaRepVal() const
{
    return repText(Reg::stats->repVava);
}

std::string VavaHud::getVavaWealthVal() const
{
    return wealthText(Reg::stats->wealthVava);
}

void VavaHud::updateStats()
{
    HudText::setFitted(*vavaRepVal, HudText::writeRep(_repBuffer, Reg::stats->repVava), VAVA_REPVAL_WIDTH);
    HudText::setFitted(*vavaWealth, HudText::writeWealth(_wealthBuffer, Reg::stats->wealthVava), VAVA_WEALTH_WIDTH);
    updateStars();
}

void VavaHud::updateStars()
{
    const std::int32_t quality = Reg::stats->restaurantQuality;
    std::int32_t k = 1;
    for (GxSprite* star : stars())
        HudText::show(*star, starPicture(k++, quality));
}

void VavaHud::updateDay()
{
    curDay->set_text(dayName(Reg::curDay));
}

void VavaHud::tweenInDay()
{
    GxTweenOptions options;
    options.ease = GxEaseFunction(&GxEase::backOut);
    GxTween::tween(curDay, {{"alpha", 1.0}}, 0.25, options);
}

// The offset shifts only the two frames: with 10 the active one rests at -30 instead of -40, while
// the texts keep their places. Needs a shared owner, because the completion callback finds the
// panel through weak_from_this().
void VavaHud::tween(double durationSeconds, double startDelaySeconds, std::int32_t offset)
{
    GxTweenOptions options;
    options.ease = GxEaseFunction(&GxEase::quadOut);
    options.startDelay = startDelaySeconds;
    GxTweenOptions frameOptions = options;
    std::weak_ptr<GxBasic> weak = weak_from_this();
    frameOptions.onComplete = [weak](GxTween& finished) {
        if (const auto self = weak.lock())
            static_cast<VavaHud&>(*self).tweenStars(finished);
    };
    // Only this tween carries the callback, so the stars are started once per call, even when the
    // other frame is the visible one.
    GxTween::tween(hudVava, {{"y", offset + VAVA_HUD_Y}}, durationSeconds, frameOptions);
    GxTween::tween(hudVavaInactive, {{"y", offset + VAVA_HUD_Y_INACTIVE}}, durationSeconds, options);
    GxTween::tween(vavaRep, {{"y", VAVA_REP_Y}}, durationSeconds, options);
    GxTween::tween(vavaRepVal, {{"y", VAVA_REPVAL_Y}}, durationSeconds, options);
    GxTween::tween(vavaWealth, {{"y", VAVA_WEALTH_Y}}, durationSeconds, options);
}

void VavaHud::tweenStars(GxTween& /*tween*/)
{
    // Full alpha shows nothing yet, as the scale is still 0 until the growth begins.
    for (GxSprite* star : stars())
        star->set_alpha(1);
    std::int32_t k = 1;
    for (GxSprite* star : stars())
    {
        GxTweenOptions spin;
        // Delays run from 0.3 s for the first star to 0.7 s for the fifth, so the last one settles
        // after about 1.1 s.
        spin.startDelay = 0.2 + 0.1 * k++;
        spin.ease = GxEaseFunction(&GxEase::backInOut);
        const auto shared = std::static_pointer_cast<GxSprite>(star->shared_from_this());
        GxTween::tween(shared, {{"angle", 0.0}}, 0.4, spin);
        GxTweenOptions grow;
        grow.startDelay = spin.startDelay;
        grow.ease = GxEaseFunction(&GxEase::quadOut);
        std::weak_ptr<GxSprite> weakStar = shared;
        // The scale is a nested point, so a number is tweened and written to both axes. The weak
        // pointer lets a star go away in the middle of its growth.
        GxTween::num(star->scale->x, 1, 0.4, grow, [weakStar](double value) {
            if (const auto target = weakStar.lock(); target && target->scale)
                target->scale->set(value, value);
        });
    }
}

void VavaHud::update(double elapsed)
{
    GxTypedGroup<GxSprite>::update(elapsed);
    updateStats();
}

const std::string& VavaHud::dayName(std::int32_t day)
{
    return *dayPlace(day).name;
}

const std::string& VavaHud::starPicture(std::int32_t star, std::int32_t quality)
{
    static const std::string* PICTURES[] = {&HUD_STAR_00, &HUD_STAR_01, &HUD_STAR_02,
                                            &HUD_STAR_03, &HUD_STAR_04, &HUD_STAR_05};
    // Each star covers five points of quality. For 12, stars 1 and 2 clamp to 5, star 3 gets 12 -
    // 10 = 2, and stars 4 and 5 clamp to 0.
    const std::int32_t fill = std::clamp(quality - QUALITY_PER_STAR * (star - 1), 0, 5);
    return *PICTURES[fill];
}

std::string VavaHud::repText(std::int32_t reputation)
{
    std::string text;
    return HudText::writeRep(text, reputation);
}

std::string VavaHud::wealthText(std::int32_t wealth)
{
    std::string text;
    return HudText::writeWealth(text, wealth);
}

// The order matters: callers count along to get star numbers 1 to 5. The pointers are borrowed
// from the fields.
std::array<GxSprite*, 5> VavaHud::stars() const
{
    return {star01.get(), star02.get(), star03.get(), star04.get(), star05.get()};
}
} // namespace vava
