// How a face finds the glyph of a character: through its Unicode map, else through the map of its own encoding
// (a BDF or PCF registry, a Windows font's charset, an sfnt's legacy map), each character converted to that
// encoding's code with iconv. Kit-internal: only kit .cpp files include it.
#pragma once
#include <cstdint>
#include <string>

struct FT_FaceRec_;

namespace kit
{
class CharacterMap
{
public:
    /// Selects the face's map; throws core::Error "<sourceName>: <why>" for a face of no map, or one in an
    /// encoding no character of Unicode can be converted to.
    CharacterMap(FT_FaceRec_* face, const std::string& sourceName);
    ~CharacterMap();
    CharacterMap(const CharacterMap&) = delete;
    CharacterMap& operator=(const CharacterMap&) = delete;

    /// The face's glyph of the character; 0 when it has none, or its encoding does not hold the character.
    [[nodiscard]] std::uint32_t glyphOf(char32_t c) const;
    /// The encoding codes are converted to, as iconv names it; empty when the map is Unicode's.
    [[nodiscard]] const std::string& encoding() const { return _encoding; }

private:
    // How a character's bytes in the encoding make the code the face's map is read with.
    enum class Codes
    {
        Unicode, // the character itself
        Bytes,   // its bytes, first most significant
        Rows94,  // a 94 x 94 set as X fonts give it: row and column, each its EUC byte less 0x80
        Symbol   // a symbol font's own codes: the character, else the private-use code 0xF000 past it
    };
    [[nodiscard]] std::uint32_t codeOf(char32_t c) const;

    FT_FaceRec_* _face = nullptr;
    Codes _codes = Codes::Unicode;
    std::string _encoding;
    int _rowsPrefix = 0;        // Rows94: the EUC byte that opens the set's codes (JIS X 0212's 0x8F), else 0
    void* _converter = nullptr; // iconv_t, from UTF-32 to the encoding
};
} // namespace kit
