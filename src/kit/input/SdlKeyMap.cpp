/*
 * Finds an SDL key's codes by trying a chain of lookups, the first match deciding. The keypad and
 * digit row are tested by scancode, the key's place; then letters, punctuation and named keys by
 * keycode, what the layout puts there; then letters and punctuation by place again, for keys the
 * layout gives no known code. The helper lookups answer with key code 0 for a key that is not
 * theirs, which sends keyCodesOf on to the next step. Nothing is kept between calls.
 */
#include "kit/input/SdlKeyMap.h"

#include <SDL2/SDL.h>

namespace kit
{
namespace
{
constexpr int STANDARD = 0, LEFT = 1, RIGHT = 2, NUMPAD = 3;

// A code point that a key types as text (no control characters, no SDL pseudo-keys).
bool isPrintable(SDL_Keycode sym)
{
    // SDL sets the mask bit in keycodes of keys without a character, such as F1, and 0x110000 is
    // one past the last Unicode code point. So 0xE9 (é) passes, while Tab (9), Delete (127) and
    // the control range 0x80 to 0x9F do not.
    return sym >= 32 && sym != 127 && (sym < 0x80 || sym > 0x9F) && sym < 0x110000 && (sym & SDLK_SCANCODE_MASK) == 0;
}

// Goes by the character the layout types unshifted, so a key typing ';' is 186 wherever it sits. A
// character outside this list, such as ':', gives 0 and is left to the later steps.
int punctuationCode(SDL_Keycode sym)
{
    switch (sym)
    {
    case ';':
        return 186;
    case '=':
        return 187;
    case ',':
        return 188;
    case '-':
        return 189;
    case '.':
        return 190;
    case '/':
        return 191;
    case '`':
        return 192;
    case '[':
        return 219;
    case '\\':
        return 220;
    case ']':
        return 221;
    case '\'':
        return 222;
    default:
        return 0;
    }
}

// The punctuation key at that place, with the character it has on a US layout.
KeyCodes punctuationAt(SDL_Scancode sc)
{
    switch (sc)
    {
    case SDL_SCANCODE_SEMICOLON:
        return {186, ';', STANDARD};
    case SDL_SCANCODE_EQUALS:
        return {187, '=', STANDARD};
    case SDL_SCANCODE_COMMA:
        return {188, ',', STANDARD};
    case SDL_SCANCODE_MINUS:
        return {189, '-', STANDARD};
    case SDL_SCANCODE_PERIOD:
        return {190, '.', STANDARD};
    case SDL_SCANCODE_SLASH:
        return {191, '/', STANDARD};
    case SDL_SCANCODE_GRAVE:
        return {192, '`', STANDARD};
    case SDL_SCANCODE_LEFTBRACKET:
        return {219, '[', STANDARD};
    case SDL_SCANCODE_BACKSLASH:
        return {220, '\\', STANDARD};
    case SDL_SCANCODE_RIGHTBRACKET:
        return {221, ']', STANDARD};
    case SDL_SCANCODE_APOSTROPHE:
        return {222, '\'', STANDARD};
    default:
        return {};
    }
}

// Works from the place alone, so Num Lock makes no difference: keypad 7 is always 103 with '7'.
KeyCodes keypadAt(SDL_Scancode sc)
{
    switch (sc)
    {
    case SDL_SCANCODE_KP_0:
        return {96, '0', NUMPAD};
    case SDL_SCANCODE_KP_1:
        return {97, '1', NUMPAD};
    case SDL_SCANCODE_KP_2:
        return {98, '2', NUMPAD};
    case SDL_SCANCODE_KP_3:
        return {99, '3', NUMPAD};
    case SDL_SCANCODE_KP_4:
        return {100, '4', NUMPAD};
    case SDL_SCANCODE_KP_5:
        return {101, '5', NUMPAD};
    case SDL_SCANCODE_KP_6:
        return {102, '6', NUMPAD};
    case SDL_SCANCODE_KP_7:
        return {103, '7', NUMPAD};
    case SDL_SCANCODE_KP_8:
        return {104, '8', NUMPAD};
    case SDL_SCANCODE_KP_9:
        return {105, '9', NUMPAD};
    case SDL_SCANCODE_KP_MULTIPLY:
        return {106, '*', NUMPAD};
    case SDL_SCANCODE_KP_PLUS:
        return {107, '+', NUMPAD};
    case SDL_SCANCODE_KP_MINUS:
        return {109, '-', NUMPAD};
    case SDL_SCANCODE_KP_PERIOD:
        return {110, '.', NUMPAD};
    case SDL_SCANCODE_KP_DIVIDE:
        return {111, '/', NUMPAD};
    // Shares code 13 with the main Return key; only the location tells the two apart.
    case SDL_SCANCODE_KP_ENTER:
        return {13, 13, NUMPAD};
    default:
        return {};
    }
}

KeyCodes namedKey(SDL_Keycode sym)
{
    // SDL numbers F1 to F12 in one run, so F5 is 112 + 4 = 116. Keys from F13 up match nothing
    // further on and end with key code 0.
    if (sym >= SDLK_F1 && sym <= SDLK_F12)
        return {112 + static_cast<int>(sym - SDLK_F1), 0, STANDARD};
    switch (sym)
    {
    case SDLK_RETURN:
        return {13, 13, STANDARD};
    case SDLK_ESCAPE:
        return {27, 27, STANDARD};
    case SDLK_BACKSPACE:
        return {8, 8, STANDARD};
    case SDLK_TAB:
        return {9, 9, STANDARD};
    case SDLK_SPACE:
        return {32, ' ', STANDARD};
    // The character is given here because isPrintable refuses 127.
    case SDLK_DELETE:
        return {46, 127, STANDARD};
    case SDLK_CAPSLOCK:
        return {20, 0, STANDARD};
    case SDLK_PRINTSCREEN:
        return {301, 0, STANDARD};
    case SDLK_INSERT:
        return {45, 0, STANDARD};
    case SDLK_HOME:
        return {36, 0, STANDARD};
    case SDLK_END:
        return {35, 0, STANDARD};
    case SDLK_PAGEUP:
        return {33, 0, STANDARD};
    case SDLK_PAGEDOWN:
        return {34, 0, STANDARD};
    case SDLK_LEFT:
        return {37, 0, STANDARD};
    case SDLK_UP:
        return {38, 0, STANDARD};
    case SDLK_RIGHT:
        return {39, 0, STANDARD};
    case SDLK_DOWN:
        return {40, 0, STANDARD};
    // The two keys of a modifier pair share one key code and differ in location only.
    case SDLK_LSHIFT:
        return {16, 0, LEFT};
    case SDLK_RSHIFT:
        return {16, 0, RIGHT};
    case SDLK_LCTRL:
        return {17, 0, LEFT};
    case SDLK_RCTRL:
        return {17, 0, RIGHT};
    case SDLK_LALT:
        return {18, 0, LEFT};
    case SDLK_RALT:
        return {18, 0, RIGHT};
    default:
        return {};
    }
}
} // namespace

KeyCodes keyCodesOf(const SDL_Keysym& key)
{
    const SDL_Scancode sc = key.scancode;
    const SDL_Keycode sym = key.sym;

    // The keypad and the digit row report by place: on many layouts the digit row types symbols unshifted.
    if (const KeyCodes keypad = keypadAt(sc); keypad.keyCode != 0)
        return keypad;
    // SDL orders the digit row's scancodes 1 to 9 and then 0, so this range covers all ten, and 0
    // needs its own case below.
    if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_0)
    {
        const int digit = sc == SDL_SCANCODE_0 ? 0 : static_cast<int>(sc - SDL_SCANCODE_1) + 1;
        // The key code is the digit's, the character the layout's: on a French layout the 1 key
        // types '&' and gives 49 with '&'. Without a printable character the digit itself stands
        // in.
        return {48 + digit, isPrintable(sym) ? static_cast<int>(sym) : '0' + digit, STANDARD};
    }
    // Letters and punctuation follow the layout, so the key that types "p" is P wherever it sits.
    if (sym >= 'a' && sym <= 'z')
        return {static_cast<int>(sym) - 32, static_cast<int>(sym), STANDARD};
    // Tested before the letter places, so that a key at M's place which types ',' is 188 and not
    // M.
    if (const int code = punctuationCode(sym); code != 0)
        return {code, static_cast<int>(sym), STANDARD};
    // Also ahead of the place tests: a letter key remapped to Escape reports 27.
    if (const KeyCodes named = namedKey(sym); named.keyCode != 0)
        return named;
    // A layout without Latin letters: the key at a letter's place is that letter.
    if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z)
    {
        // Letter scancodes run from A to Z without gaps: on a Russian layout the key at Q's place
        // types 'й', its offset is 16, and it gives 'Q' with 'q'.
        const int letter = static_cast<int>(sc - SDL_SCANCODE_A);
        // The Latin character, never an ASCII symbol: some (character, key) pairs mean other keys to the engine.
        return {'A' + letter, 'a' + letter, STANDARD};
    }
    if (KeyCodes punctuation = punctuationAt(sc); punctuation.keyCode != 0)
    {
        // Only a character past ASCII replaces the US one. The German 'ö' at the semicolon's place
        // gives 186 with 0xF6, but a ':' at the period's place gives 190 with '.'.
        if (isPrintable(sym) && sym >= 0x80)
            punctuation.charCode = static_cast<int>(sym);
        return punctuation;
    }
    // No key code fits, yet a character is still reported: the extra key of many European
    // keyboards that types '<' gives 0 with '<'.
    return {0, isPrintable(sym) ? static_cast<int>(sym) : 0, STANDARD};
}
} // namespace kit
