/*
 * Pairs key names with key codes in one constant table and answers lookups both ways. The two maps
 * are filled from that table on first use and kept for the rest of the program; fromString and
 * toString search them, while names() gives out the table itself in its own order. A change to a
 * row therefore reaches every lookup at once.
 */
#include "gx/input/keyboard/GxKey.h"

#include <array>

namespace
{
// The size 94 counts ANY and the 93 keys and must grow with the rows. Too many rows do not
// compile, but too few leave rows with a null name at the end, and the maps would build a
// std::string from that null pointer.
constexpr std::array<GxKey::Name, 94> NAMES = {{
    {"ANY", GxKey::ANY},
    {"A", GxKey::A},
    {"B", GxKey::B},
    {"C", GxKey::C},
    {"D", GxKey::D},
    {"E", GxKey::E},
    {"F", GxKey::F},
    {"G", GxKey::G},
    {"H", GxKey::H},
    {"I", GxKey::I},
    {"J", GxKey::J},
    {"K", GxKey::K},
    {"L", GxKey::L},
    {"M", GxKey::M},
    {"N", GxKey::N},
    {"O", GxKey::O},
    {"P", GxKey::P},
    {"Q", GxKey::Q},
    {"R", GxKey::R},
    {"S", GxKey::S},
    {"T", GxKey::T},
    {"U", GxKey::U},
    {"V", GxKey::V},
    {"W", GxKey::W},
    {"X", GxKey::X},
    {"Y", GxKey::Y},
    {"Z", GxKey::Z},
    {"ZERO", GxKey::ZERO},
    {"ONE", GxKey::ONE},
    {"TWO", GxKey::TWO},
    {"THREE", GxKey::THREE},
    {"FOUR", GxKey::FOUR},
    {"FIVE", GxKey::FIVE},
    {"SIX", GxKey::SIX},
    {"SEVEN", GxKey::SEVEN},
    {"EIGHT", GxKey::EIGHT},
    {"NINE", GxKey::NINE},
    {"PAGEUP", GxKey::PAGEUP},
    {"PAGEDOWN", GxKey::PAGEDOWN},
    {"HOME", GxKey::HOME},
    {"END", GxKey::END},
    {"INSERT", GxKey::INSERT},
    {"ESCAPE", GxKey::ESCAPE},
    {"MINUS", GxKey::MINUS},
    {"PLUS", GxKey::PLUS},
    {"DELETE", GxKey::DELETE},
    {"BACKSPACE", GxKey::BACKSPACE},
    {"LBRACKET", GxKey::LBRACKET},
    {"RBRACKET", GxKey::RBRACKET},
    {"BACKSLASH", GxKey::BACKSLASH},
    {"CAPSLOCK", GxKey::CAPSLOCK},
    {"SEMICOLON", GxKey::SEMICOLON},
    {"QUOTE", GxKey::QUOTE},
    {"ENTER", GxKey::ENTER},
    {"SHIFT", GxKey::SHIFT},
    {"COMMA", GxKey::COMMA},
    {"PERIOD", GxKey::PERIOD},
    {"SLASH", GxKey::SLASH},
    {"GRAVEACCENT", GxKey::GRAVEACCENT},
    {"CONTROL", GxKey::CONTROL},
    {"ALT", GxKey::ALT},
    {"SPACE", GxKey::SPACE},
    {"UP", GxKey::UP},
    {"DOWN", GxKey::DOWN},
    {"LEFT", GxKey::LEFT},
    {"RIGHT", GxKey::RIGHT},
    {"TAB", GxKey::TAB},
    {"PRINTSCREEN", GxKey::PRINTSCREEN},
    {"F1", GxKey::F1},
    {"F2", GxKey::F2},
    {"F3", GxKey::F3},
    {"F4", GxKey::F4},
    {"F5", GxKey::F5},
    {"F6", GxKey::F6},
    {"F7", GxKey::F7},
    {"F8", GxKey::F8},
    {"F9", GxKey::F9},
    {"F10", GxKey::F10},
    {"F11", GxKey::F11},
    {"F12", GxKey::F12},
    {"NUMPADZERO", GxKey::NUMPADZERO},
    {"NUMPADONE", GxKey::NUMPADONE},
    {"NUMPADTWO", GxKey::NUMPADTWO},
    {"NUMPADTHREE", GxKey::NUMPADTHREE},
    {"NUMPADFOUR", GxKey::NUMPADFOUR},
    {"NUMPADFIVE", GxKey::NUMPADFIVE},
    {"NUMPADSIX", GxKey::NUMPADSIX},
    {"NUMPADSEVEN", GxKey::NUMPADSEVEN},
    {"NUMPADEIGHT", GxKey::NUMPADEIGHT},
    {"NUMPADNINE", GxKey::NUMPADNINE},
    {"NUMPADMINUS", GxKey::NUMPADMINUS},
    {"NUMPADPLUS", GxKey::NUMPADPLUS},
    {"NUMPADPERIOD", GxKey::NUMPADPERIOD},
    {"NUMPADMULTIPLY", GxKey::NUMPADMULTIPLY},
}};
} // namespace

std::span<const GxKey::Name> GxKey::names()
{
    // The span points into the constant table, so it stays valid for the whole run.
    return NAMES;
}

const std::map<std::string, std::int32_t, std::less<>>& GxKey::fromStringMap()
{
    // Built once, at the first call, even when several threads arrive together; the returned
    // reference stays valid afterwards.
    static const std::map<std::string, std::int32_t, std::less<>> map = []
    {
        std::map<std::string, std::int32_t, std::less<>> made;
        // emplace keeps the first row of a repeated name and drops later ones silently.
        for (const Name& n : NAMES)
            made.emplace(n.name, n.code);
        return made;
    }();
    return map;
}

const std::map<std::int32_t, std::string>& GxKey::toStringMap()
{
    static const std::map<std::int32_t, std::string> map = []
    {
        std::map<std::int32_t, std::string> made;
        // Two names with one code would leave only the first here, and the maps would no longer be
        // inverses; the codes in the table are all different.
        for (const Name& n : NAMES)
            made.emplace(n.code, n.name);
        return made;
    }();
    return map;
}

std::int32_t GxKey::fromString(std::string_view name)
{
    // Every name in the table is at most 14 characters; a longer one cannot match.
    char upper[32];
    // Keeps the copy below inside the buffer: lengths 0 to 31 go on. An empty name copies nothing,
    // finds no row and ends as NONE too.
    if (name.size() >= sizeof upper)
        return NONE;
    for (std::size_t i = 0; i < name.size(); ++i)
    {
        const char c = name[i];
        // Only a to z change, whatever the locale: 'e' is 101 - 97 + 65 = 69, 'E'. So "enter" is
        // searched as "ENTER" and gives 13.
        upper[i] = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    }
    const auto& map = fromStringMap();
    // The buffer has no terminating zero, so the view carries the length. The map's transparent
    // comparison takes the view without building a string.
    const auto found = map.find(std::string_view(upper, name.size()));
    return found == map.end() ? NONE : found->second;
}

std::optional<std::string> GxKey::toString(std::int32_t code)
{
    const auto& map = toStringMap();
    const auto found = map.find(code);
    // NONE ends here, having no row, while ANY has one and gives "ANY".
    if (found == map.end())
        return std::nullopt;
    return found->second;
}
