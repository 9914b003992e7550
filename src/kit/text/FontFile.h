// What a font file is, from its first bytes, and what each kind is checked for or unpacked to before and after
// FreeType opens it. Kit-internal: only kit .cpp files include it.
#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace kit
{
enum class FontFileKind
{
    Sfnt,       // a TrueType or OpenType font: 0x00010000, "OTTO", "true" or "typ1"
    Collection, // "ttcf"
    Woff,       // "wOFF" or "wOF2"
    Pcf,
    Bdf,
    Type1, // PostScript: PFA or PFB
    Gzip,
    Lzw,
    Bzip2,
    Other // none of these: FreeType alone tells
};

class FontFile
{
public:
    [[nodiscard]] static FontFileKind kindOf(std::span<const std::uint8_t> bytes);
    /// What a refusal calls an unpacked font of the kind: "the PCF font"; "the font" for an sfnt, or one of no
    /// known kind.
    [[nodiscard]] static std::string nameOf(FontFileKind kind);
    /// The bytes FreeType is to open: a compressed font unpacked, to at most FileReader::MAX_FONT_BYTES, and
    /// holding a PCF font, the only kind read compressed; a WOFF font whose header unpacks past that refused; any
    /// other as given. Throws core::Error "<sourceName>: <fault>".
    [[nodiscard]] static std::shared_ptr<const std::vector<std::uint8_t>>
    prepared(std::shared_ptr<const std::vector<std::uint8_t>> bytes, FontFileKind kind, const std::string& sourceName);
    /// Once FreeType opened a font file or a collection: every table its directory (its first font's) lists lies
    /// inside the file, else core::Error "<sourceName>: <fault>".
    static void checkTables(std::span<const std::uint8_t> bytes, FontFileKind kind, const std::string& sourceName);
    /// FreeType's own words for one of its errors.
    [[nodiscard]] static std::string describe(int error);
};
} // namespace kit
