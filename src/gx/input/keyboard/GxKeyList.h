// The key lists the game reads keys through by name: `GxG::keys->justPressed->get_ENTER()`. Each property
// is the list's check for that key's code.
#pragma once
#include "gx/input/GxBaseKeyList.h"
#include "gx/input/keyboard/GxKey.h"

#include <optional>
#include <string_view>

// Gives every key a getter of its own, so a misspelt key does not compile, while getProperty takes
// the name at run time and reports a wrong one as std::nullopt. Both ways end in check() with the
// same code: get_ENTER() and getProperty("ENTER") both check 13. The class adds no state to its
// base. A new key is found by getProperty as soon as it has a row in the name table, but its
// getter has to be written here by hand.
class GxKeyList : public GxBaseKeyList
{
public:
    // Both arguments go straight to the base class. The status is what sets one list of this class
    // apart from another, since their getters are the same.
    GxKeyList(std::int32_t status, GxKeyManager* keyManager);

    /// A key property read by its name ("ENTER", "ANY" ...); std::nullopt for a name that is no property.
    [[nodiscard]] std::optional<bool> getProperty(std::string_view name) const;

    // The letter getters pass only the key's code, so get_A() checks 65 and says nothing about
    // Shift or the case of a typed character. There is no get_ANY here: getProperty calls the one
    // inherited from the base class.
    [[nodiscard]] bool get_A() const { return check(GxKey::A); }
    [[nodiscard]] bool get_B() const { return check(GxKey::B); }
    [[nodiscard]] bool get_C() const { return check(GxKey::C); }
    [[nodiscard]] bool get_D() const { return check(GxKey::D); }
    [[nodiscard]] bool get_E() const { return check(GxKey::E); }
    [[nodiscard]] bool get_F() const { return check(GxKey::F); }
    [[nodiscard]] bool get_G() const { return check(GxKey::G); }
    [[nodiscard]] bool get_H() const { return check(GxKey::H); }
    [[nodiscard]] bool get_I() const { return check(GxKey::I); }
    [[nodiscard]] bool get_J() const { return check(GxKey::J); }
    [[nodiscard]] bool get_K() const { return check(GxKey::K); }
    [[nodiscard]] bool get_L() const { return check(GxKey::L); }
    [[nodiscard]] bool get_M() const { return check(GxKey::M); }
    [[nodiscard]] bool get_N() const { return check(GxKey::N); }
    [[nodiscard]] bool get_O() const { return check(GxKey::O); }
    [[nodiscard]] bool get_P() const { return check(GxKey::P); }
    [[nodiscard]] bool get_Q() const { return check(GxKey::Q); }
    [[nodiscard]] bool get_R() const { return check(GxKey::R); }
    [[nodiscard]] bool get_S() const { return check(GxKey::S); }
    [[nodiscard]] bool get_T() const { return check(GxKey::T); }
    [[nodiscard]] bool get_U() const { return check(GxKey::U); }
    [[nodiscard]] bool get_V() const { return check(GxKey::V); }
    [[nodiscard]] bool get_W() const { return check(GxKey::W); }
    [[nodiscard]] bool get_X() const { return check(GxKey::X); }
    [[nodiscard]] bool get_Y() const { return check(GxKey::Y); }
    [[nodiscard]] bool get_Z() const { return check(GxKey::Z); }
    // Digits above the letters, codes 48 to 57. They are apart from the number pad: get_ONE()
    // checks 49 and get_NUMPADONE() checks 97, so a game that accepts either key must ask both.
    [[nodiscard]] bool get_ZERO() const { return check(GxKey::ZERO); }
    [[nodiscard]] bool get_ONE() const { return check(GxKey::ONE); }
    [[nodiscard]] bool get_TWO() const { return check(GxKey::TWO); }
    [[nodiscard]] bool get_THREE() const { return check(GxKey::THREE); }
    [[nodiscard]] bool get_FOUR() const { return check(GxKey::FOUR); }
    [[nodiscard]] bool get_FIVE() const { return check(GxKey::FIVE); }
    [[nodiscard]] bool get_SIX() const { return check(GxKey::SIX); }
    [[nodiscard]] bool get_SEVEN() const { return check(GxKey::SEVEN); }
    [[nodiscard]] bool get_EIGHT() const { return check(GxKey::EIGHT); }
    [[nodiscard]] bool get_NINE() const { return check(GxKey::NINE); }
    // Checks 33. The keyboard's correction table gives this code to events that arrive as the pair
    // 0_73, and likewise leads 0_67 to PAGEDOWN, 0_65 to END and 0_64 to INSERT.
    [[nodiscard]] bool get_PAGEUP() const { return check(GxKey::PAGEUP); }
    [[nodiscard]] bool get_PAGEDOWN() const { return check(GxKey::PAGEDOWN); }
    [[nodiscard]] bool get_HOME() const { return check(GxKey::HOME); }
    [[nodiscard]] bool get_END() const { return check(GxKey::END); }
    [[nodiscard]] bool get_INSERT() const { return check(GxKey::INSERT); }
    [[nodiscard]] bool get_ESCAPE() const { return check(GxKey::ESCAPE); }
    // Checks 189 only; the minus of the number pad is 109 and has its own getter.
    [[nodiscard]] bool get_MINUS() const { return check(GxKey::MINUS); }
    // Checks 187, again apart from the number pad, whose plus is 107. Whether Shift is down plays
    // no part in the code.
    [[nodiscard]] bool get_PLUS() const { return check(GxKey::PLUS); }
    [[nodiscard]] bool get_DELETE() const { return check(GxKey::DELETE); }
    [[nodiscard]] bool get_BACKSPACE() const { return check(GxKey::BACKSPACE); }
    // Checks 219. The keyboard also gives this code to the event pair 123_222, and gives RBRACKET,
    // 221, to 125_187.
    [[nodiscard]] bool get_LBRACKET() const { return check(GxKey::LBRACKET); }
    [[nodiscard]] bool get_RBRACKET() const { return check(GxKey::RBRACKET); }
    [[nodiscard]] bool get_BACKSLASH() const { return check(GxKey::BACKSLASH); }
    [[nodiscard]] bool get_CAPSLOCK() const { return check(GxKey::CAPSLOCK); }
    [[nodiscard]] bool get_SEMICOLON() const { return check(GxKey::SEMICOLON); }
    [[nodiscard]] bool get_QUOTE() const { return check(GxKey::QUOTE); }
    [[nodiscard]] bool get_ENTER() const { return check(GxKey::ENTER); }
    // A modifier is checked like any other key. No getter joins two keys, so a combination such as
    // Control with a letter takes two checks, often on two lists: one for the held modifier and
    // one for the letter just pressed.
    [[nodiscard]] bool get_SHIFT() const { return check(GxKey::SHIFT); }
    [[nodiscard]] bool get_COMMA() const { return check(GxKey::COMMA); }
    [[nodiscard]] bool get_PERIOD() const { return check(GxKey::PERIOD); }
    // Checks 191. The correction table also turns the pair 47_79 into this code, 47 being the
    // character '/'. The key table has no separate number pad key for division, so such an event
    // counts as SLASH.
    [[nodiscard]] bool get_SLASH() const { return check(GxKey::SLASH); }
    [[nodiscard]] bool get_GRAVEACCENT() const { return check(GxKey::GRAVEACCENT); }
    [[nodiscard]] bool get_CONTROL() const { return check(GxKey::CONTROL); }
    [[nodiscard]] bool get_ALT() const { return check(GxKey::ALT); }
    [[nodiscard]] bool get_SPACE() const { return check(GxKey::SPACE); }
    // The arrows check 38, 40, 37 and 39 in the order of these four getters.
    [[nodiscard]] bool get_UP() const { return check(GxKey::UP); }
    [[nodiscard]] bool get_DOWN() const { return check(GxKey::DOWN); }
    [[nodiscard]] bool get_LEFT() const { return check(GxKey::LEFT); }
    [[nodiscard]] bool get_RIGHT() const { return check(GxKey::RIGHT); }
    [[nodiscard]] bool get_TAB() const { return check(GxKey::TAB); }
    // Checks 301, the largest code in the table.
    [[nodiscard]] bool get_PRINTSCREEN() const { return check(GxKey::PRINTSCREEN); }
    // The function keys check 112 to 123. Events with the pairs 0_80 to 0_90 are corrected to F1
    // to F11.
    [[nodiscard]] bool get_F1() const { return check(GxKey::F1); }
    [[nodiscard]] bool get_F2() const { return check(GxKey::F2); }
    [[nodiscard]] bool get_F3() const { return check(GxKey::F3); }
    [[nodiscard]] bool get_F4() const { return check(GxKey::F4); }
    [[nodiscard]] bool get_F5() const { return check(GxKey::F5); }
    [[nodiscard]] bool get_F6() const { return check(GxKey::F6); }
    [[nodiscard]] bool get_F7() const { return check(GxKey::F7); }
    [[nodiscard]] bool get_F8() const { return check(GxKey::F8); }
    [[nodiscard]] bool get_F9() const { return check(GxKey::F9); }
    [[nodiscard]] bool get_F10() const { return check(GxKey::F10); }
    [[nodiscard]] bool get_F11() const { return check(GxKey::F11); }
    [[nodiscard]] bool get_F12() const { return check(GxKey::F12); }
    // The number pad digits check 96 to 105. Zero stands after nine here but first in the name
    // table; the order of the getters has no effect, since each names its own code.
    [[nodiscard]] bool get_NUMPADONE() const { return check(GxKey::NUMPADONE); }
    [[nodiscard]] bool get_NUMPADTWO() const { return check(GxKey::NUMPADTWO); }
    [[nodiscard]] bool get_NUMPADTHREE() const { return check(GxKey::NUMPADTHREE); }
    [[nodiscard]] bool get_NUMPADFOUR() const { return check(GxKey::NUMPADFOUR); }
    [[nodiscard]] bool get_NUMPADFIVE() const { return check(GxKey::NUMPADFIVE); }
    [[nodiscard]] bool get_NUMPADSIX() const { return check(GxKey::NUMPADSIX); }
    [[nodiscard]] bool get_NUMPADSEVEN() const { return check(GxKey::NUMPADSEVEN); }
    [[nodiscard]] bool get_NUMPADEIGHT() const { return check(GxKey::NUMPADEIGHT); }
    [[nodiscard]] bool get_NUMPADNINE() const { return check(GxKey::NUMPADNINE); }
    [[nodiscard]] bool get_NUMPADZERO() const { return check(GxKey::NUMPADZERO); }
    // The operators of the number pad check 109, 107, 110 and 106, never the codes of the
    // punctuation keys. NUMPADPERIOD in particular is neither PERIOD, 190, nor DELETE, 46.
    [[nodiscard]] bool get_NUMPADMINUS() const { return check(GxKey::NUMPADMINUS); }
    [[nodiscard]] bool get_NUMPADPLUS() const { return check(GxKey::NUMPADPLUS); }
    [[nodiscard]] bool get_NUMPADPERIOD() const { return check(GxKey::NUMPADPERIOD); }
    [[nodiscard]] bool get_NUMPADMULTIPLY() const { return check(GxKey::NUMPADMULTIPLY); }
};
