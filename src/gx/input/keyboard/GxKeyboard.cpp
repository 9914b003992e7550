/*
 * Sets up the engine's keys, turns platform key events into engine codes, and saves and restores
 * key states for replays. The constructor registers the keys and fills the correction map that
 * resolveKeyCode searches for each event. record() and playback() work on those registered keys,
 * so a recorded code finds its key again.
 */
#include "gx/input/keyboard/GxKeyboard.h"

#include "gx/input/GxInput.h"
#include "gx/input/keyboard/GxKey.h"

#include "kit/KeyboardEvent.h"

#include <cstdio>

namespace
{
// Some events carry a key code that means another key: 0_80 has key code 80, which is P, and is
// corrected to F1. The character code tells apart events that share a key code: 0_64 is INSERT but
// 48_64 is NUMPADZERO. A row must be written exactly as resolveKeyCode prints it, in decimal
// without padding.
const struct
{
    const char* text;
    std::int32_t code;
} NATIVE_CORRECTION[] = {
    {"0_64", GxKey::INSERT},
    {"0_65", GxKey::END},
    {"0_67", GxKey::PAGEDOWN},
    {"0_69", GxKey::NONE},
    {"0_73", GxKey::PAGEUP},
    {"0_266", GxKey::DELETE},
    {"123_222", GxKey::LBRACKET},
    {"125_187", GxKey::RBRACKET},
    {"126_233", GxKey::GRAVEACCENT},
    {"0_80", GxKey::F1},
    {"0_81", GxKey::F2},
    {"0_82", GxKey::F3},
    {"0_83", GxKey::F4},
    {"0_84", GxKey::F5},
    {"0_85", GxKey::F6},
    {"0_86", GxKey::F7},
    {"0_87", GxKey::F8},
    {"0_88", GxKey::F9},
    {"0_89", GxKey::F10},
    {"0_90", GxKey::F11},
    {"48_224", GxKey::ZERO},
    {"49_38", GxKey::ONE},
    {"50_233", GxKey::TWO},
    {"51_34", GxKey::THREE},
    {"52_222", GxKey::FOUR},
    {"53_40", GxKey::FIVE},
    {"54_189", GxKey::SIX},
    {"55_232", GxKey::SEVEN},
    {"56_95", GxKey::EIGHT},
    {"57_231", GxKey::NINE},
    {"48_64", GxKey::NUMPADZERO},
    {"49_65", GxKey::NUMPADONE},
    {"50_66", GxKey::NUMPADTWO},
    {"51_67", GxKey::NUMPADTHREE},
    {"52_68", GxKey::NUMPADFOUR},
    {"53_69", GxKey::NUMPADFIVE},
    {"54_70", GxKey::NUMPADSIX},
    {"55_71", GxKey::NUMPADSEVEN},
    {"56_72", GxKey::NUMPADEIGHT},
    {"57_73", GxKey::NUMPADNINE},
    {"43_75", GxKey::NUMPADPLUS},
    {"45_77", GxKey::NUMPADMINUS},
    {"47_79", GxKey::SLASH},
    {"46_78", GxKey::NUMPADPERIOD},
    {"42_74", GxKey::NUMPADMULTIPLY},
};
} // namespace

// ANY is in the name table but is a wildcard, so it is skipped and 93 keys are registered out of
// 94 rows.
GxKeyboard::GxKeyboard()
{
    // Table order, so that firstPressed and record() answer the same in every build.
    for (const GxKey::Name& key : GxKey::names())
        if (key.code != GxKey::ANY && key.code != GxKey::NONE)
            registerKey(key.code);
    for (const auto& entry : NATIVE_CORRECTION)
        _nativeCorrection.emplace(entry.text, entry.code);
}

std::int32_t GxKeyboard::resolveKeyCode(const kit::KeyboardEvent& event) const
{
    // Built on the stack: a key event allocates nothing.
    char text[32];
    const int length = std::snprintf(text, sizeof text, "%d_%d", event.charCode, event.keyCode);
    // snprintf returns the length it wanted, so a result of 32 or more means the text was cut; the
    // uncorrected code is used then.
    if (length <= 0 || static_cast<std::size_t>(length) >= sizeof text)
        return event.keyCode;
    const auto found = _nativeCorrection.find(std::string_view(text, static_cast<std::size_t>(length)));
    // A pair without a row keeps its key code: 97_65 stays 65, A. The row 0_69 gives NONE, for
    // which no key is registered.
    return found == _nativeCorrection.end() ? event.keyCode : found->second;
}

std::optional<std::vector<CodeValuePair>> GxKeyboard::record() const
{
    std::vector<CodeValuePair> pairs;
    for (const auto& key : _keyListArray)
        if (key->get_pressed())
            pairs.emplace_back(key->ID, key->current);
    if (pairs.empty())
        return std::nullopt;
    return pairs;
}

void GxKeyboard::playback(const std::vector<CodeValuePair>& keyRecord)
{
    // Writes the state straight into the key, with no key event; getKey gives null for an
    // unregistered code.
    for (const CodeValuePair& pair : keyRecord)
        if (GxInput* key = getKey(pair.code))
            key->current = pair.value;
}

const core::ClassInfo& GxKeyboard::CLASS_INFO()
{
    static const core::ClassInfo info("gx.input.keyboard.GxKeyboard", nullptr, nullptr);
    return info;
}
