/*
 * Builds the Pigs' panel above its resting place, slides it down on request and keeps its two
 * values current. update rewrites the values each frame, but the choice between active and
 * inactive frame changes only when updatePigsHud is called, so a change of turn needs that call.
 * The constructor and updateStats both read Reg::stats, which must stay set while the panel
 * updates.
 */
#include "vava/entities/hud/PigsHud.h"

#include "vava/Reg.h"
#include "vava/entities/hud/HudText.h"
#include "vava/util/StatsUtil.h"

#include "gx/text/GxText.h"
#include "gx/tweens/GxEase.h"
#include "gx/tweens/GxTween.h"
#include "gx/tweens/misc/VarTween.h"

namespace vava
{
namespace
{
constexpr double TEXT_ANGLE = 9;
} // namespace

PigsHud::PigsHud()
{
    // Each piece starts TWEEN_OFFSET (350) above its goal: -395 is PIG_HUD_Y - 350, -360 is
    // PIG_HUD_INACTIVE_Y - 350, and the wealth's -234 is PIG_WEALTH_Y - 350. Change a goal and its
    // start together.
    hudPigs = std::make_shared<GxSprite>(1400, -395);
    hudPigs->loadGraphic(HUD_PIGS);
    hudPigsInactive = std::make_shared<GxSprite>(1475, -360);
    hudPigsInactive->loadGraphic(HUD_PIGS_INACTIVE);
    // Needs both frames to exist already, as it sets their visibility.
    updatePigsHud();
    pigsRep = HudText::make(1505, PIG_REP_Y - TWEEN_OFFSET, REP, HudText::TEXT_SIZE, HudText::REP_COLOR, TEXT_ANGLE);
    pigsRepVal = HudText::make(1585, PIG_REPVAL_Y - TWEEN_OFFSET, getPigsRepVal(), HudText::TEXT_SIZE,
                               HudText::REPVAL_COLOR, TEXT_ANGLE);
    // make does not fit the text, and setFitted skips a value already shown, so the first value
    // must be fitted here.
    HudText::fit(*pigsRepVal, PIG_REPVAL_WIDTH);
    pigsWealth = HudText::make(1680, -234, getPigsWealthVal(), HudText::TEXT_SIZE, HudText::WEALTH_COLOR, TEXT_ANGLE);
    HudText::fit(*pigsWealth, PIG_WEALTH_WIDTH);
    add(hudPigs);
    add(hudPigsInactive);
    add(pigsRep);
    add(pigsRepVal);
    add(pigsWealth);
}

void PigsHud::updatePigsHud()
{
    const bool onTurn = Reg::curPlayer == "Pigs";
    hudPigs->visible = onTurn;
    hudPigsInactive->visible = !onTurn;
}

std::string PigsHud::getPigsRepVal() const
{
    std::string text;
    // writeRep returns a reference to the local text; returning by value copies it before the
    // local is destroyed.
    return HudText::writeRep(text, Reg::stats->repPigs);
}

std::string PigsHud::getPigsWealthVal() const
{
    std::string text;
    return HudText::writeWealth(text, Reg::stats->wealthPigs);
}

void PigsHud::updateStats()
{
    HudText::setFitted(*pigsRepVal, HudText::writeRep(_repBuffer, Reg::stats->repPigs), PIG_REPVAL_WIDTH);
    HudText::setFitted(*pigsWealth, HudText::writeWealth(_wealthBuffer, Reg::stats->wealthPigs), PIG_WEALTH_WIDTH);
}

void PigsHud::tween(double durationSeconds, double startDelaySeconds, std::int32_t offset)
{
    GxTweenOptions options;
    options.ease = GxEaseFunction(&GxEase::quadOut);
    options.startDelay = startDelaySeconds;
    // All five tweens share duration, delay and easing and, with offset 0, cover the same 350
    // pixels, so the panel moves as one piece. offset shifts the goals of the two frames only: 10
    // brings hudPigs to -35.
    GxTween::tween(hudPigs, {{"y", offset + PIG_HUD_Y}}, durationSeconds, options);
    GxTween::tween(hudPigsInactive, {{"y", offset + PIG_HUD_INACTIVE_Y}}, durationSeconds, options);
    GxTween::tween(pigsRep, {{"y", PIG_REP_Y}}, durationSeconds, options);
    GxTween::tween(pigsRepVal, {{"y", PIG_REPVAL_Y}}, durationSeconds, options);
    GxTween::tween(pigsWealth, {{"y", PIG_WEALTH_Y}}, durationSeconds, options);
}

void PigsHud::update(double elapsed)
{
    GxTypedGroup<GxSprite>::update(elapsed);
    updateStats();
}
} // namespace vava
