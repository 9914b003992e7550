// The credits overlay over the title screen: a dim cover fades in and the credits page slides up with a
// sound; a click, ENTER, SPACE or ESC slides it back down and closes the overlay.
#pragma once
#include "vava/states/VavaSubState.h"

#include <memory>
#include <string>

class GxSprite;
class GxTween;

namespace vava
{
class CreditsState : public VavaSubState
{
public:
    static inline const std::string CREDITS_IMG = "assets/images/titleState/credits.png";
    static inline const std::string SND_APPEAR = "assets/sounds/ogg/newspaper_appear.ogg";
    static inline const std::string SND_DISAPPEAR = "assets/sounds/ogg/newspaper_disappear.ogg";

    /// Builds the overlay and starts its opening. Create it with std::make_shared.
    CreditsState();
    ~CreditsState() override;

    /// Asks for the overlay's pictures ahead (the pointer over the title's Credits button).
    static void preparePictures();

    /// Input once the page is up.
    void update(double elapsed) override;
    /// Stops the running slides, drops the references, then the sub-state's destroy.
    void destroy() override;

    /// The opening slide has ended: input is taken.
    void finishedTweening(GxTween& tween);
    /// Starts the closing slide.
    void tweenOut();
    /// The closing fade has ended: the overlay asks to be closed.
    void closeMe(GxTween& tween);

    [[nodiscard]] static const core::ClassInfo& CLASS_INFO();
    [[nodiscard]] const core::ClassInfo* classInfo() const override { return &CLASS_INFO(); }

    std::shared_ptr<GxSprite> bg;
    std::shared_ptr<GxSprite> newspaper;
    /// Seconds of the opening tweens.
    double tweenDur = 0.4;
    bool tweeningIn = true;
    bool tweeningOut = false;

private:
    /// The slides not finished yet; a closed or dropped overlay stops them so none reaches it afterwards.
    void track(std::shared_ptr<GxTween> tween);
    /// The page's picture, decoded ahead, goes onto its sprite.
    void takePage();
    std::shared_ptr<GxTween> _tweens[4];
    bool _destroyed = false;
    bool _pageTaken = false;
    double _openSeconds = 0;
};
} // namespace vava
