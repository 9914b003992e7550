/*
 * Chooses which frame of the sprite's collection is on show, directly by index or name, or through
 * one current animation. The add methods turn names, prefixes and numbers into lists of positions,
 * which registerAnimation stores in _animations; play looks a name up there and makes the result
 * _curAnim. From then on update drives that animation, and only while none is current does it pass
 * the sprite's angle to the prerotated one. Registering reads the sprite's frames and frame count,
 * so these have to be in place first. After destroy the sprite pointer is null and registering or
 * selecting frames has no effect.
 */
#include "gx/animation/GxAnimationController.h"

#include "gx/GxG.h"
#include "gx/GxSprite.h"
#include "gx/animation/GxPrerotatedAnimation.h"
#include "gx/graphics/frames/GxFrame.h"
#include "gx/graphics/frames/GxFramesCollection.h"
#include "gx/math/GxRandom.h"

#include "core/Number.h"

#include <algorithm>
#include <utility>

namespace
{
bool startsWith(const std::string& text, const std::string& prefix)
{
    return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

bool endsWith(const std::string& text, const std::string& postfix)
{
    // The size test has to come first: the sizes are unsigned, so subtracting a longer postfix
    // would wrap round to a huge offset.
    return text.size() >= postfix.size() && text.compare(text.size() - postfix.size(), postfix.size(), postfix) == 0;
}
} // namespace

GxAnimationController::GxAnimationController(GxSprite* sprite) : _sprite(sprite) {}

GxAnimationController::~GxAnimationController() = default;

// ---------------------------------------------------------------- lifecycle

void GxAnimationController::destroy()
{
    destroyAnimations();
    callback = nullptr;
    _sprite = nullptr;
}

void GxAnimationController::destroyAnimations()
{
    clearAnimations();
    clearPrerotated();
}

void GxAnimationController::clearAnimations()
{
    // Taken out first, so a callback run by a destroy cannot see a half-emptied map.
    auto animations = std::move(_animations);
    // A moved-from map is only guaranteed to be valid, not empty, so it is cleared explicitly
    // before anything can look at it.
    _animations.clear();
    _curAnim = nullptr;
    for (auto& [name, animation] : animations)
        if (animation)
            animation->destroy();
}

void GxAnimationController::clearPrerotated()
{
    if (_prerotated)
        _prerotated->destroy();
    _prerotated = nullptr;
}

GxAnimationController& GxAnimationController::copyFrom(const GxAnimationController& controller)
{
    // Copying from itself would otherwise destroy the very animations that are about to be read.
    if (&controller == this)
        return *this;
    destroyAnimations();
    // addShared checks positions against this sprite's frame count, not the other's. When all of
    // them fit, both controllers hold the same list object and a later append through either one
    // shows in both; when some are dropped, this controller gets its own list.
    for (const auto& [name, animation] : controller._animations)
        if (animation)
            addShared(animation->name, animation->frames, animation->frameRate, animation->looped);
    if (controller._prerotated)
        createPrerotated();
    if (controller._curAnim && !controller._curAnim->name.empty())
        play(controller._curAnim->name);
    // Comes after play, so the other's index wins over whatever frame the start of the animation
    // has put on show.
    set_frameIndex(controller.frameIndex);
    return *this;
}

void GxAnimationController::createPrerotated(GxAnimationController* controller)
{
    clearAnimations();
    clearPrerotated();
    if (controller == nullptr)
        controller = this;
    // The baked rotation angle is taken from the sprite of the controller passed in, while the
    // starting angle below, like the later ones in update, comes from this controller's own
    // sprite. A missing sprite counts as 0 in both cases.
    const double baked = controller->_sprite ? controller->_sprite->bakedRotationAngle : 0;
    _prerotated = std::make_shared<GxPrerotatedAnimation>(controller, baked);
    _prerotated->set_angle(_sprite ? _sprite->angle : 0);
}

void GxAnimationController::update(double elapsed)
{
    // A current animation takes precedence: the prerotated one is not given a new angle until
    // _curAnim is empty again.
    if (_curAnim)
        _curAnim->update(elapsed);
    else if (_prerotated && _sprite != nullptr)
        _prerotated->set_angle(_sprite->angle);
}

// ---------------------------------------------------------------- registering

bool GxAnimationController::hasFrames() const
{
    return _sprite != nullptr && _sprite->frames != nullptr;
}

void GxAnimationController::registerAnimation(const std::string& name, FrameList frames, std::int32_t frameRate,
                                              bool looped, bool flipX, bool flipY)
{
    auto animation = std::make_shared<GxAnimation>(this, name, std::move(frames), frameRate, looped, flipX, flipY);
    std::shared_ptr<GxAnimation>& slot = _animations[name];
    // The new animation is in the map before the old one is destroyed, so a lookup by this name
    // during that destroy finds the new one. An empty result means the map entry was created just
    // now and there is nothing to clean up.
    const std::shared_ptr<GxAnimation> replaced = std::exchange(slot, std::move(animation));
    if (!replaced)
        return;
    // The replaced animation is no longer reachable by name: it must not stay current or alive.
    if (replaced == _curAnim)
    {
        replaced->stop();
        _curAnim = nullptr;
    }
    replaced->destroy();
}

void GxAnimationController::addShared(const std::string& name, FrameList frames, std::int32_t frameRate, bool looped,
                                      bool flipX, bool flipY)
{
    if (!frames || frames->empty())
        return;
    const std::int32_t numFrames = _sprite ? _sprite->numFrames : 0;
    FrameList kept = frames;
    // Running backwards keeps i valid for both lists, since an erase only moves entries that were
    // already checked. With 5 frames, {0, 9, 2, 8} loses index 3 first, then index 1, and {0, 2}
    // is registered.
    for (std::size_t i = frames->size(); i-- > 0;)
    {
        if ((*frames)[i] < numFrames)
            continue;
        // Copy before the first removal: the caller's list stays as it was.
        if (kept == frames)
            kept = std::make_shared<std::vector<std::int32_t>>(*frames);
        kept->erase(kept->begin() + static_cast<std::ptrdiff_t>(i));
    }
    if (kept->empty())
        return;
    registerAnimation(name, std::move(kept), frameRate, looped, flipX, flipY);
}

void GxAnimationController::add(const std::string& name, const std::vector<std::int32_t>& frames,
                                std::int32_t frameRate, bool looped, bool flipX, bool flipY)
{
    // The vector is copied into a list of its own, so later changes to the caller's vector do not
    // reach the animation.
    addShared(name, std::make_shared<std::vector<std::int32_t>>(frames), frameRate, looped, flipX, flipY);
}

void GxAnimationController::addByNames(const std::string& name, const std::vector<std::string>& frameNames,
                                       std::int32_t frameRate, bool looped, bool flipX, bool flipY)
{
    if (!hasFrames())
        return;
    auto positions = std::make_shared<std::vector<std::int32_t>>();
    byNamesHelper(*positions, frameNames);
    // When no name was found, registration is skipped altogether, so an animation already stored
    // under this name stays registered and keeps playing.
    if (!positions->empty())
        registerAnimation(name, positions, frameRate, looped, flipX, flipY);
}

void GxAnimationController::addByStringIndices(const std::string& name, const std::string& prefix,
                                               const std::vector<std::string>& indices, const std::string& postfix,
                                               std::int32_t frameRate, bool looped, bool flipX, bool flipY)
{
    if (!hasFrames())
        return;
    auto positions = std::make_shared<std::vector<std::int32_t>>();
    byStringIndicesHelper(*positions, prefix, indices, postfix);
    if (!positions->empty())
        registerAnimation(name, positions, frameRate, looped, flipX, flipY);
}

void GxAnimationController::addByIndices(const std::string& name, const std::string& prefix,
                                         const std::vector<std::int32_t>& indices, const std::string& postfix,
                                         std::int32_t frameRate, bool looped, bool flipX, bool flipY)
{
    if (!hasFrames())
        return;
    auto positions = std::make_shared<std::vector<std::int32_t>>();
    byIndicesHelper(*positions, prefix, indices, postfix);
    if (!positions->empty())
        registerAnimation(name, positions, frameRate, looped, flipX, flipY);
}

void GxAnimationController::addByPrefix(const std::string& name, const std::string& prefix, std::int32_t frameRate,
                                        bool looped, bool flipX, bool flipY)
{
    if (!hasFrames())
        return;
    std::vector<std::shared_ptr<GxFrame>> found;
    // Collects the frames in collection order; byPrefixHelper then sorts this local vector in
    // place before turning it into positions.
    findByPrefix(found, prefix);
    if (found.empty())
        return;
    auto positions = std::make_shared<std::vector<std::int32_t>>();
    byPrefixHelper(*positions, found, prefix);
    if (!positions->empty())
        registerAnimation(name, positions, frameRate, looped, flipX, flipY);
}

void GxAnimationController::append(const std::string& name, const std::vector<std::int32_t>& frames)
{
    const std::shared_ptr<GxAnimation> animation = getByName(name);
    // A destroyed animation that is still held somewhere has a null list, hence the second test.
    if (!animation || !animation->frames)
        return;
    const std::int32_t numFrames = _sprite ? _sprite->numFrames : 0;
    // A copy of the request: the caller may pass the animation's own list.
    const std::vector<std::int32_t> request = frames;
    // Entries go to the end of the live list, so the current position keeps its meaning. A looped
    // forward animation reaches them before its next wrap, because it reads the list size again at
    // each step.
    for (const std::int32_t position : request)
        if (position < numFrames)
            animation->frames->push_back(position);
}

void GxAnimationController::appendByNames(const std::string& name, const std::vector<std::string>& frameNames)
{
    const std::shared_ptr<GxAnimation> animation = getByName(name);
    // The helper writes straight into the animation's list, so the new positions also show in
    // animations that share it.
    if (animation && animation->frames && hasFrames())
        byNamesHelper(*animation->frames, frameNames);
}

void GxAnimationController::appendByStringIndices(const std::string& name, const std::string& prefix,
                                                  const std::vector<std::string>& indices, const std::string& postfix)
{
    const std::shared_ptr<GxAnimation> animation = getByName(name);
    if (animation && animation->frames && hasFrames())
        byStringIndicesHelper(*animation->frames, prefix, indices, postfix);
}

void GxAnimationController::appendByIndices(const std::string& name, const std::string& prefix,
                                            const std::vector<std::int32_t>& indices, const std::string& postfix)
{
    const std::shared_ptr<GxAnimation> animation = getByName(name);
    if (animation && animation->frames && hasFrames())
        byIndicesHelper(*animation->frames, prefix, indices, postfix);
}

void GxAnimationController::appendByPrefix(const std::string& name, const std::string& prefix)
{
    const std::shared_ptr<GxAnimation> animation = getByName(name);
    if (!animation || !animation->frames || !hasFrames())
        return;
    std::vector<std::shared_ptr<GxFrame>> found;
    findByPrefix(found, prefix);
    if (!found.empty())
        byPrefixHelper(*animation->frames, found, prefix);
}

void GxAnimationController::remove(const std::string& name)
{
    const auto it = _animations.find(name);
    if (it == _animations.end())
        return;
    // Takes a share before the erase, so the animation lives until its destroy has run even if the
    // map was its only other owner.
    const std::shared_ptr<GxAnimation> animation = it->second;
    _animations.erase(it);
    if (!animation)
        return;
    // A destroyed animation has no frames left to play: it stops being current here.
    if (animation == _curAnim)
    {
        animation->stop();
        _curAnim = nullptr;
    }
    animation->destroy();
}

std::shared_ptr<GxAnimation> GxAnimationController::getByName(const std::string& name) const
{
    const auto it = _animations.find(name);
    return it == _animations.end() ? nullptr : it->second;
}

std::int32_t GxAnimationController::getFrameIndex(const GxFrame* frame) const
{
    if (!hasFrames())
        return -1;
    const auto& list = _sprite->frames->frames;
    // Compares addresses, not names: a frame from another collection gives -1 even if its name is
    // the same. The search is linear, and the name helpers repeat it for each frame they find.
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == frame)
            return static_cast<std::int32_t>(i);
    return -1;
}

void GxAnimationController::byNamesHelper(std::vector<std::int32_t>& target,
                                          const std::vector<std::string>& frameNames) const
{
    // Reads the collection without a check, so hasFrames must hold before the call, as the add and
    // append methods ensure. Unknown names are skipped, and a name listed twice is appended twice.
    const auto& hash = _sprite->frames->framesHash;
    for (const std::string& frameName : frameNames)
        if (const auto it = hash.find(frameName); it != hash.end())
            target.push_back(getFrameIndex(it->second.get()));
}

void GxAnimationController::byStringIndicesHelper(std::vector<std::int32_t>& target, const std::string& prefix,
                                                  const std::vector<std::string>& indices,
                                                  const std::string& postfix) const
{
    const auto& hash = _sprite->frames->framesHash;
    // Each index is joined as text, so its zeros count: "walk", "01" and ".png" find "walk01.png",
    // which the index "1" would not. byIndicesHelper compares numbers instead.
    for (const std::string& index : indices)
        if (const auto it = hash.find(prefix + index + postfix); it != hash.end())
            target.push_back(getFrameIndex(it->second.get()));
}

void GxAnimationController::byIndicesHelper(std::vector<std::int32_t>& target, const std::string& prefix,
                                            const std::vector<std::int32_t>& indices, const std::string& postfix) const
{
    for (const std::int32_t index : indices)
        if (const std::int32_t position = findSpriteFrame(prefix, index, postfix); position != -1)
            target.push_back(position);
}

std::int32_t GxAnimationController::findSpriteFrame(const std::string& prefix, std::int32_t index,
                                                    const std::string& postfix) const
{
    if (!hasFrames())
        return -1;
    const auto& list = _sprite->frames->frames;
    // Searches no further than both the list and the sprite's frame count allow. The count is
    // raised to at least 0 before the cast, as a negative value would become a huge unsigned one.
    const auto count = std::min<std::size_t>(list.size(), static_cast<std::size_t>(std::max(0, _sprite->numFrames)));
    for (std::size_t i = 0; i < count; ++i)
    {
        if (!list[i] || !list[i]->name)
            continue;
        const std::string& frameName = *list[i]->name;
        if (!startsWith(frameName, prefix) || !endsWith(frameName, postfix))
            continue;
        // The text between prefix and postfix; bounds the wrong way round (they overlap) are swapped.
        std::size_t begin = prefix.size(), end = frameName.size() - postfix.size();
        // For example, prefix "walk1" and postfix "1.png" both match "walk1.png": begin is 5 and
        // end is 4, and after the swap the text between them is "1".
        if (end < begin)
            std::swap(begin, end);
        // Kept apart from the number, so that text which does not parse is never taken for a
        // match, whatever value comes back with it.
        bool parsed = false;
        const std::int32_t number = core::parseIntPrefix(frameName.substr(begin, end - begin), &parsed);
        if (parsed && number == index)
            return static_cast<std::int32_t>(i);
    }
    return -1;
}

void GxAnimationController::findByPrefix(std::vector<std::shared_ptr<GxFrame>>& target, const std::string& prefix) const
{
    for (const auto& frame : _sprite->frames->frames)
        if (frame && frame->name && startsWith(*frame->name, prefix))
            target.push_back(frame);
}

void GxAnimationController::byPrefixHelper(std::vector<std::int32_t>& target,
                                           std::vector<std::shared_ptr<GxFrame>>& frames,
                                           const std::string& prefix) const
{
    if (frames.empty())
        return;
    // value_or returns a new string, and binding it to a const reference keeps it alive until the
    // function ends.
    const std::string& firstName = frames.front()->name.value_or("");
    // The search starts behind the prefix, so dots inside the prefix do not count. For
    // "run.v2_03.png" with prefix "run.v2_" the dot is at 9 of 13 characters, giving a postfix
    // length of 4. Only the first frame is measured, and that length is used for sorting all of
    // them.
    const std::size_t dot = firstName.find('.', prefix.size());
    const std::size_t postfixLength = dot == std::string::npos ? 0 : firstName.size() - dot;
    GxFrame::sort(frames, static_cast<std::int32_t>(prefix.size()), static_cast<std::int32_t>(postfixLength));
    for (const auto& frame : frames)
        target.push_back(getFrameIndex(frame.get()));
}

// ---------------------------------------------------------------- playback

void GxAnimationController::play(const std::optional<std::string>& name, bool force, bool reversed, std::int32_t frame)
{
    // Only an absent name means stop; an empty string is looked up like any other name.
    if (!name)
    {
        if (_curAnim)
            _curAnim->stop();
        _curAnim = nullptr;
        return;
    }
    // This local share keeps the animation alive to the end of the method, even if a callback run
    // during play removes it from the map.
    const std::shared_ptr<GxAnimation> animation = getByName(*name);
    if (!animation)
        return;
    // These stay false unless an animation of another name was current. Playing a flipped
    // animation again therefore still marks the sprite dirty, because it is compared with no flip.
    bool oldFlipX = false, oldFlipY = false;
    if (_curAnim && _curAnim->name != *name)
    {
        oldFlipX = _curAnim->flipX;
        oldFlipY = _curAnim->flipY;
        // stop also marks the old animation as finished, so a later play of it without force
        // starts it afresh instead of merely unpausing it halfway through.
        _curAnim->stop();
    }
    _curAnim = animation;
    _curAnim->play(force, reversed, frame);
    if (_sprite != nullptr && (oldFlipX != animation->flipX || oldFlipY != animation->flipY))
        _sprite->dirty = true;
}

void GxAnimationController::stop()
{
    if (_curAnim)
        _curAnim->stop();
}

void GxAnimationController::pause()
{
    if (_curAnim)
        _curAnim->pause();
}

void GxAnimationController::resume()
{
    if (_curAnim)
        _curAnim->resume();
}

void GxAnimationController::reverse()
{
    if (_curAnim)
        _curAnim->reverse();
}

void GxAnimationController::reset()
{
    if (_curAnim)
        _curAnim->reset();
}

void GxAnimationController::finish()
{
    if (_curAnim)
        _curAnim->finish();
}

std::optional<std::string> GxAnimationController::get_name() const
{
    if (!_curAnim)
        return std::nullopt;
    return _curAnim->name;
}

std::optional<std::string> GxAnimationController::set_name(const std::optional<std::string>& name)
{
    // Plays without force, so naming the animation that is already running forward only unpauses
    // it. The requested name is returned even if nothing is registered under it.
    play(name);
    return name;
}

std::shared_ptr<GxAnimation> GxAnimationController::set_curAnim(std::shared_ptr<GxAnimation> animation)
{
    // Setting the animation that is already current neither stops nor restarts it.
    if (animation != _curAnim)
    {
        if (_curAnim)
            _curAnim->stop();
        // Runs before the handover below, so a callback fired during this play still finds the
        // previous animation as the current one.
        if (animation)
            animation->play();
    }
    _curAnim = std::move(animation);
    return _curAnim;
}

bool GxAnimationController::get_paused() const
{
    return _curAnim && _curAnim->paused;
}

bool GxAnimationController::set_paused(bool value)
{
    if (_curAnim)
    {
        if (value)
            _curAnim->pause();
        else
            _curAnim->resume();
    }
    return value;
}

bool GxAnimationController::get_finished() const
{
    // With no current animation this answers true, while get_paused answers false, so the two
    // together do not tell whether an animation exists.
    return !_curAnim || _curAnim->finished;
}

bool GxAnimationController::set_finished(bool value)
{
    if (value && _curAnim)
        _curAnim->finish();
    return value;
}

std::int32_t GxAnimationController::get_frames() const
{
    return _sprite ? _sprite->numFrames : 0;
}

// ---------------------------------------------------------------- frame selection

std::int32_t GxAnimationController::set_frameIndex(std::int32_t index)
{
    // Without frames, or with a collection that holds none, there is nothing to select (and no remainder by 0).
    if (!hasFrames() || _sprite->numFrames <= 0)
        return frameIndex;
    // With 8 frames, 10 selects 2, while -1 stays -1 and is stored like that in frameIndex.
    index = index % _sprite->numFrames;
    _sprite->set_frame(_sprite->frames->getByIndex(index));
    frameIndex = index;
    // Called last, so the callback finds both the sprite's frame and frameIndex already updated.
    fireCallback();
    return frameIndex;
}

std::optional<std::string> GxAnimationController::get_frameName() const
{
    if (_sprite == nullptr || !_sprite->frame)
        return std::nullopt;
    return _sprite->frame->name;
}

std::string GxAnimationController::set_frameName(const std::string& name)
{
    if (!hasFrames())
        return name;
    const auto& hash = _sprite->frames->framesHash;
    const auto it = hash.find(name);
    if (it == hash.end())
        return name;
    // The animation is dropped only once the name is known to exist. It has to go, or its next
    // step would replace the chosen frame, and it goes before set_frameIndex so that the frame
    // callback reports no animation name.
    if (_curAnim)
    {
        _curAnim->stop();
        _curAnim = nullptr;
    }
    if (it->second)
        set_frameIndex(getFrameIndex(it->second.get()));
    return name;
}

void GxAnimationController::randomFrame()
{
    if (_curAnim)
    {
        _curAnim->stop();
        _curAnim = nullptr;
    }
    // Checked after the animation has been dropped, so that happens even without frames. It also
    // keeps the upper bound of the random range from falling below 0.
    if (_sprite == nullptr || _sprite->numFrames <= 0)
        return;
    set_frameIndex(GxG::random ? GxG::random->int_(0, _sprite->numFrames - 1) : 0);
}

void GxAnimationController::fireCallback()
{
    if (!callback)
        return;
    // The name is copied, so it stays valid if the callback drops or destroys the animation.
    const std::optional<std::string> name = _curAnim ? std::optional<std::string>(_curAnim->name) : std::nullopt;
    // The position in the animation's list and the frame in the collection are different numbers:
    // when position 1 of {4, 5, 6} is on show as frame 5, the callback receives 1 and 5. With no
    // animation both are frameIndex.
    const std::int32_t number = _curAnim ? _curAnim->curFrame : frameIndex;
    callback(name, number, frameIndex);
}

void GxAnimationController::fireFinishCallback(const std::string& name)
{
    // Runs the same callback that GxAnimation::notifyFinish calls directly, so listeners cannot
    // tell which of the two paths reported the end.
    if (finishCallback)
        finishCallback(name);
}
