// Key codes as integers: the named constants of the engine's 93 keys, and the maps between names and codes.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// Holds only constants and static lookups. Codes are plain integers, so they can be stored,
// compared and recorded without conversion, but nothing stops a caller from passing a number that
// is no key.
class GxKey
{
public:
    // No object of this class can be made; everything is reached through GxKey:: itself.
    GxKey() = delete;

    // One row of the name table. It stays a plain aggregate, so that the whole table can be a
    // compile-time constant.
    struct Name
    {
        // Points to a string literal in the table; nobody frees it.
        const char* name;
        std::int32_t code;
    };

    /// Matches every key in GxKeyManager::inKeyArray; no key input has this code.
    static constexpr std::int32_t ANY = -2;
    /// No key; in neither map.
    static constexpr std::int32_t NONE = -1;
    // The letters are the upper-case ASCII codes without gaps, so a letter is 65 plus its place: Z
    // is 65 + 25 = 90.
    static constexpr std::int32_t A = 65;
    static constexpr std::int32_t B = 66;
    static constexpr std::int32_t C = 67;
    static constexpr std::int32_t D = 68;
    static constexpr std::int32_t E = 69;
    static constexpr std::int32_t F = 70;
    static constexpr std::int32_t G = 71;
    static constexpr std::int32_t H = 72;
    static constexpr std::int32_t I = 73;
    static constexpr std::int32_t J = 74;
    static constexpr std::int32_t K = 75;
    static constexpr std::int32_t L = 76;
    static constexpr std::int32_t M = 77;
    static constexpr std::int32_t N = 78;
    static constexpr std::int32_t O = 79;
    static constexpr std::int32_t P = 80;
    static constexpr std::int32_t Q = 81;
    static constexpr std::int32_t R = 82;
    static constexpr std::int32_t S = 83;
    static constexpr std::int32_t T = 84;
    static constexpr std::int32_t U = 85;
    static constexpr std::int32_t V = 86;
    static constexpr std::int32_t W = 87;
    static constexpr std::int32_t X = 88;
    static constexpr std::int32_t Y = 89;
    static constexpr std::int32_t Z = 90;
    // The digits are the codes of the characters '0' to '9', so digit n is 48 + n. The number pad
    // has its own codes: SEVEN is 55, NUMPADSEVEN is 103.
    static constexpr std::int32_t ZERO = 48;
    static constexpr std::int32_t ONE = 49;
    static constexpr std::int32_t TWO = 50;
    static constexpr std::int32_t THREE = 51;
    static constexpr std::int32_t FOUR = 52;
    static constexpr std::int32_t FIVE = 53;
    static constexpr std::int32_t SIX = 54;
    static constexpr std::int32_t SEVEN = 55;
    static constexpr std::int32_t EIGHT = 56;
    static constexpr std::int32_t NINE = 57;
    static constexpr std::int32_t PAGEUP = 33;
    static constexpr std::int32_t PAGEDOWN = 34;
    // HOME is 36 and END is 35, so these two do not follow the order they are listed in.
    static constexpr std::int32_t HOME = 36;
    static constexpr std::int32_t END = 35;
    static constexpr std::int32_t INSERT = 45;
    static constexpr std::int32_t ESCAPE = 27;
    // Punctuation does not use character codes. The character '-' is 45, but 45 here is INSERT; in
    // the same way '.' is 46, which is DELETE, while PERIOD is 190.
    static constexpr std::int32_t MINUS = 189;
    static constexpr std::int32_t PLUS = 187;
    static constexpr std::int32_t DELETE = 46;
    // BACKSPACE, like TAB 9, ENTER 13, ESCAPE 27 and SPACE 32, has the same value as its ASCII
    // character.
    static constexpr std::int32_t BACKSPACE = 8;
    static constexpr std::int32_t LBRACKET = 219;
    static constexpr std::int32_t RBRACKET = 221;
    static constexpr std::int32_t BACKSLASH = 220;
    static constexpr std::int32_t CAPSLOCK = 20;
    static constexpr std::int32_t SEMICOLON = 186;
    static constexpr std::int32_t QUOTE = 222;
    static constexpr std::int32_t ENTER = 13;
    // SHIFT, CONTROL and ALT have one code each; no constant tells a left key from a right one.
    static constexpr std::int32_t SHIFT = 16;
    static constexpr std::int32_t COMMA = 188;
    static constexpr std::int32_t PERIOD = 190;
    static constexpr std::int32_t SLASH = 191;
    static constexpr std::int32_t GRAVEACCENT = 192;
    static constexpr std::int32_t CONTROL = 17;
    static constexpr std::int32_t ALT = 18;
    static constexpr std::int32_t SPACE = 32;
    // By number the arrows run LEFT 37, UP 38, RIGHT 39, DOWN 40, which differs from the order
    // listed here.
    static constexpr std::int32_t UP = 38;
    static constexpr std::int32_t DOWN = 40;
    static constexpr std::int32_t LEFT = 37;
    static constexpr std::int32_t RIGHT = 39;
    static constexpr std::int32_t TAB = 9;
    // The one code above 255: it does not fit in a byte, and an array of 256 entries indexed by
    // key code would be too short for it.
    static constexpr std::int32_t PRINTSCREEN = 301;
    // The function keys run without gaps, so Fn is 111 + n: F5 is 116 and F12 is 123.
    static constexpr std::int32_t F1 = 112;
    static constexpr std::int32_t F2 = 113;
    static constexpr std::int32_t F3 = 114;
    static constexpr std::int32_t F4 = 115;
    static constexpr std::int32_t F5 = 116;
    static constexpr std::int32_t F6 = 117;
    static constexpr std::int32_t F7 = 118;
    static constexpr std::int32_t F8 = 119;
    static constexpr std::int32_t F9 = 120;
    static constexpr std::int32_t F10 = 121;
    static constexpr std::int32_t F11 = 122;
    static constexpr std::int32_t F12 = 123;
    // Number pad digit n is 96 + n, so NUMPADNINE is 105.
    static constexpr std::int32_t NUMPADZERO = 96;
    static constexpr std::int32_t NUMPADONE = 97;
    static constexpr std::int32_t NUMPADTWO = 98;
    static constexpr std::int32_t NUMPADTHREE = 99;
    static constexpr std::int32_t NUMPADFOUR = 100;
    static constexpr std::int32_t NUMPADFIVE = 101;
    static constexpr std::int32_t NUMPADSIX = 102;
    static constexpr std::int32_t NUMPADSEVEN = 103;
    static constexpr std::int32_t NUMPADEIGHT = 104;
    static constexpr std::int32_t NUMPADNINE = 105;
    // The operators follow the digits as multiply 106, plus 107, minus 109 and period 110; 108 has
    // no constant, so a loop over this range must not expect a key at every number.
    static constexpr std::int32_t NUMPADMINUS = 109;
    static constexpr std::int32_t NUMPADPLUS = 107;
    static constexpr std::int32_t NUMPADPERIOD = 110;
    static constexpr std::int32_t NUMPADMULTIPLY = 106;

    /// ANY and then the 93 keys, in the order of the table; the keyboard registers its keys in this order.
    [[nodiscard]] static std::span<const Name> names();
    /// Name to code: ANY and the 93 keys.
    [[nodiscard]] static const std::map<std::string, std::int32_t, std::less<>>& fromStringMap();
    /// Code to name, the exact inverse of fromStringMap.
    [[nodiscard]] static const std::map<std::int32_t, std::string>& toStringMap();
    /// The code of the upper-cased name; NONE for a name that is not in the table.
    [[nodiscard]] static std::int32_t fromString(std::string_view name);
    /// The name of code; std::nullopt for a code without one.
    [[nodiscard]] static std::optional<std::string> toString(std::int32_t code);
};
