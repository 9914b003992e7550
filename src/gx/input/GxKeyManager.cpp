/*
 * Tracks a set of registered keys from stage events. An event runs through its listener to
 * handleKeyEvent, which resolves the code, may stop the event and then changes the key; update,
 * called once per step, settles what changed. The array owns the keys, while the map and the list
 * of held releases point to the same objects, so the three must be kept in step. Queries look a
 * key up by code or walk the array in registration order.
 */
#include "gx/input/GxKeyManager.h"

#include "gx/input/GxInput.h"
#include "gx/input/keyboard/GxKey.h"

#include "kit/KeyboardEvent.h"
#include "kit/Lib.h"
#include "kit/Stage.h"

#include <algorithm>

namespace
{
using Listener = kit::EventDispatcher::Listener;

std::int32_t firstWithState(const std::vector<std::unique_ptr<GxInput>>& keys, std::int32_t state)
{
    for (const auto& key : keys)
        if (key->hasState(state))
            return key->ID;
    return -1;
}
} // namespace

GxKeyManager::GxKeyManager()
{
    kit::Stage* stage = kit::Lib::stage();
    if (stage == nullptr)
        return;
    // Kept weak so that stopListening, which also runs from the destructor, can tell whether the
    // stage still exists.
    _stage = stage->weak_from_this();
    stage->addEventListener(kit::KeyboardEvent::KEY_DOWN, Listener::bind(this, &GxKeyManager::onKeyDownEvent));
    stage->addEventListener(kit::KeyboardEvent::KEY_UP, Listener::bind(this, &GxKeyManager::onKeyUpEvent));
}

GxKeyManager::~GxKeyManager()
{
    stopListening();
}

bool GxKeyManager::anyPressed(std::span<const std::int32_t> keys) const
{
    return checkKeyArrayState(keys, GxInputStatus::PRESSED);
}

bool GxKeyManager::anyJustPressed(std::span<const std::int32_t> keys) const
{
    return checkKeyArrayState(keys, GxInputStatus::JUST_PRESSED);
}

bool GxKeyManager::anyJustReleased(std::span<const std::int32_t> keys) const
{
    return checkKeyArrayState(keys, GxInputStatus::JUST_RELEASED);
}

std::int32_t GxKeyManager::firstPressed() const
{
    return firstWithState(_keyListArray, GxInputStatus::PRESSED);
}

std::int32_t GxKeyManager::firstJustPressed() const
{
    return firstWithState(_keyListArray, GxInputStatus::JUST_PRESSED);
}

std::int32_t GxKeyManager::firstJustReleased() const
{
    return firstWithState(_keyListArray, GxInputStatus::JUST_RELEASED);
}

bool GxKeyManager::checkStatus(std::int32_t keyCode, std::int32_t status) const
{
    const GxInput* key = getKey(keyCode);
    return key != nullptr && key->hasState(status);
}

std::vector<GxInput*> GxKeyManager::getIsDown() const
{
    std::vector<GxInput*> down;
    for (const auto& key : _keyListArray)
        if (key->get_pressed())
            down.push_back(key.get());
    return down;
}

bool GxKeyManager::checkKeyArrayState(std::span<const std::int32_t> keys, std::int32_t state) const
{
    // An empty list gives false. PRESSED also matches a key that is just pressed, because hasState
    // decides.
    return std::any_of(keys.begin(), keys.end(), [&](std::int32_t code) { return checkStatus(code, state); });
}

bool GxKeyManager::inKeyArray(std::span<const std::int32_t> keys, const kit::KeyboardEvent& event) const
{
    const std::int32_t code = resolveKeyCode(event);
    // ANY in the list matches whatever code the event carries, even one with no registered key.
    return std::any_of(keys.begin(), keys.end(), [&](std::int32_t k) { return k == code || k == GxKey::ANY; });
}

GxInput* GxKeyManager::getKey(std::int32_t keyCode) const
{
    const auto found = _keyListMap.find(keyCode);
    return found == _keyListMap.end() ? nullptr : found->second;
}

void GxKeyManager::onKeyUp(kit::KeyboardEvent& event)
{
    handleKeyEvent(event, false);
}

void GxKeyManager::onKeyDown(kit::KeyboardEvent& event)
{
    handleKeyEvent(event, true);
}

std::int32_t GxKeyManager::resolveKeyCode(const kit::KeyboardEvent& event) const
{
    return event.keyCode;
}

void GxKeyManager::handlePreventDefaultKeys(std::int32_t keyCode, kit::KeyboardEvent& event) const
{
    const GxInput* key = getKey(keyCode);
    if (key == nullptr || preventDefaultKeys.empty())
        return;
    if (std::find(preventDefaultKeys.begin(), preventDefaultKeys.end(), key->ID) == preventDefaultKeys.end())
        return;
    event.stopImmediatePropagation();
    event.stopPropagation();
}

void GxKeyManager::updateKeyStates(std::int32_t keyCode, bool down)
{
    GxInput* key = getKey(keyCode);
    if (key == nullptr)
        return;
    // An entry here means the key went up for the platform while the game still has it as just
    // pressed.
    const auto held = std::find(_releasesHeld.begin(), _releasesHeld.end(), key);
    if (down)
    {
        // Down again before the held release came through: the key is simply still down.
        if (held != _releasesHeld.end())
            _releasesHeld.erase(held);
        else
            key->press();
        return;
    }
    // A tap whose press no step has seen yet: the release waits a step, so the game sees the key go down.
    if (key->current == GxInputStatus::JUST_PRESSED && key->last != GxInputStatus::JUST_PRESSED)
    {
        // A repeated key-up must not add the key twice, since a later key-down erases a single
        // entry.
        if (held == _releasesHeld.end())
            _releasesHeld.push_back(key);
        return;
    }
    key->release();
}

void GxKeyManager::update()
{
    // A held release comes through once one step has seen its press.
    std::erase_if(_releasesHeld,
                  [](GxInput* key)
                  {
                      // Both values are just pressed only after an update has run since the press.
                      // For a quick tap, the first update moves last from 0 to 2 and keeps the
                      // entry; the second releases the key, so current becomes -1 for that step;
                      // the third settles it to 0.
                      const bool seen =
                          key->current == GxInputStatus::JUST_PRESSED && key->last == GxInputStatus::JUST_PRESSED;
                      if (seen)
                          key->release();
                      // An entry is also dropped when the key has left the just-pressed state by
                      // another way, such as a direct write to current, as its release no longer
                      // has anything to wait for.
                      return seen || key->current != GxInputStatus::JUST_PRESSED;
                  });
    // Runs after the held releases: updating the keys first would set last to just pressed and let
    // a release through before any step had seen the press.
    for (const auto& key : _keyListArray)
        key->update();
}

void GxKeyManager::reset()
{
    // A tapped key whose release is still held is up already: released at once, as the mouse's buttons are,
    // rather than seen going up in the next state. Keys still down go up in the next step.
    for (GxInput* key : _releasesHeld)
        key->reset();
    _releasesHeld.clear();
    // Keys reset above stay released, because release gives just released only to a key that is
    // down.
    for (const auto& key : _keyListArray)
        key->release();
}

void GxKeyManager::onFocusLost()
{
    reset();
}

void GxKeyManager::destroy()
{
    // Listeners go first, so no event arrives while the keys are being dropped; the lists of plain
    // pointers are then emptied before the array that owns the keys.
    stopListening();
    _releasesHeld.clear();
    _keyListMap.clear();
    _keyListArray.clear();
}

void GxKeyManager::registerKey(std::int32_t code)
{
    if (_keyListMap.contains(code))
        return;
    // Each key is allocated on its own, so the pointers in the map stay valid when the array
    // grows.
    _keyListArray.push_back(std::make_unique<GxInput>(code));
    _keyListMap.emplace(code, _keyListArray.back().get());
}

void GxKeyManager::onKeyDownEvent(kit::Event& event)
{
    if (auto* key = dynamic_cast<kit::KeyboardEvent*>(&event))
        onKeyDown(*key);
}

void GxKeyManager::onKeyUpEvent(kit::Event& event)
{
    if (auto* key = dynamic_cast<kit::KeyboardEvent*>(&event))
        onKeyUp(*key);
}

void GxKeyManager::handleKeyEvent(kit::KeyboardEvent& event, bool down)
{
    const std::int32_t code = resolveKeyCode(event);
    // Done before enabled is tested, so a disabled manager still stops the listed keys' events.
    handlePreventDefaultKeys(code, event);
    // The events arrive between frames and change the key at once; the next update settles it.
    if (enabled)
        updateKeyStates(code, down);
}

void GxKeyManager::stopListening()
{
    // A stage that has been closed took its listeners along.
    if (const auto stage = _stage.lock())
    {
        // The listener is bound anew from the same object and method as in the constructor, to
        // name the one to remove.
        stage->removeEventListener(kit::KeyboardEvent::KEY_DOWN, Listener::bind(this, &GxKeyManager::onKeyDownEvent));
        stage->removeEventListener(kit::KeyboardEvent::KEY_UP, Listener::bind(this, &GxKeyManager::onKeyUpEvent));
    }
    // Makes a second call do nothing, as when the destructor follows destroy.
    _stage.reset();
}
