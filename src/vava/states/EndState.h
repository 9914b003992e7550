// The ending screen: the ending the stats earned, its one or two stat pictures carried in by the vava's paw
// and the pigs' hoof with their character sounds, the ending music, and the ending text typed sentence by
// sentence; after the last sentence ENTER or a click fades to black and returns to the title.
#pragma once
#include "vava/states/VavaState.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class GxSprite;
class GxTween;

namespace vava
{
class ClickIcon;
class EndingsUtil;
class TypeText;

class EndState : public VavaState
{
public:
    static inline const std::string BG = "assets/images/endState/end_bg.png";
    static inline const std::string PIGS_HOOF = "assets/images/gameState/pigsHoof.png";
    static inline const std::string VAVA_PAW = "assets/images/gameState/vavaPaw.png";
    /// Seconds per typing step.
    static constexpr double TXT_DELAY = 0.03;
    /// The restart flag of every typing start.
    static constexpr bool TXT_RESTART = true;
    /// Declared for the data model; the layout uses the positions in create.
    static constexpr std::int32_t PIGS_HOOF_A_X = 575;
    static constexpr std::int32_t PIGS_HOOF_B_X = 625;
    static constexpr std::int32_t PIGS_HOOF_START_Y = -1000;
    static constexpr std::int32_t VAVA_PAW_A_X = 1050;
    static constexpr std::int32_t VAVA_PAW_B_X = 1150;
    static constexpr std::int32_t VAVA_PAW_START_Y = 1100;

    /// Create it with std::make_shared.
    explicit EndState(std::int32_t stateMaxSize = 0);
    ~EndState() override;

    /// Chooses the ending, starts its music and the opening animation.
    void create() override;
    /// Input: next sentence, or back to the title once the text is done.
    void update(double elapsed) override;
    /// Drops the references and the icon's pulse, then destroys the members. The ending music keeps playing:
    /// the return to the title stops and releases it.
    void destroy() override;

    void tweenInPics();
    void tweenOutVavaPaw(GxTween& tween);
    void tweenOutPigsHoof(GxTween& tween);
    void showEnding(GxTween& tween);
    /// The opening has ended: types the first sentence.
    void showEnding();
    /// The cut points follow closing characters (? ! . ") before whitespace or the end; "###" is removed.
    [[nodiscard]] static std::vector<std::string> breakIntoSentences(const std::string& text);
    void showButton();
    void hideButton();
    void endingDone();
    void backToTitle();

    /// Makes the ending chooser; null uses the endings file. Tests hand in their own records.
    static inline std::function<std::shared_ptr<EndingsUtil>()> makeEndingsUtil;

    [[nodiscard]] static const core::ClassInfo& CLASS_INFO();
    [[nodiscard]] const core::ClassInfo* classInfo() const override { return &CLASS_INFO(); }

    std::shared_ptr<GxSprite> transitionSprite;
    std::shared_ptr<GxSprite> bg;
    std::shared_ptr<GxSprite> endImgStatOne;
    /// Null with a one-picture ending.
    std::shared_ptr<GxSprite> endImgStatTwo;
    std::shared_ptr<ClickIcon> buttonClick;
    bool fadingIn = true;
    /// Set when the player advances; nothing reads it.
    bool transitioning = true;
    bool canGoBackToTitle = false;
    std::shared_ptr<EndingsUtil> endingsUtil;
    std::shared_ptr<TypeText> endingTypeTxt;
    /// The sentences not typed yet.
    std::vector<std::string> endingSentences;
    std::shared_ptr<GxSprite> pigsHoof;
    std::shared_ptr<GxSprite> vavaPaw;

private:
    template <typename Arg> auto guarded(void (EndState::*method)(Arg&));
    [[nodiscard]] std::function<void()> guardedCall(void (EndState::*method)());
    /// Types the next sentence that shows anything; with none left the text is done at once.
    void typeNextSentence();
    std::shared_ptr<GxTween> _pulse;
    bool _leaving = false;
    bool _destroyed = false;
};
} // namespace vava
