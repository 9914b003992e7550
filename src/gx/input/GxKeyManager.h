// Turns the stage's key-down and key-up events into one GxInput per registered key code and answers the
// game's questions about them. Derived classes register the keys and may correct the platform's codes;
// GxTypedKeyManager adds the pressed, justPressed and justReleased lists of the key-list type.
#pragma once
#include "gx/input/GxInputStatus.h"
#include "gx/input/IGxInputManager.h"

#include <cstdint>
#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

namespace kit
{
class Event;
class EventDispatcher;
class KeyboardEvent;
} // namespace kit
class GxInput;

class GxKeyManager : public IGxInputManager
{
public:
    /// Listens for "keyDown" and "keyUp" on the open stage (none when no stage is open).
    GxKeyManager();
    ~GxKeyManager() override;
    GxKeyManager(const GxKeyManager&) = delete;
    GxKeyManager& operator=(const GxKeyManager&) = delete;

    /// Whether some listed code's key is held (pressed or just pressed).
    [[nodiscard]] bool anyPressed(std::span<const std::int32_t> keys) const;
    [[nodiscard]] bool anyJustPressed(std::span<const std::int32_t> keys) const;
    [[nodiscard]] bool anyJustReleased(std::span<const std::int32_t> keys) const;
    /// The code of the first key in registration order that is held; -1 when none is.
    [[nodiscard]] std::int32_t firstPressed() const;
    [[nodiscard]] std::int32_t firstJustPressed() const;
    [[nodiscard]] std::int32_t firstJustReleased() const;
    /// The registered key's hasState(status); false for an unregistered code (ANY and NONE included).
    [[nodiscard]] bool checkStatus(std::int32_t keyCode, std::int32_t status) const;
    /// The held keys in registration order; a new list.
    [[nodiscard]] std::vector<GxInput*> getIsDown() const;
    /// Whether a listed code's registered key is in state; unregistered codes are passed over.
    [[nodiscard]] bool checkKeyArrayState(std::span<const std::int32_t> keys, std::int32_t state) const;
    /// Whether a listed code is the event's resolved code or ANY.
    [[nodiscard]] bool inKeyArray(std::span<const std::int32_t> keys, const kit::KeyboardEvent& event) const;
    /// The key registered under keyCode, or nullptr; owned by the manager.
    [[nodiscard]] GxInput* getKey(std::int32_t keyCode) const;

    /// Stage listeners: resolve the code, stop listed keys' events, then press or release the key.
    virtual void onKeyUp(kit::KeyboardEvent& event);
    virtual void onKeyDown(kit::KeyboardEvent& event);
    /// The event's key code; a derived keyboard corrects it.
    [[nodiscard]] virtual std::int32_t resolveKeyCode(const kit::KeyboardEvent& event) const;
    /// Stops the event's propagation when keyCode is registered and listed in preventDefaultKeys.
    void handlePreventDefaultKeys(std::int32_t keyCode, kit::KeyboardEvent& event) const;
    /// Presses (down) or releases the registered key; nothing for an unregistered code.
    void updateKeyStates(std::int32_t keyCode, bool down);

    /// Settles every key.
    void update() override;
    /// Releases every key: keys held down become just released, a tap whose release is still held released.
    void reset() override;
    void onFocus() override {}
    /// As reset().
    void onFocusLost() override;
    /// Stops listening to the stage and forgets every key; queries then answer false.
    void destroy() override;

    /// While false, key events change no key (listed keys are still stopped).
    bool enabled = true;
    /// Keys whose platform events go no further than this manager.
    std::vector<std::int32_t> preventDefaultKeys;
    /// Every registered key, in registration order; owned.
    std::vector<std::unique_ptr<GxInput>> _keyListArray;
    /// The same keys by code.
    std::unordered_map<std::int32_t, GxInput*> _keyListMap;

protected:
    /// Registers a released key for code; a code already registered is ignored.
    void registerKey(std::int32_t code);

private:
    void onKeyDownEvent(kit::Event& event);
    void onKeyUpEvent(kit::Event& event);
    void handleKeyEvent(kit::KeyboardEvent& event, bool down);
    void stopListening();

    /// Keys tapped within one step, whose release waits until a step has seen them down; not owned.
    std::vector<GxInput*> _releasesHeld;
    /// Where the listeners are; not owned, and empty once the stage is gone (also at program exit).
    std::weak_ptr<kit::EventDispatcher> _stage;
};

/// A key manager with its three key lists, made as KeyList(status, manager).
template <typename KeyList> class GxTypedKeyManager : public GxKeyManager
{
public:
    GxTypedKeyManager()
        : pressed(std::make_unique<KeyList>(GxInputStatus::PRESSED, this)),
          justPressed(std::make_unique<KeyList>(GxInputStatus::JUST_PRESSED, this)),
          justReleased(std::make_unique<KeyList>(GxInputStatus::JUST_RELEASED, this))
    {
    }

    /// Keys held down, also in their first step.
    std::unique_ptr<KeyList> pressed;
    /// Keys that went down since the previous step.
    std::unique_ptr<KeyList> justPressed;
    /// Keys that went up since the previous step.
    std::unique_ptr<KeyList> justReleased;
};
