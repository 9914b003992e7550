// The pause overlay of a running game: dims the screen, lowers the game music and offers Resume, Settings,
// Back to Title and Quit Game. Reg::paused is true from its construction until its destruction.
#pragma once
#include "vava/states/ScreenTweens.h"
#include "vava/states/VavaSubState.h"

#include <cstddef>
#include <functional>
#include <memory>

class GxSound;
class GxSprite;
class GxText;
class GxTween;

namespace vava
{
class PausedState : public VavaSubState
{
public:
    static constexpr const char* BANNER = "assets/images/hud/banner.png";
    static constexpr const char* SND_HOVER = "assets/sounds/ogg/ui_hover.ogg";
    static constexpr const char* SND_UI_HOVER = "assets/sounds/ogg/ui_hover.ogg";
    static constexpr const char* SND_SELECT = "assets/sounds/ogg/ui_select.ogg";
    static constexpr const char* SND_UI_SELECT = "assets/sounds/ogg/ui_select.ogg";
    static constexpr const char* SND_UI_BACK = "assets/sounds/ogg/ui_back.ogg";
    static constexpr double BANNER_X = 0;
    static constexpr double BANNER_Y = 310;
    static constexpr double PAUSED_VOLUME = 0.3;
    static constexpr double TWEEN_OFFSET = 40;

    /// Builds the overlay, lowers the music and starts the entry. Create with std::make_shared.
    PausedState();

    /// Reg::paused back to false, the tweens stopped, then the sub-state's destroy.
    void destroy() override;
    /// Hit boxes, then (once the dimming is done) P, ESC and the options.
    void update(double elapsed) override;

    /// Dimming completion: input is taken.
    void tweenInDone(GxTween& tween);
    /// Each option's hit box: its text's width by 52 pixels, drawn 8 pixels up.
    void updateHitboxes();
    /// Starts the way back into the game.
    void resumeGame();
    /// Resume completion: the music comes back and the overlay closes.
    void closeMe(GxTween& tween);
    /// The settings overlay over this one.
    void openSettings();
    /// Starts the way to the title screen.
    void backToTitle();
    /// Fade completion: both music layers stop, then the title screen.
    void fadeToTitle(GxTween& tween);
    /// Starts the way out of the program.
    void quitGame();
    /// Fade completion: the program ends with code 0.
    void exitGame(GxTween& tween);

    [[nodiscard]] static const core::ClassInfo& CLASS_INFO();
    [[nodiscard]] const core::ClassInfo* classInfo() const override { return &CLASS_INFO(); }

    /// How the program ends; tests replace it so that Quit Game can be observed.
    static inline std::function<void(int)> exitProgram;

    std::shared_ptr<GxSprite> bg;
    std::shared_ptr<GxSprite> banner;
    std::shared_ptr<GxSprite> outro;
    std::shared_ptr<GxText> pausedTxt;
    std::shared_ptr<GxText> resumeTxt;
    std::shared_ptr<GxText> settingsTxt;
    std::shared_ptr<GxText> toTitleTxt;
    std::shared_ptr<GxText> quitTxt;
    /// Stays null; nothing assigns it.
    std::shared_ptr<GxTween> pausedTween;
    bool resumeHover = false;
    bool settingsHover = false;
    bool toTitleHover = false;
    bool quitHover = false;
    /// Input is ignored while true.
    bool tweening = true;

private:
    /// A music layer as the overlay found it.
    struct LayerAtPause
    {
        /// Heard: lowered now and brought back by the resume. A silent layer stays silent.
        bool audible = false;
        double volume = 0;
        /// The fade that was running on it, held so that it cannot write over the lowered volume; it goes on
        /// from where it stood at the resume.
        std::shared_ptr<GxTween> heldFade;
    };
    /// Brings back layer i (0 or 1) as the resume finds it.
    void restoreLayer(std::size_t i, const std::shared_ptr<GxSound>& layer);
    /// Lets a held fade run again, if it is still the layer's fade.
    static void releaseFade(LayerAtPause& held, const std::shared_ptr<GxSound>& layer);

    ScreenTweens _tweens;
    /// Layers 1 and 2 of the game music when the overlay opened.
    LayerAtPause _layers[2];
    /// The settings screen was opened from here; it sets the heard layer to the full music setting.
    bool _settingsOpened = false;
    bool _toTitle = false; // fading out to the title
};
} // namespace vava
