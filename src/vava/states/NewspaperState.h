// The overlay that ends each day: the map dimmed by a tinted backdrop, the day's newspaper page, and on
// dismissal either back to the map for the next day or, after the last day, a fade to the ending screen.
#pragma once
#include "vava/states/ScreenTweens.h"
#include "vava/states/VavaSubState.h"

#include <memory>

class GxSprite;
class GxTween;

namespace vava
{
class Newspaper;

class NewspaperState : public VavaSubState
{
public:
    /// Builds the page for the current day and starts the backdrop and the slide-in. Create with
    /// std::make_shared, over the map.
    NewspaperState();

    /// Drops the page and the backdrop (and stops their tweens), then the sub-state's destroy.
    void destroy() override;
    /// A click, ENTER or SPACE dismisses the page, unless it is closing or the day-4 music change runs.
    void update(double elapsed) override;

    /// Starts the dismissal: to the map, or after the last day to the ending screen.
    void tweenOut();
    /// Backdrop fade completion: the map's HUDs refresh for the new day and the overlay closes.
    void closeMe(GxTween& tween);

    [[nodiscard]] static const core::ClassInfo& CLASS_INFO();
    [[nodiscard]] const core::ClassInfo* classInfo() const override { return &CLASS_INFO(); }

    std::shared_ptr<GxSprite> bg;
    std::shared_ptr<Newspaper> newspaper;
    /// Seconds: the backdrop's fades, the page's slide-in delay and its slide-out.
    double tweenDur = 0.4;
    bool tweeningOut = false;

private:
    ScreenTweens _tweens;
};
} // namespace vava
