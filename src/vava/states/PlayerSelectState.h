// Player selection, between the title and the introduction: a page for the number of players, then a page on
// which the first player picks the Vava or the Pigs (the second gets the other side). Pictures only, driven
// by the mouse and ESC; ESC goes back a page, or from the first page back to the title.
#pragma once
#include "vava/enumeration/EPlayers.h"
#include "vava/states/VavaState.h"

#include <memory>

class GxSprite;
class GxTween;

namespace vava
{
class PlayerSelectState : public VavaState
{
public:
    static constexpr const char* BG = "assets/images/psState/select_bg.jpg";
    static constexpr const char* CLIP = "assets/images/psState/clip.png";
    static constexpr const char* CLIP_PAGE = "assets/images/psState/s_player0.png";
    static constexpr const char* PAGE_PLAYER = "assets/images/psState/s_page_player.png";
    static constexpr const char* PAGE_VAVA = "assets/images/psState/s_page_vava.png";
    static constexpr const char* PLAYER_1 = "assets/images/psState/s_player1.png";
    static constexpr const char* PLAYER_2 = "assets/images/psState/s_player2.png";
    static constexpr const char* PLAYER_MARKER_1 = "assets/images/psState/s_player1_marker.png";
    static constexpr const char* PLAYER_MARKER_2 = "assets/images/psState/s_player2_marker.png";
    static constexpr const char* PLAYER_PIGS = "assets/images/psState/s_pigs00.png";
    static constexpr const char* PLAYER_PIGS_HOVER = "assets/images/psState/s_pigs01.png";
    static constexpr const char* PLAYER_VAVA = "assets/images/psState/s_vava00.png";
    static constexpr const char* PLAYER_VAVA_HOVER = "assets/images/psState/s_vava01.png";
    static constexpr const char* SND_BACK = "assets/sounds/ogg/ui_back.ogg";
    static constexpr const char* SND_HOVER = "assets/sounds/ogg/ui_hover.ogg";
    static constexpr const char* SND_PAGE_TURN = "assets/sounds/ogg/pageturn.ogg";
    static constexpr const char* SND_PAGE_TURN_SEL = "assets/sounds/ogg/playerselect_pageturn.ogg";
    static constexpr const char* SND_PLAY_PIGS = "assets/sounds/ogg/playerselect_pig.ogg";
    static constexpr const char* SND_PLAY_VAVA = "assets/sounds/ogg/playerselect_vava.ogg";

    /// Create with std::make_shared.
    PlayerSelectState();

    /// Builds both pages and starts the fade-in from black.
    void create() override;
    /// ESC, then hover and clicks on the page shown.
    void update(double elapsed) override;
    void destroy() override;

    /// One player against the computer, then the side page.
    void playOnePlayer();
    /// Two players, then the side page.
    void playTwoPlayers();
    /// The page turn to the side page (no tween).
    void tweenOutPlayerSelect();
    /// Back to the player-count page.
    void backToNumPlayers();
    /// The first player plays the Vava.
    void playAsVava();
    /// The first player plays the Pigs.
    void playAsPigs();
    /// The title music and the picture fade out, then loadIntro.
    void fadeToIntro();
    /// Fade completion: the title music stops and the introduction starts.
    void loadIntro(GxTween& tween);
    /// The picture fades to black, then backToTitle.
    void fadeBackToTitle();
    /// Fade completion: the title screen, fading in.
    void backToTitle(GxTween& tween);

    [[nodiscard]] static const core::ClassInfo& CLASS_INFO();
    [[nodiscard]] const core::ClassInfo* classInfo() const override { return &CLASS_INFO(); }

    std::shared_ptr<GxSprite> bg;
    std::shared_ptr<GxSprite> clipping;
    std::shared_ptr<GxSprite> pagePlayer;
    std::shared_ptr<GxSprite> pageVava;
    std::shared_ptr<GxSprite> paperClip;
    std::shared_ptr<GxSprite> pigs;
    std::shared_ptr<GxSprite> playersOne;
    std::shared_ptr<GxSprite> playersTwo;
    std::shared_ptr<GxSprite> playerMarkerOne;
    std::shared_ptr<GxSprite> playerMarkerTwo;
    std::shared_ptr<GxSprite> transitionSprite;
    std::shared_ptr<GxSprite> vava;

    /// False on the player-count page, true on the side page.
    bool selNumPlayers = false;
    /// Never read or changed by the flow.
    EPlayers curPlayerSel = EPlayers::PlayerOne;
    /// A side was picked; the side page ignores the mouse from then on.
    bool playersChosen = false;

    /// The black veil's alpha at or below which the fade-in counts as showing the page.
    static constexpr double SHOWN_VEIL_ALPHA = 0.5;

private:
    /// A click counts only when its press was seen on the page being shown: none while the screen is still
    /// black from the title, none pressed before the page turned.
    [[nodiscard]] bool takeClick();

    /// The fade-in has let the page show (it stays so through the fades out).
    bool _shown = false;
    /// The left button's current press was seen on the page shown now.
    bool _pressOnPage = false;
};
} // namespace vava
