// Decides which frame of its sprite's frame collection the sprite shows: keeps the sprite's frame animations
// by name, plays one at a time, reports frame changes and finished animations, or lets a prerotated
// animation follow the sprite's angle. Owned by its sprite, which it does not own.
#pragma once
#include "gx/animation/GxAnimation.h"
#include "gx/util/IGxDestroyable.h"

#include "core/Delegate.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class GxFrame;
class GxPrerotatedAnimation;
class GxSprite;

class GxAnimationController : public IGxDestroyable
{
public:
    /// The current animation's name (none without one), its curFrame (or frameIndex), and frameIndex.
    using FrameCallback = core::Delegate<void(const std::optional<std::string>&, std::int32_t, std::int32_t)>;
    using FinishCallback = core::Delegate<void(const std::string&)>;
    using FrameList = std::shared_ptr<std::vector<std::int32_t>>;

    /// The sprite is not owned; it owns this controller.
    explicit GxAnimationController(GxSprite* sprite);
    ~GxAnimationController() override;
    GxAnimationController(const GxAnimationController&) = delete;
    GxAnimationController& operator=(const GxAnimationController&) = delete;

    // --- lifecycle
    /// destroyAnimations, then drops the frame callback and the sprite; the controller is unusable after.
    void destroy() override;
    /// clearAnimations, then clearPrerotated.
    void destroyAnimations();
    /// Destroys every registered animation; no animation is current afterwards.
    void clearAnimations();
    void clearPrerotated();
    /// This controller's animations become copies (without flips) of the other's; it plays the other's current
    /// animation from its start and shows the other's frame index.
    GxAnimationController& copyFrom(const GxAnimationController& controller);
    /// Replaces every animation by one prerotated animation following the angle of controller's sprite (this
    /// controller when null).
    void createPrerotated(GxAnimationController* controller = nullptr);
    /// Advances the current animation, or lets the prerotated one follow the sprite's angle.
    void update(double elapsed);

    // --- registering
    /// Registers the positions below the sprite's frame count; an empty result registers nothing. An animation
    /// of the same name is replaced and destroyed.
    void add(const std::string& name, const std::vector<std::int32_t>& frames, std::int32_t frameRate = 30,
             bool looped = true, bool flipX = false, bool flipY = false);
    /// As add, keeping the list object itself (shared with whoever else holds it) unless positions must go,
    /// in which case a copy is registered and the given list stays as it was.
    void addShared(const std::string& name, FrameList frames, std::int32_t frameRate = 30, bool looped = true,
                   bool flipX = false, bool flipY = false);
    /// Every listed name the frames hold, in list order.
    void addByNames(const std::string& name, const std::vector<std::string>& frameNames, std::int32_t frameRate = 30,
                    bool looped = true, bool flipX = false, bool flipY = false);
    /// The frames named prefix + index + postfix, in list order.
    void addByStringIndices(const std::string& name, const std::string& prefix, const std::vector<std::string>& indices,
                            const std::string& postfix, std::int32_t frameRate = 30, bool looped = true,
                            bool flipX = false, bool flipY = false);
    /// For each number, the first frame named prefix, that number (leading zeros allowed), postfix.
    void addByIndices(const std::string& name, const std::string& prefix, const std::vector<std::int32_t>& indices,
                      const std::string& postfix, std::int32_t frameRate = 30, bool looped = true, bool flipX = false,
                      bool flipY = false);
    /// Every frame whose name starts with prefix, by the number after the prefix.
    void addByPrefix(const std::string& name, const std::string& prefix, std::int32_t frameRate = 30,
                     bool looped = true, bool flipX = false, bool flipY = false);
    /// Appends the positions below the sprite's frame count to a registered animation's list.
    void append(const std::string& name, const std::vector<std::int32_t>& frames);
    void appendByNames(const std::string& name, const std::vector<std::string>& frameNames);
    void appendByStringIndices(const std::string& name, const std::string& prefix,
                               const std::vector<std::string>& indices, const std::string& postfix);
    void appendByIndices(const std::string& name, const std::string& prefix, const std::vector<std::int32_t>& indices,
                         const std::string& postfix);
    void appendByPrefix(const std::string& name, const std::string& prefix);
    /// Stops (when current) and destroys the animation of that name; unknown names do nothing.
    void remove(const std::string& name);
    /// nullptr when nothing is registered under the name.
    [[nodiscard]] std::shared_ptr<GxAnimation> getByName(const std::string& name) const;
    /// Position of that very frame in the sprite's frames; -1 when absent or without frames.
    [[nodiscard]] std::int32_t getFrameIndex(const GxFrame* frame) const;

    // --- registering helpers: each appends positions to target
    void byNamesHelper(std::vector<std::int32_t>& target, const std::vector<std::string>& frameNames) const;
    void byStringIndicesHelper(std::vector<std::int32_t>& target, const std::string& prefix,
                               const std::vector<std::string>& indices, const std::string& postfix) const;
    void byIndicesHelper(std::vector<std::int32_t>& target, const std::string& prefix,
                         const std::vector<std::int32_t>& indices, const std::string& postfix) const;
    /// Position of the first frame named prefix, a number equal to index, postfix; -1 when none.
    [[nodiscard]] std::int32_t findSpriteFrame(const std::string& prefix, std::int32_t index,
                                               const std::string& postfix) const;
    /// Appends, in collection order, every named frame starting with prefix.
    void findByPrefix(std::vector<std::shared_ptr<GxFrame>>& target, const std::string& prefix) const;
    /// Sorts frames (not empty) by their number and appends their positions.
    void byPrefixHelper(std::vector<std::int32_t>& target, std::vector<std::shared_ptr<GxFrame>>& frames,
                        const std::string& prefix) const;

    // --- playback
    /// Makes the named animation current and starts it; null stops and drops the current one; unknown names
    /// change nothing.
    void play(const std::optional<std::string>& name, bool force = false, bool reversed = false,
              std::int32_t frame = 0);
    void stop();
    void pause();
    void resume();
    void reverse();
    void reset();
    void finish();
    [[nodiscard]] std::optional<std::string> get_name() const;
    std::optional<std::string> set_name(const std::optional<std::string>& name);
    [[nodiscard]] std::shared_ptr<GxAnimation> get_curAnim() const { return _curAnim; }
    /// The current animation without taking a share of it, for a look within one call.
    [[nodiscard]] const GxAnimation* currentOrNull() const { return _curAnim.get(); }
    /// Stops the current animation and starts the given one, which the sprite follows from its next step.
    std::shared_ptr<GxAnimation> set_curAnim(std::shared_ptr<GxAnimation> animation);
    [[nodiscard]] bool get_paused() const;
    bool set_paused(bool value);
    [[nodiscard]] bool get_finished() const;
    /// true finishes the current animation; false does nothing.
    bool set_finished(bool value);
    /// The sprite's frame count.
    [[nodiscard]] std::int32_t get_frames() const;

    // --- frame selection
    /// Shows frame index modulo the frame count (keeping the sign: a negative one shows the sprite's default)
    /// and calls the frame callback; without frames nothing changes. Returns frameIndex.
    std::int32_t set_frameIndex(std::int32_t index);
    /// The current frame's name; none without a frame or name.
    [[nodiscard]] std::optional<std::string> get_frameName() const;
    /// Drops the current animation and shows the frame of that name; unknown names change nothing.
    std::string set_frameName(const std::string& name);
    /// Drops the current animation and shows a random frame.
    void randomFrame();
    void fireCallback();
    void fireFinishCallback(const std::string& name);

private:
    // First, so a sprite's update and draw find what they read in the controller's first line.
    GxSprite* _sprite = nullptr; // not owned
    std::shared_ptr<GxAnimation> _curAnim;
    std::shared_ptr<GxPrerotatedAnimation> _prerotated;

public:
    /// Position of the shown frame in the sprite's frames; -1 until one is chosen. Write through set_frameIndex.
    std::int32_t frameIndex = -1;
    FrameCallback callback;
    FinishCallback finishCallback;
    /// The registered animations by name; owned.
    std::map<std::string, std::shared_ptr<GxAnimation>> _animations;

private:
    /// Stores a new animation under name, destroying one it replaces.
    void registerAnimation(const std::string& name, FrameList frames, std::int32_t frameRate, bool looped, bool flipX,
                           bool flipY);
    [[nodiscard]] bool hasFrames() const;
};
