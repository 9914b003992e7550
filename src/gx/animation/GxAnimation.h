// A named list of frame positions played at a frame rate, once or looped, forwards or backwards. Its frame
// list may be shared with other animations (copies of a controller), so appending shows in all of them.
#pragma once
#include "gx/animation/GxBaseAnimation.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class GxAnimation : public GxBaseAnimation
{
public:
    using FrameList = std::shared_ptr<std::vector<std::int32_t>>;

    /// A finished, paused animation at curFrame 0; frameRate 0 or less never advances. The list is shared.
    GxAnimation(GxAnimationController* animationParent, std::string animationName, FrameList animationFrames,
                std::int32_t animationFrameRate = 0, bool animationLooped = true, bool animationFlipX = false,
                bool animationFlipY = false);

    /// Starts, or only unpauses a running animation asked for the same direction without force. frame counts
    /// in the order of play; a negative one picks a random start.
    void play(bool force = false, bool playReversed = false, std::int32_t frame = 0);
    /// A forced play in the current direction from its start.
    void restart();
    /// Finished and paused; the frame stays.
    void stop();
    /// stop, then the first frame of playback.
    void reset();
    /// stop, then the last frame of playback.
    void finish();
    void pause();
    void resume();
    /// Turns the direction; a finished animation starts again from the other end.
    void reverse();
    /// Steps one frame for every whole delay the accumulated time exceeds.
    void update(double elapsed) override;
    /// A new finished animation for newParent sharing this one's frame list.
    [[nodiscard]] std::shared_ptr<GxBaseAnimation> clone(GxAnimationController* newParent) const override;
    /// Drops the frame list and the name, then the base's destroy.
    void destroy() override;

    std::int32_t set_frameRate(std::int32_t rate);
    /// Selects a position: within the list it is shown; before the start of playback a random one; past the
    /// end it wraps when looped, else the animation finishes on its last frame.
    void set_curFrame(std::int32_t position);
    [[nodiscard]] std::int32_t get_numFrames() const;

    /// Frames per second; write through set_frameRate.
    std::int32_t frameRate = 0;
    /// Position within frames of the frame shown; write through set_curFrame.
    std::int32_t curFrame = 0;
    /// Seconds per frame: 1 / frameRate, or 0 for a rate of 0 or less.
    double delay = 0;
    bool finished = true;
    bool paused = true;
    bool looped = true;
    bool reversed = false;
    bool flipX = false;
    bool flipY = false;
    /// Frame positions in forward order; shared, never null until destroy.
    FrameList frames;
    double _frameTimer = 0;

private:
    void notifyFinish() const;
};
