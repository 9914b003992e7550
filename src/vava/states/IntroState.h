// The introduction: three pictures with typed texts, turned by a click, ENTER or SPACE once a text is
// complete, then a fade to black and the map. It starts the two game music layers, which outlive it.
#pragma once
#include "vava/enumeration/EScreen.h"
#include "vava/states/VavaState.h"

#include <cstdint>
#include <memory>
#include <string>

class GxSprite;
class GxTween;

namespace vava
{
class ClickIcon;
class TypeText;

class IntroState : public VavaState
{
public:
    static constexpr const char* INTRO_IMG_01 = "assets/images/introState/intro1.jpg";
    static constexpr const char* INTRO_IMG_02 = "assets/images/introState/intro2.jpg";
    static constexpr const char* INTRO_IMG_03 = "assets/images/introState/intro3.jpg";
    /// Where page one's text lives, as story data: a JSON object whose "introTxt01" is the text.
    static constexpr const char* INTRO_TEXT_FILE = "assets/story/intro.json";
    static constexpr const char* INTRO_TXT_02 =
        "The Three Little Pigs, dissatisfied with their free sample demolitions, are conspiring against The Big "
        "Bad Vava and his new restaurant, The Marrowick.";
    static constexpr const char* INTRO_TXT_03 =
        "The whole village turned out for the grand opening. Will the Big Bad Vava finally launch a successful "
        "enterprise or will the Three Little Pigs throw up a metaphorical brick wall and stop him?";
    /// Seconds between typing steps.
    static constexpr double TXT_DELAY = 0.03;
    /// Typing restarts from an empty text.
    static constexpr bool TXT_RESTART = true;

    /// Page one's text, read from INTRO_TEXT_FILE once; throws core::Error naming the file when it is
    /// missing or malformed.
    [[nodiscard]] static const std::string& INTRO_TXT_01();

    /// stateMaxSize 0 means unlimited. Create with std::make_shared.
    explicit IntroState(std::int32_t stateMaxSize = 0);

    void destroy() override;
    /// Input turns the page once the page's text is complete.
    void update(double elapsed) override;
    /// Music, pictures, texts and click icon, then the fade-in.
    void create() override;

    /// Types the current page's text.
    void showText(GxTween& tween);
    /// The text is complete: the click icon blinks and input is taken.
    void showButton();
    /// Hides the click icon, blocks input and clears every tween.
    void hideButton();
    /// Final fade completion: the map.
    void startGame(GxTween& tween);

    [[nodiscard]] static const core::ClassInfo& CLASS_INFO();
    [[nodiscard]] const core::ClassInfo* classInfo() const override { return &CLASS_INFO(); }

    std::shared_ptr<GxSprite> transitionSprite;
    std::shared_ptr<ClickIcon> buttonClick;
    std::shared_ptr<GxSprite> introImg1;
    std::shared_ptr<GxSprite> introImg2;
    std::shared_ptr<GxSprite> introImg3;
    /// Input is ignored while true.
    bool transitioning = true;
    EScreen screen = EScreen::ScreenOne;
    std::shared_ptr<TypeText> introTypeTxt01;
    std::shared_ptr<TypeText> introTypeTxt02;
    std::shared_ptr<TypeText> introTypeTxt03;
};
} // namespace vava
