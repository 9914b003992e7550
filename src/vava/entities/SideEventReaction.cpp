/*
 * Turns a side-event result into a picture and a matching sound, then fades the picture in and
 * plays the sound when the fade ends. getGraphic has to come before tweenIn, because it fills
 * reactionSnd, which playSound reads at the end of the tween. Both characters share rowOf, so they
 * classify a reaction alike.
 */
#include "vava/entities/SideEventReaction.h"

#include "vava/Reg.h"

#include "gx/GxG.h"
#include "gx/system/GxSound.h"
#include "gx/system/frontEnds/SoundFrontEnd.h"
#include "gx/tweens/GxEase.h"
#include "gx/tweens/GxTween.h"
#include "gx/tweens/misc/VarTween.h"

namespace vava
{
namespace
{
enum class Row
{
    Bad,
    Good,
    Neutral
};

// An unknown reaction reads as the neutral one, so the picture and the sound never go missing.
Row rowOf(const std::optional<std::string>& reaction)
{
    if (reaction && *reaction == "Bad")
        return Row::Bad;
    if (reaction && *reaction == "Good")
        return Row::Good;
    return Row::Neutral;
}
} // namespace

SideEventReaction::SideEventReaction() : GxSprite(-50, -50)
{
    set_alpha(0);
}

void SideEventReaction::getGraphic(double reactionX, double reactionY, const std::string& character,
                                   const std::optional<std::string>& reaction)
{
    set_x(reactionX);
    set_y(reactionY);
    // The chosen getter also replaces reactionSnd, so picture and sound change together; calling a
    // getter just for its path would swap the sound too.
    const std::string picture = character == "Vava" ? getVavaGraphic(reaction) : getPigsGraphic(reaction);
    loadGraphic(picture);
}

void SideEventReaction::getGraphic(double reactionX, double reactionY, const std::string& character,
                                   const core::Dynamic& reaction)
{
    // A value that is not a string becomes nullopt, which rowOf turns into Neutral.
    getGraphic(reactionX, reactionY, character,
               reaction.isString() ? std::optional<std::string>(reaction.asString()) : std::nullopt);
}

std::string SideEventReaction::getVavaGraphic(const std::optional<std::string>& reaction)
{
    switch (rowOf(reaction))
    {
    case Row::Bad:
        reactionSnd = GxG::sound->load(SND_VAVA_BAD);
        return VAVA_BAD;
    case Row::Good:
        reactionSnd = GxG::sound->load(SND_VAVA_GOOD);
        return VAVA_GOOD;
    case Row::Neutral:
        break;
    }
    // Reached only for Neutral, whose case breaks out of the switch while the other two return.
    reactionSnd = GxG::sound->load(SND_VAVA_NEUTRAL);
    return VAVA_NEUTRAL;
}

std::string SideEventReaction::getPigsGraphic(const std::optional<std::string>& reaction)
{
    switch (rowOf(reaction))
    {
    case Row::Bad:
        reactionSnd = GxG::sound->load(SND_PIGS_BAD);
        return PIGS_BAD;
    case Row::Good:
        reactionSnd = GxG::sound->load(SND_PIGS_GOOD);
        return PIGS_GOOD;
    case Row::Neutral:
        break;
    }
    reactionSnd = GxG::sound->load(SND_PIGS_NEUTRAL);
    return PIGS_NEUTRAL;
}

void SideEventReaction::tweenIn(double durationSeconds)
{
    tweened = true;
    GxTweenOptions options;
    options.ease = GxEaseFunction(&GxEase::backOut);
    // The callback holds a weak pointer, so it does not itself keep the sprite alive, and it does
    // nothing if the sprite is gone when the fade ends.
    std::weak_ptr<GxBasic> weak = weak_from_this();
    options.onComplete = [weak](GxTween& tween) {
        if (const auto self = weak.lock())
            static_cast<SideEventReaction&>(*self).playSound(tween);
    };
    // shared_from_this throws std::bad_weak_ptr unless a shared_ptr already owns the object, hence
    // the make_shared rule.
    GxTween::tween(std::static_pointer_cast<GxObject>(shared_from_this()), {{"alpha", 1.0}}, durationSeconds, options);
}

void SideEventReaction::playSound(GxTween& /*tween*/)
{
    // Still null if tweenIn ran without an earlier getGraphic; the fade then ends silently.
    if (!reactionSnd)
        return;
    // Read when the fade ends, so a volume changed meanwhile counts; 50 gives 0.5.
    reactionSnd->set_volume(Reg::soundVolume / 100.0);
    reactionSnd->play();
}

const core::ClassInfo& SideEventReaction::CLASS_INFO()
{
    static const core::ClassInfo info =
        core::makeClassInfo<SideEventReaction>("vava.entities.SideEventReaction", &GxSprite::CLASS_INFO());
    return info;
}
} // namespace vava
