// Kit-internal: the legacy key code, character code and key location of an SDL key. Letters follow the
// keyboard layout, the digit row and the keypad follow the key's place; a letter key never has character 0.
#pragma once

struct SDL_Keysym;

namespace kit
{
struct KeyCodes
{
    int keyCode = 0;     ///< 0 for a key the legacy table has no code for
    int charCode = 0;    ///< the unshifted character, 0 for keys without one
    int keyLocation = 0; ///< 0 standard, 1 left, 2 right, 3 numeric keypad
};

/// The codes of key; the same key always gives the same codes, whatever modifiers are held.
[[nodiscard]] KeyCodes keyCodesOf(const SDL_Keysym& key);
} // namespace kit
