// The base of every kit event: a type string, the target it was sent to and the listener's object.
// Events are plain values built by the sender; dispatchers fill in target, currentTarget and phase.
#pragma once
#include <cstdint>
#include <string>

namespace kit
{
class EventDispatcher;

/// Where an event is in its trip through the display list.
enum class EventPhase : std::uint8_t
{
    CAPTURING_PHASE = 1,
    AT_TARGET = 2,
    BUBBLING_PHASE = 3
};

class Event
{
public:
    static constexpr const char* ACTIVATE = "activate";
    static constexpr const char* ADDED = "added";
    static constexpr const char* ADDED_TO_STAGE = "addedToStage";
    static constexpr const char* CHANGE = "change";
    static constexpr const char* CLOSE = "close";
    static constexpr const char* COMPLETE = "complete";
    static constexpr const char* DEACTIVATE = "deactivate";
    static constexpr const char* ENTER_FRAME = "enterFrame";
    static constexpr const char* ID3 = "id3";
    static constexpr const char* MOUSE_LEAVE = "mouseLeave";
    static constexpr const char* REMOVED = "removed";
    static constexpr const char* REMOVED_FROM_STAGE = "removedFromStage";
    static constexpr const char* RENDER = "render";
    static constexpr const char* RESIZE = "resize";
    static constexpr const char* SOUND_COMPLETE = "soundComplete";

    explicit Event(std::string type, bool bubbles = false, bool cancelable = false);
    virtual ~Event() = default;
    Event(const Event&) = default;
    Event& operator=(const Event&) = default;

    [[nodiscard]] const std::string& type() const { return _type; }
    [[nodiscard]] bool bubbles() const { return _bubbles; }
    [[nodiscard]] bool cancelable() const { return _cancelable; }
    /// The object the event was sent to; nullptr before dispatch. Non-owning.
    [[nodiscard]] EventDispatcher* target() const { return _target; }
    /// The object whose listener is running now. Non-owning.
    [[nodiscard]] EventDispatcher* currentTarget() const { return _currentTarget; }
    [[nodiscard]] EventPhase eventPhase() const { return _phase; }
    [[nodiscard]] bool isDefaultPrevented() const { return _defaultPrevented; }

    /// Lets the listeners of the current object finish, then stops the event.
    void stopPropagation() { _stopped = true; }
    /// Stops the event at once: no further listener runs, not even on this object.
    void stopImmediatePropagation()
    {
        _stopped = true;
        _stoppedImmediately = true;
    }
    /// Marks a cancelable event as cancelled; ignored when the event is not cancelable.
    void preventDefault()
    {
        if (_cancelable)
            _defaultPrevented = true;
    }

    [[nodiscard]] bool isPropagationStopped() const { return _stopped; }
    [[nodiscard]] bool isImmediatePropagationStopped() const { return _stoppedImmediately; }

private:
    friend class EventDispatcher;
    friend class DisplayObject;

    std::string _type;
    bool _bubbles = false;
    bool _cancelable = false;
    bool _stopped = false;
    bool _stoppedImmediately = false;
    bool _defaultPrevented = false;
    EventPhase _phase = EventPhase::AT_TARGET;
    EventDispatcher* _target = nullptr;
    EventDispatcher* _currentTarget = nullptr;
};
} // namespace kit
