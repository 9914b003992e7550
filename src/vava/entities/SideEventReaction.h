// The reaction picture of the character on turn after a side-event choice (bad, good or neutral): it fades
// in over the story picture and then plays its sound.
#pragma once
#include "gx/GxSprite.h"

#include "core/Dynamic.h"

#include <memory>
#include <optional>
#include <string>

class GxSound;
class GxTween;

namespace vava
{
class SideEventReaction : public GxSprite
{
public:
    static inline const std::string VAVA_BAD = "assets/images/storyArt/vava/woutBad.png";
    static inline const std::string VAVA_GOOD = "assets/images/storyArt/vava/woutGood.png";
    static inline const std::string VAVA_NEUTRAL = "assets/images/storyArt/vava/woutNeutral.png";
    static inline const std::string PIGS_BAD = "assets/images/storyArt/pigs/poutBad.png";
    static inline const std::string PIGS_GOOD = "assets/images/storyArt/pigs/poutGood.png";
    static inline const std::string PIGS_NEUTRAL = "assets/images/storyArt/pigs/poutNeutral.png";
    static inline const std::string SND_VAVA_BAD = "assets/sounds/ogg/event_vava_bad.ogg";
    static inline const std::string SND_VAVA_GOOD = "assets/sounds/ogg/event_vava_good.ogg";
    static inline const std::string SND_VAVA_NEUTRAL = "assets/sounds/ogg/event_vava_neutral.ogg";
    static inline const std::string SND_PIGS_BAD = "assets/sounds/ogg/event_pig_bad.ogg";
    static inline const std::string SND_PIGS_GOOD = "assets/sounds/ogg/event_pig_good.ogg";
    static inline const std::string SND_PIGS_NEUTRAL = "assets/sounds/ogg/event_pig_neutral.ogg";

    /// Hidden (alpha 0) at (-50, -50) without a picture. Create it with std::make_shared.
    SideEventReaction();

    /// Places the picture and chooses picture and sound by character ("Vava", else the Pigs) and reaction
    /// ("Bad", "Good", "Neutral"; none or any other text reads as "Neutral"), without showing it.
    void getGraphic(double reactionX, double reactionY, const std::string& character,
                    const std::optional<std::string>& reaction);
    /// The same with the result record's "reaction" field as it stands (null, a text, anything else).
    void getGraphic(double reactionX, double reactionY, const std::string& character, const core::Dynamic& reaction);
    /// The Vava's picture path for the reaction; loads its sound into reactionSnd.
    std::string getVavaGraphic(const std::optional<std::string>& reaction);
    /// The Pigs' picture path for the reaction; loads its sound into reactionSnd.
    std::string getPigsGraphic(const std::optional<std::string>& reaction);
    /// tweened = true; fades in over the duration (back out), then plays the sound.
    void tweenIn(double durationSeconds);
    /// Plays reactionSnd from its start at Reg::soundVolume / 100; nothing without a sound.
    void playSound(GxTween& tween);

    [[nodiscard]] static const core::ClassInfo& CLASS_INFO();
    [[nodiscard]] const core::ClassInfo* classInfo() const override { return &CLASS_INFO(); }

    /// The chosen reaction's sound; belongs to the sound front end's list. Null until getGraphic.
    std::shared_ptr<GxSound> reactionSnd;
    /// Set by tweenIn.
    bool tweened = false;
};
} // namespace vava
