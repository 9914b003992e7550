// The engine's keyboard (GxG::keys): the key manager with the 93 keys of the GxKey table, registered in table
// order, and a correction of the platform codes that some keys arrive with, chosen by the event's pair of
// character code and key code.
#pragma once
#include "gx/input/GxKeyManager.h"
#include "gx/input/keyboard/GxKeyList.h"
#include "gx/system/replay/CodeValuePair.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

class GxKeyboard : public GxTypedKeyManager<GxKeyList>
{
public:
    /// Listens to the stage's key events and registers the 93 keys.
    GxKeyboard();

    /// The event's key code, corrected when its "charCode_keyCode" text is in the correction table.
    [[nodiscard]] std::int32_t resolveKeyCode(const kit::KeyboardEvent& event) const override;
    /// One pair (code, state) per held key in registration order; std::nullopt when no key is held.
    [[nodiscard]] std::optional<std::vector<CodeValuePair>> record() const;
    /// Sets each listed key's current state to the pair's value; other keys and unregistered codes are left.
    void playback(const std::vector<CodeValuePair>& keyRecord);

    [[nodiscard]] static const core::ClassInfo& CLASS_INFO();
    [[nodiscard]] const core::ClassInfo* classInfo() const override { return &CLASS_INFO(); }

    /// The correction table: "charCode_keyCode" in decimal to the code to use.
    std::map<std::string, std::int32_t, std::less<>> _nativeCorrection;
};
