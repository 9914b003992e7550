// The title screen, the game's first state: opens the master save (writing its first-run values), applies
// the saved settings and window size, resets the per-game registry fields, keeps the title music playing and
// offers Play, Options, Credits and Exit.
#pragma once
#include "vava/states/VavaState.h"

#include <functional>
#include <memory>

class GxButton;
class GxSprite;
class GxTween;

namespace vava
{
class TitleState : public VavaState
{
public:
    static constexpr const char* TITLE_BG = "assets/images/titleState/title_bg.png";
    static constexpr const char* TITLE_LOGO = "assets/images/titleState/title_logo.png";
    static constexpr const char* TITLE_BOARD = "assets/images/titleState/title_board.png";
    static constexpr const char* TITLE_CREDITS = "assets/images/titleState/credits_btn.png";
    static constexpr const char* TITLE_EXIT = "assets/images/titleState/title_exit_btn.png";
    static constexpr const char* TITLE_OPTIONS = "assets/images/titleState/title_options_btn.png";
    static constexpr const char* TITLE_PIGS_A = "assets/images/titleState/pigsA.png";
    static constexpr const char* TITLE_PIGS_B = "assets/images/titleState/pigsB.png";
    static constexpr const char* TITLE_PLAY = "assets/images/titleState/title_play_btn.png";
    static constexpr const char* TITLE_TOP = "assets/images/titleState/title_top.png";
    static constexpr const char* SND_UI_HOVER = "assets/sounds/ogg/ui_hover.ogg";
    static constexpr const char* SND_UI_PLAY_GAME = "assets/sounds/ogg/ui_start.ogg";
    static constexpr const char* SND_UI_SEL_SETTINGS = "assets/sounds/ogg/ui_select_options.ogg";
    static constexpr int BTN_CREDITS_WIDTH = 76;
    static constexpr int BTN_CREDITS_HEIGHT = 77;
    static constexpr int BTN_EXIT_WIDTH = 483;
    static constexpr int BTN_EXIT_HEIGHT = 100;
    static constexpr int BTN_OPTIONS_WIDTH = 561;
    static constexpr int BTN_OPTIONS_HEIGHT = 97;
    static constexpr int BTN_PLAY_WIDTH = 483;
    static constexpr int BTN_PLAY_HEIGHT = 134;

    /// Where the board and the pig figures wait before they slide in.
    static constexpr double OFF_SCREEN_Y = 1081;
    static constexpr double BOARD_START_X = 427.5;
    static constexpr double PIGS_A_START_X = -717;
    static constexpr double PIGS_B_START_X = 2352;

    /// fadeIn: fade in from black when the screen opens. Create with std::make_shared.
    explicit TitleState(bool fadeIn = false);

    void destroy() override;
    /// The members and the window check, then the Play and Options button sounds follow the sound volume.
    void update(double elapsed) override;
    /// Save, settings, window, sprites, buttons, tweens, title music, cursor and the registry's reset. The
    /// board and the pig figures, off screen until they slide in, get their pictures after the first frame.
    void create() override;
    /// Loads the off-screen pictures before the second frame, or before the first if one of them has moved.
    void draw() override;
    /// The pictures of the board and the pig figures, which then show.
    void loadOffScreenPictures();

    /// For a screen about to go back to the title, once a frame while it fades out: decodes the next of the
    /// title's pictures and asks for its texture ahead, keeping it through the switch, so that the title's
    /// first frames find their pictures decoded and uploaded. The title lets them go once it has them.
    static void prepareReturn();
    /// Asks for the title's pictures ahead, for a way back to the title that may come (the ending shown, the
    /// pointer over the pause's way back).
    static void preparePictures();

    /// Binds a new master save, flushes it and checks it.
    void initSaveFiles();
    /// Writes the first-run values when the slot is new, then loads the settings and applies the window.
    void checkMasterSaveFile();
    /// Settings from the master save into the registry, then the window size.
    void loadInitialSettings();
    /// Rocks the logo back and forth without end.
    void tweenLogo();
    /// Slide-in completion: both pig figures bob 3 pixels without end.
    void tweenPigs(GxTween& tween);
    /// Play: Play and Options stop reacting and the screen fades to black, then playGame.
    void transitionOut();
    /// Fade completion: every tween cleared, then player selection.
    void playGame(GxTween& tween);
    /// Options: settings re-read from the save, then the settings overlay.
    void showSettings();
    /// Credits: the credits overlay.
    void showCredits();
    /// Exit: ends the program with code 0.
    void exitGame();

    [[nodiscard]] static const core::ClassInfo& CLASS_INFO();
    [[nodiscard]] const core::ClassInfo* classInfo() const override { return &CLASS_INFO(); }

    /// How the program ends; tests replace it so that Exit can be observed.
    static inline std::function<void(int)> exitProgram;

    std::shared_ptr<GxSprite> bg;
    std::shared_ptr<GxSprite> logo;
    std::shared_ptr<GxSprite> top;
    std::shared_ptr<GxSprite> board;
    std::shared_ptr<GxSprite> pigsA;
    std::shared_ptr<GxSprite> pigsB;
    std::shared_ptr<GxButton> btnPlay;
    std::shared_ptr<GxButton> btnOptions;
    std::shared_ptr<GxButton> btnExit;
    std::shared_ptr<GxButton> btnCredits;
    std::shared_ptr<GxSprite> transitionSprite;
    bool transitionIn = false;
    /// Whether the board and the pig figures have their pictures yet.
    bool offScreenLoaded = true;

private:
    bool firstFrameDrawn = false;
};
} // namespace vava
