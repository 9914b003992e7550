// The settings overlay: music and sound volume (sliders and arrows, applied live), full screen and window
// size (chosen here, applied on Confirm), saved to the master save on Confirm. Cancel and ESC close it
// without saving. Opened from the title screen and from the pause menu.
#pragma once
#include "vava/enumeration/EResolutionChoice.h"
#include "vava/enumeration/ESettingsType.h"
#include "vava/states/ScreenTweens.h"
#include "vava/states/VavaSubState.h"

#include "core/NumericProperties.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

class GxButton;
class GxSlider;
class GxSound;
class GxSprite;
class GxText;
class GxTween;

namespace vava
{
class SettingsState : public VavaSubState, public core::NumericProperties
{
public:
    static constexpr const char* BTN_CANCEL = "assets/images/settingsState/cancelBtn.png";
    static constexpr const char* BTN_CLOSE = "assets/images/settingsState/confirmBtn.png";
    static constexpr const char* SETTINGS_BG = "assets/images/settingsState/settingsBg.png";
    static constexpr const char* SLIDER_ARROW = "assets/images/settingsState/b_arrow.png";
    static constexpr const char* SLIDER_BG = "assets/images/settingsState/slider.png";
    static constexpr const char* SLIDER_DRAGGER = "assets/images/settingsState/b_slider.png";
    static constexpr const char* SND_UI_BACK = "assets/sounds/ogg/ui_back.ogg";
    static constexpr const char* SND_UI_HOVER = "assets/sounds/ogg/ui_hover.ogg";
    static constexpr const char* SND_UI_SELECT = "assets/sounds/ogg/ui_select.ogg";
    static constexpr const char* MUSIC_TXT = "Music";
    static constexpr const char* SOUND_TXT = "Sound";
    static constexpr const char* FULL_SCREEN_TXT = "Full Screen";
    static constexpr const char* FULL_SCREEN_YES = "Yes";
    static constexpr const char* FULL_SCREEN_NO = "No";
    static constexpr const char* RESOLUTION_TXT = "Resolution";
    static constexpr int BTN_CANCEL_WIDTH = 94;
    static constexpr int BTN_CANCEL_HEIGHT = 92;
    static constexpr int BTN_CLOSE_WIDTH = 276;
    static constexpr int BTN_CLOSE_HEIGHT = 89;
    static constexpr int SLIDER_WIDTH = 361;
    static constexpr int SLIDER_HEIGHT = 16;
    static constexpr double TWEEN_OFFSET = 40;

    /// Opened from the title (the title music follows the volume) or the pause menu (the game music does).
    /// Create with std::make_shared.
    explicit SettingsState(ESettingsType settingsType);

    /// Asks for the screen's pictures ahead (the pointer over a button that opens it): its panel shows from
    /// its second frame.
    static void preparePictures();

    /// Settings loaded, widgets built, opening started.
    void create() override;
    /// Settings from the save (full screen from the stage) into the registry and the orig fields.
    void loadSettings();
    /// The opening: dimming, fades and the 40-pixel slide down.
    void tweenIn();
    /// Opening completion: buttons and arrows react, and fresh sliders can be dragged.
    void activateSettings(GxTween& tween);
    /// Live music volume, ESC, arrows, the Yes/No choice and the resolution arrows.
    void update(double elapsed) override;
    /// Toggles the full-screen choice (applied on Confirm).
    void clickFullScreen();
    /// One step of the window size.
    void changeResolution(EResolutionChoice choice);
    /// Clamps the index to the sizes there are, greys the arrow of an end reached, plays the select sound
    /// when asked and the step stayed in range, and shows the size. Returns the index used.
    std::int32_t checkResolutionIndex(std::int32_t index, std::optional<bool> playSound = std::nullopt);
    /// The full-screen choice and the resolution row for the current full-screen choice.
    void setResolutionSettings();
    /// Applies full screen and window size, saves the four settings, then closes.
    void confirmSettings();
    /// Switches the stage between full screen and a window.
    void toggleFullscreen();
    /// The window to that EResolution size, or full screen when it does not fit the display.
    void resizeGame(std::int32_t resolution);
    /// Starts the closing; a second call while closing does nothing.
    void tweenOut();
    /// Closing completion.
    void closeSettings(GxTween& tween);
    /// Destroys every widget once (the replaced sliders too) and stops their tweens.
    void destroy() override;

    // The sliders read and write musicVolume and soundVolume by name.
    [[nodiscard]] std::optional<double> getNumericProperty(std::string_view name) override;
    bool setNumericProperty(std::string_view name, double value) override;
    [[nodiscard]] bool isPropertyTargetDestroyed() const override { return _destroyed; }

    [[nodiscard]] static const core::ClassInfo& CLASS_INFO();
    [[nodiscard]] const core::ClassInfo* classInfo() const override { return &CLASS_INFO(); }

    std::shared_ptr<GxSprite> transitionSprite;
    std::shared_ptr<GxSprite> settingsBox;
    std::shared_ptr<GxSlider> musicSlider;
    std::shared_ptr<GxSlider> soundSlider;
    std::shared_ptr<GxButton> cancelBtn;
    std::shared_ptr<GxButton> confirmBtn;
    std::shared_ptr<GxText> confirmTxt;
    std::shared_ptr<GxSprite> musicBackArrow;
    std::shared_ptr<GxSprite> musicForwardArrow;
    std::shared_ptr<GxSprite> soundBackArrow;
    std::shared_ptr<GxSprite> soundForwardArrow;
    std::shared_ptr<GxText> musicText;
    std::shared_ptr<GxText> soundText;
    std::shared_ptr<GxText> fullScreenText;
    std::shared_ptr<GxText> fullScreenChoice;
    std::shared_ptr<GxText> resText;
    std::shared_ptr<GxText> resChoice;
    std::shared_ptr<GxSprite> resBackArrow;
    std::shared_ptr<GxSprite> resForwardArrow;
    /// The volumes being edited, percent 0..100.
    std::int32_t musicVolume = 0;
    std::int32_t soundVolume = 0;
    std::int32_t origResolution = 0;
    bool origFullScreen = false;
    bool musBackHover = false;
    bool musFwdHover = false;
    bool sndBackHover = false;
    bool sndFwdHover = false;
    bool fullScreenHover = false;
    bool resBackHover = false;
    bool resForwardHover = false;
    bool tweeningOut = false;
    ESettingsType type = ESettingsType::Title;

private:
    [[nodiscard]] std::shared_ptr<GxSlider> makeSlider(const char* field, double sliderX, double sliderY);
    /// The four button sounds, so their volume can follow the setting.
    std::shared_ptr<GxSound> _cancelHover, _cancelPress, _confirmHover, _confirmPress;
    /// The opening's sliders, replaced by activateSettings and destroyed with the overlay.
    std::shared_ptr<GxSlider> _openingMusicSlider, _openingSoundSlider;
    ScreenTweens _tweens;
    bool _destroyed = false;
};
} // namespace vava
