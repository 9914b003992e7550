/*
 * Steps a list of frame positions through time. update turns elapsed seconds into single steps and
 * passes each new position to set_curFrame, which wraps it, ends playback or picks a random start,
 * then hands the list entry to set_curIndex. play, reset and finish go through set_curFrame too,
 * so range handling stays in one place. The finished and paused flags hold update still, and an
 * end is reported through the parent's finishCallback.
 */
#include "gx/animation/GxAnimation.h"

#include "gx/GxG.h"
#include "gx/animation/GxAnimationController.h"
#include "gx/math/GxRandom.h"

namespace
{
std::int32_t randomPosition(std::int32_t last)
{
    return GxG::random ? GxG::random->int_(0, last) : 0;
}
} // namespace

GxAnimation::GxAnimation(GxAnimationController* animationParent, std::string animationName, FrameList animationFrames,
                         std::int32_t animationFrameRate, bool animationLooped, bool animationFlipX,
                         bool animationFlipY)
    : GxBaseAnimation(animationParent, std::move(animationName)), looped(animationLooped), flipX(animationFlipX),
      flipY(animationFlipY),
      frames(animationFrames ? std::move(animationFrames) : std::make_shared<std::vector<std::int32_t>>())
{
    set_frameRate(animationFrameRate);
}

std::int32_t GxAnimation::get_numFrames() const
{
    return frames ? static_cast<std::int32_t>(frames->size()) : 0;
}

std::int32_t GxAnimation::set_frameRate(std::int32_t rate)
{
    delay = 0;
    frameRate = rate;
    if (rate > 0)
        delay = 1.0 / rate;
    return rate;
}

void GxAnimation::set_curFrame(std::int32_t position)
{
    const std::int32_t count = get_numFrames();
    // An emptied list has no position to show.
    if (count == 0)
    {
        curFrame = 0;
        return;
    }
    const std::int32_t last = count - 1;
    // Start and end follow the direction of play. With 4 frames in reverse, position 4 lies before
    // the start and gives a random frame, while -1 lies past the end.
    const bool beforeStart = reversed ? position > last : position < 0;
    const bool pastEnd = reversed ? position < 0 : position > last;
    if (beforeStart)
        curFrame = randomPosition(last);
    else if (pastEnd)
    {
        if (looped)
            curFrame = ((position % count) + count) % count; // a lap further on, never outside the list
        else
        {
            finished = true;
            curFrame = reversed ? 0 : last;
        }
    }
    else
        curFrame = position;
    set_curIndex((*frames)[static_cast<std::size_t>(curFrame)]);
    if (finished)
        notifyFinish();
}

void GxAnimation::play(bool force, bool playReversed, std::int32_t frame)
{
    if (!force && !finished && reversed == playReversed)
    {
        paused = false;
        finished = false;
        return;
    }
    reversed = playReversed;
    paused = false;
    _frameTimer = 0;
    finished = delay == 0;
    const std::int32_t count = get_numFrames();
    std::int32_t start = 0;
    if (count > 0)
    {
        if (frame < 0)
            start = randomPosition(count - 1);
        else
        {
            if (frame > count - 1)
                frame = count - 1;
            // Counted from the end in reverse: with 4 frames, frame 1 becomes position 2.
            start = reversed ? count - 1 - frame : frame;
        }
    }
    set_curFrame(start);
    if (finished)
        notifyFinish();
}

void GxAnimation::restart()
{
    play(true, reversed);
}

void GxAnimation::stop()
{
    finished = true;
    paused = true;
}

void GxAnimation::reset()
{
    stop();
    // stop has already set finished, so set_curFrame also runs the finish callback. An empty list
    // passes -1 in reverse, which set_curFrame turns into 0.
    set_curFrame(reversed ? get_numFrames() - 1 : 0);
}

void GxAnimation::finish()
{
    stop();
    set_curFrame(reversed ? 0 : get_numFrames() - 1);
}

void GxAnimation::pause()
{
    paused = true;
}

void GxAnimation::resume()
{
    paused = false;
}

void GxAnimation::reverse()
{
    reversed = !reversed;
    if (finished)
        play(false, reversed);
}

void GxAnimation::update(double elapsed)
{
    if (delay == 0 || finished || paused)
        return;
    _frameTimer += elapsed;
    // Leftover time is kept for the next call: with a delay of 0.25, an elapsed 0.6 makes two
    // steps and leaves 0.1.
    while (_frameTimer > delay && !finished)
    {
        _frameTimer -= delay;
        const std::int32_t count = get_numFrames();
        if (count == 0)
            break;
        std::int32_t next = 0;
        // Without looping the step runs one beyond the list, which is how set_curFrame learns that
        // playback has ended.
        if (reversed)
            next = (looped && curFrame == 0) ? count - 1 : curFrame - 1;
        else
            next = (looped && curFrame == count - 1) ? 0 : curFrame + 1;
        set_curFrame(next);
        // A callback that set the rate to 0 or less leaves nothing to step by.
        if (!(delay > 0))
            break;
    }
}

std::shared_ptr<GxBaseAnimation> GxAnimation::clone(GxAnimationController* newParent) const
{
    return std::make_shared<GxAnimation>(newParent, name, frames, frameRate, looped, flipX, flipY);
}

void GxAnimation::destroy()
{
    // From here get_numFrames gives 0, so a later set_curFrame returns before it reads the list.
    frames = nullptr;
    name.clear();
    GxBaseAnimation::destroy();
}

void GxAnimation::notifyFinish() const
{
    if (parent != nullptr && parent->finishCallback)
        parent->finishCallback(name);
}
