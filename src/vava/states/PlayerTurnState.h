// The turn banner over the map: names the side that plays next, slides in from that side's edge with its
// jingle, waits for ENTER, SPACE or a click, slides out and closes. The map's regions are off meanwhile.
#pragma once
#include "vava/states/ScreenTweens.h"
#include "vava/states/VavaSubState.h"

#include <memory>
#include <string>

class GxSprite;
class GxText;
class GxTimer;
class GxTween;

namespace vava
{
class PlayerTurnState : public VavaSubState
{
public:
    static constexpr const char* BANNER = "assets/images/hud/banner.png";
    static constexpr const char* VAVA = "assets/images/hud/vava.png";
    static constexpr const char* PIGS = "assets/images/hud/pigs.png";
    static constexpr const char* SND_VAVA = "assets/sounds/ogg/playerturn_vava.ogg";
    static constexpr const char* SND_PIGS = "assets/sounds/ogg/playerturn_pig.ogg";
    static constexpr const char* SND_BACK = "assets/sounds/ogg/ui_back.ogg";
    static constexpr double BANNER_X = 0;
    static constexpr double BANNER_Y = 310;
    static constexpr double VAVA_X = 1100;
    static constexpr double VAVA_Y = 240;
    static constexpr double PIGS_X = 160;
    static constexpr double PIGS_Y = 180;
    static constexpr double NOW_PLAY_VAVA_X = 350;
    static constexpr double NOW_PLAY_PIGS_X = 850;
    static constexpr double NOW_PLAY_Y = 490;
    static constexpr double NOW_WIDTH = 800;
    static constexpr double MSG_OFFSET = 470;
    static constexpr double MSG_Y = 570;
    static constexpr double MSG_WIDTH = 500;
    static constexpr const char* NOW_PLAY_VAVA_TXT = "THE VAVA NOW PLAYS...";
    static constexpr const char* NOW_PLAY_PIGS_TXT = "THE PIGS NOW PLAY...";
    static constexpr const char* MSG_TXT = "(hey that's you)";
    static constexpr const char* MSG_TXT_VAVA = "(hey that's you, Wolfie)";
    static constexpr const char* MSG_TXT_PIGS = "(hey that's you, Piggies)";

    /// The banner for that side ("Vava", anything else the Pigs), built and started at once, over the map
    /// (the current state), whose regions it switches off. Create with std::make_shared.
    explicit PlayerTurnState(std::string side);

    /// Drops the four elements (and stops their tweens), then the sub-state's destroy.
    void destroy() override;
    /// ENTER, SPACE or a left-button release dismisses the banner once it has slid in.
    void update(double elapsed) override;

    /// Slide-in completion: input is taken.
    void doneTweening(GxTween& tween);
    /// Starts the dismissal; the timer is not used.
    void tweenOut(GxTimer* timer = nullptr);
    /// Slide-out completion: the map's regions come back on and the banner closes.
    void closeMe(GxTween& tween);

    [[nodiscard]] static const core::ClassInfo& CLASS_INFO();
    [[nodiscard]] const core::ClassInfo* classInfo() const override { return &CLASS_INFO(); }

    std::string character;
    std::shared_ptr<GxSprite> banner;
    std::shared_ptr<GxSprite> pigVava;
    std::shared_ptr<GxText> nowPlay;
    std::shared_ptr<GxText> msg;
    /// Input is ignored while a slide runs.
    bool tweening = true;

private:
    [[nodiscard]] bool isVava() const { return character == "Vava"; }
    ScreenTweens _tweens;
};
} // namespace vava
