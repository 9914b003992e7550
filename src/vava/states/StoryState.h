// The story screen: one turn at a region over the map. The region's picture and the side's two main choices,
// the chosen result typed sentence by sentence, then the side event with its choices and result, and the
// way back to the map. On the computer's turn the computer makes both choices with its pointer.
#pragma once
#include "vava/states/VavaSubState.h"

#include "vava/enumeration/EChoice.h"
#include "vava/enumeration/EState.h"

#include "gx/tweens/GxTween.h"

#include "core/Dynamic.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class GxButton;
class GxPoint;
class GxSound;
class GxSprite;
class GxText;
class GxTimer;

namespace vava
{
class ClickIcon;
class GameState;
class Region;
class RegionChoice;
class SideEventReaction;
class TypeText;

class StoryState : public VavaSubState
{
public:
    static inline const std::string CHOICE_BOX = "assets/images/storyState/mapchoice_00.png";
    static inline const std::string CHOICE_BOX_HOVER = "assets/images/storyState/mapchoice_01.png";
    static inline const std::string SE_CHOICE_BOX = "assets/images/storyState/choice00.png";
    static inline const std::string SE_CHOICE_BOX_HOVER = "assets/images/storyState/choice01.png";
    static inline const std::string STORY_FRAME = "assets/images/storyState/storyframe.png";
    static inline const std::string STORY_FRAME_BG = "assets/images/storyState/storybg.png";
    static inline const std::string STORY_TEXT_BOX = "assets/images/storyState/textbox.png";
    static inline const std::string BTN_BACK = "assets/images/storyState/backArrow.png";
    static inline const std::string PIGS_HOOF = "assets/images/gameState/pigsHoof.png";
    static inline const std::string VAVA_PAW = "assets/images/gameState/vavaPaw.png";
    static inline const std::string SND_BACK = "assets/sounds/ogg/ui_back.ogg";
    static inline const std::string SND_HOVER = "assets/sounds/ogg/ui_hover.ogg";
    static inline const std::string SND_PIGS = "assets/sounds/ogg/region_select_pig.ogg";
    static inline const std::string SND_VAVA = "assets/sounds/ogg/region_select_vava.ogg";
    static inline const std::string SND_SELECT = "assets/sounds/ogg/ui_select.ogg";
    static constexpr std::int32_t CHOICE_TWEEN_OFFSET = 50;
    /// Text of the main choice under the pointer.
    static constexpr std::uint32_t CHOICE_HOVER_COLOR = 0xFFE96D61;
    /// Not read: the computer makes one move per choice.
    static constexpr double CPU_SIDE_CHOICE_DUR = 0.5;
    static constexpr double CPU_SIDE_CHOICE_PAUSE = 1.0;
    static constexpr std::int32_t CPU_SIDE_CHOICE_MOVES = 4;
    static constexpr std::int32_t PIGS_HOOF_A_X = 575;
    static constexpr std::int32_t PIGS_HOOF_B_X = 625;
    static constexpr std::int32_t PIGS_HOOF_START_Y = -1000;
    static constexpr std::int32_t SE_BOX_X = 440;
    static constexpr std::int32_t SE_BOX_Y_01 = 190;
    static constexpr std::int32_t SE_BOX_Y_02 = 423;
    static constexpr std::int32_t SE_BOX_Y_03 = 485;
    static constexpr std::int32_t SE_TXT_Y_01 = 228;
    static constexpr std::int32_t SE_TXT_Y_02 = 461;
    static constexpr std::int32_t SE_TXT_Y_03 = 523;
    static constexpr std::int32_t SE_01_OFFSET = 60;
    static constexpr std::int32_t SE_02_OFFSET = 115;
    static constexpr std::int32_t SE_TXT_X_OFFSET = 40;
    static constexpr std::int32_t VAVA_PAW_A_X = 1050;
    static constexpr std::int32_t VAVA_PAW_B_X = 1150;
    static constexpr std::int32_t VAVA_PAW_START_Y = 1100;
    static constexpr std::int32_t BTN_BACK_Y = 948;
    static constexpr std::int32_t BTN_BACK_WIDTH = 97;
    static constexpr std::int32_t BTN_BACK_HEIGHT = 116;
    /// Seconds per typing step.
    static constexpr double TXT_DELAY = 0.03;
    /// The force-restart argument of every typing start.
    static constexpr bool TXT_RESTART = true;

    /// Sets Reg::inStoryState. Made by GameState::showStoryState, which opens it; create it with
    /// std::make_shared. The region is shared with the map.
    StoryState(std::string regionEnum, std::shared_ptr<Region> region, bool cpuTurn = false);

    /// Drops the screen's widget references, then the base destroy (every member destroyed).
    void destroy() override;
    /// Per-frame input by phase, after the members.
    void update(double elapsed) override;
    /// Builds the whole screen over the map (the current state, which must be a GameState).
    void create() override;
    /// Asks for the pictures the screen of that region builds itself with, ahead (the pointer over the region or
    /// its pin): create() then finds them decoded.
    static void preparePictures(const std::string& regionKey);

    /// The region picture has arrived: clicks beside the choices count from now on.
    void transitionDone(GxTween& tween);
    /// Plays a main choice: stats, fortune, master save, then the result slides in and is typed.
    void loadChoice(EChoice choice);
    /// Takes away the region picture, the choices and the back button; with leaving also closes the screen.
    void tweenOutOptions(bool leaving = false);
    /// Starts typing txtStory sentence by sentence.
    void showStory(GxTween& tween);
    /// The text split after ?, !, . or " followed by white space or the end; "###" is removed afterwards.
    /// Positions count bytes.
    [[nodiscard]] static std::vector<std::string> breakIntoSentences(const std::string& text);
    /// Shows the blinking click icon.
    void showButton();
    /// Hides the click icon and stops the running tweens, except the music layers' fades.
    void hideButton();
    /// Final callback of the main result.
    void storyTextDone();
    /// Leaves without using the turn: the pick is undone and the side event goes back. Acts once, and only
    /// while the main choices wait on a human turn.
    void backToMap();
    /// Reg::inStoryState = false, then close().
    void closeMe(GxTween& tween);

    /// Types the side event's text; without a side event ends the turn instead.
    void showSideEvent();
    /// Brings in the side-event choices.
    void sideEventTextDone();
    /// Opens the side-event choice.
    void seTweenComplete(GxTween& tween);
    /// Plays a side-event result record: unlocker, text by the stats, reaction, tokens, typing.
    void showSideEventResult(const core::Dynamic& result);
    /// Final callback of the side-event result: the screen waits to be left; on the day's last turn the page
    /// that follows is asked for ahead.
    void sideEventResultDone();
    /// Ends the turn: music back to the map's layer, everything slides away, the map switches players.
    void backToGameState();

    /// The computer's main choice, its pointer move and the timer that plays it.
    void makeMainCpuChoice(GxTimer& timer);
    void loadMainCpuChoice(GxTimer& timer);
    /// Sends the pointer back and lights the chosen box, once per choice.
    void removePaws(GxTween& tween);
    void allowCpuSideChoice(GxTimer& timer);
    void makeSideCpuChoice();
    void loadSideCpuChoice(GxTimer& timer);

    /// Whether this turn may be recorded in the master save: not the computer's turn of a one-player game.
    [[nodiscard]] static bool isHumanTurn();

    [[nodiscard]] static const core::ClassInfo& CLASS_INFO();
    [[nodiscard]] const core::ClassInfo* classInfo() const override { return &CLASS_INFO(); }

    std::shared_ptr<GxSprite> transitionSprite;
    std::string txtStory;
    /// The sentences not typed yet; the next one is the last element.
    std::vector<std::string> storySentences;
    std::shared_ptr<TypeText> storyTypeTxt;
    std::shared_ptr<RegionChoice> regionChoice;
    std::shared_ptr<GxSprite> choiceOneBox;
    std::shared_ptr<GxSprite> choiceTwoBox;
    std::shared_ptr<GxText> choiceOneTxt;
    std::shared_ptr<GxText> choiceTwoTxt;
    /// Null without a side event; seBoxThree and seTxtThree null without a third choice.
    std::shared_ptr<GxSprite> seBoxOne;
    std::shared_ptr<GxSprite> seBoxTwo;
    std::shared_ptr<GxSprite> seBoxThree;
    std::shared_ptr<GxText> seTxtOne;
    std::shared_ptr<GxText> seTxtTwo;
    std::shared_ptr<GxText> seTxtThree;
    core::Dynamic sideEventResult;
    std::shared_ptr<GxButton> backBtn;
    std::shared_ptr<ClickIcon> buttonClick;
    std::shared_ptr<GxSprite> storyArt;
    std::shared_ptr<GxSprite> storyTxtBox;
    std::shared_ptr<GxSprite> storyFrame;
    std::shared_ptr<GxSprite> storyFrameBg;
    std::shared_ptr<SideEventReaction> seReaction;
    /// Shared with the map.
    std::shared_ptr<Region> region;
    std::string regionEnum;
    /// The side event drawn for this turn; null when none was left.
    core::Dynamic sideEvent;
    EState state = EState::Choices;
    bool transitioning = true;
    bool cpuTurn = false;
    bool goingBackToGame = false;
    bool canMakeCpuSideChoice = false;
    std::optional<EChoice> cpuMainChoice;
    std::optional<EChoice> cpuSideChoice;
    std::shared_ptr<GxSprite> pigsHoof;
    std::shared_ptr<GxSprite> vavaPaw;
    /// Both belong to the sound front end's list.
    std::shared_ptr<GxSound> selectRegionSnd;
    std::shared_ptr<GxSound> selectChoiceSnd;
    bool removedPaws = false;
    bool goingBackToMap = false;

private:
    /// Whether this turn is the day's last, so leaving the screen opens the day's page.
    [[nodiscard]] static bool endsTheDay();
    /// The side's story record for the current player.
    [[nodiscard]] const core::Dynamic& sideStory() const;
    /// The map under this screen; throws core::Error("Invalid Cast") when the current state is not one.
    [[nodiscard]] static GameState& gameState();
    /// Input of the Choices and SideEventChoices phases.
    void updateMainChoices();
    void updateSideChoices();
    /// Whether the pointer is over the box.
    [[nodiscard]] bool isPointerOver(const std::shared_ptr<GxSprite>& box);
    /// Whether the pointer is over what a side choice box draws, not merely over its picture.
    [[nodiscard]] bool isPointerOverSideBox(const std::shared_ptr<GxSprite>& box);
    /// Starts typing a text by sentences; fewer than two sentences lead to finalCallback directly.
    void typeSentences(const std::string& text, void (StoryState::*finalCallback)());
    /// Takes the next sentence off storySentences (empty when none is left) and types it.
    void typeNextSentence();
    /// The advance rule shared by the three typed phases.
    void advanceSentence();
    /// The computer's pointer for the current side.
    [[nodiscard]] const std::shared_ptr<GxSprite>& cpuPointer() const;
    /// Moves the computer's pointer to the box of that index (0 to 2): x at once, y by a tween that ends in
    /// removePaws.
    void movePointer(const std::shared_ptr<GxSprite>& box, std::int32_t boxIndex);
    /// Plays a one-off effect at the sound volume.
    static void playSound(const std::string& path);
    /// Callbacks hold the screen weakly and do nothing once it is destroyed.
    [[nodiscard]] std::weak_ptr<StoryState> weakSelf();
    [[nodiscard]] GxTweenCallback bindTween(void (StoryState::*method)(GxTween&));
    [[nodiscard]] std::function<void()> bindCall(void (StoryState::*method)());
    /// A new one-loop timer of the computer's turn.
    void startCpuTimer(double seconds, void (StoryState::*method)(GxTimer&));

    /// The click icon's blinking.
    std::shared_ptr<GxTween> _blinkTween;
    /// The computer's pending timer; cancelled by destroy.
    std::shared_ptr<GxTimer> _cpuTimer;
    /// The pointer position for the hit tests; from the point pool, returned by destroy.
    GxPoint* _mousePoint = nullptr;
    /// Per row of the side choice box's resting picture, the columns [first, end) it draws solid: the box is
    /// drawn well inside its picture, whose clear margins must not take the pointer. Empty without the picture.
    /// Measured, not the bitmap kept: the picture cache may dispose that bitmap while the screen is up.
    std::vector<std::pair<std::int32_t, std::int32_t>> _seBoxSolidRows;
    bool _screenDestroyed = false;
};
} // namespace vava
