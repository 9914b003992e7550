#include "kit/text/CharacterMap.h"

#include "core/Error.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BDF_H
#include FT_FONT_FORMATS_H
#include FT_WINFONTS_H

#include <iconv.h>

#include <algorithm>
#include <bit>
#include <cctype>
#include <string_view>
#include <vector>

namespace kit
{
namespace
{
constexpr const char* UTF32 = std::endian::native == std::endian::little ? "UTF-32LE" : "UTF-32BE";
const auto NO_CONVERTER = reinterpret_cast<iconv_t>(-1);

std::string upper(std::string_view text)
{
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return out;
}

// What a face's own encoding is, and how its characters' codes are made.
struct Encoding
{
    std::string name;                    // as the face names it, for a refusal
    std::vector<std::string> iconvNames; // tried in order; none for a face whose codes are Unicode's
    bool rows94 = false;
    int rowsPrefix = 0;
    bool symbol = false;
    bool unmappable = false; // a set of the font's own, with no characters of Unicode
};

// An X font's registry and encoding: "ISO8859-2", "KOI8-R", "Microsoft-CP1251", "JISX0208.1983-0".
Encoding xEncoding(const std::string& registry, const std::string& encoding)
{
    Encoding out;
    out.name = registry + "-" + encoding;
    const std::string reg = upper(registry);
    const std::string enc = upper(encoding);
    // The sets of 94 x 94 characters, read through the EUC that holds them; their "-1" fonts are in EUC itself.
    const struct
    {
        std::string_view registry;
        const char* euc;
        int prefix;
    } ROWS94[] = {
        {"JISX0208", "EUC-JP", 0}, {"JISX0212", "EUC-JP", 0x8F}, {"GB2312", "EUC-CN", 0}, {"KSC5601", "EUC-KR", 0}};
    const std::string set = reg.substr(0, reg.find('.'));
    for (const auto& rows : ROWS94)
        if (set == rows.registry)
        {
            out.iconvNames = {rows.euc};
            out.rows94 = enc != "1";
            out.rowsPrefix = rows.prefix;
            return out;
        }
    if (enc == "FONTSPECIFIC" || reg == "FONTSPECIFIC" || reg.starts_with("SUNOL") || reg == "DEC")
    {
        out.unmappable = true;
        return out;
    }
    if (set == "ISO646")
        out.iconvNames = {"ASCII"};
    else if (set == "JISX0201")
        out.iconvNames = {"SHIFT_JIS"}; // whose single bytes are JIS X 0201's
    else if (set == "TIS620")
        out.iconvNames = {"TIS-620"};
    // Else the name as it stands, then its encoding alone ("Microsoft-CP1251"), then its registry ("BIG5-0").
    out.iconvNames.insert(out.iconvNames.end(), {reg + "-" + enc, enc, set});
    return out;
}

// A Windows font's charset, as its header gives it.
Encoding windowsEncoding(int charset)
{
    Encoding out;
    out.name = "Windows charset " + std::to_string(charset);
    const struct
    {
        int charset;
        const char* iconvName;
    } CHARSETS[] = {{FT_WinFNT_ID_CP1252, "CP1252"}, {FT_WinFNT_ID_DEFAULT, "CP1252"}, {FT_WinFNT_ID_MAC, "MACINTOSH"},
                    {FT_WinFNT_ID_CP932, "CP932"},   {FT_WinFNT_ID_CP949, "CP949"},    {FT_WinFNT_ID_CP1361, "JOHAB"},
                    {FT_WinFNT_ID_CP936, "GBK"},     {FT_WinFNT_ID_CP950, "BIG5"},     {FT_WinFNT_ID_CP1253, "CP1253"},
                    {FT_WinFNT_ID_CP1254, "CP1254"}, {FT_WinFNT_ID_CP1258, "CP1258"},  {FT_WinFNT_ID_CP1255, "CP1255"},
                    {FT_WinFNT_ID_CP1256, "CP1256"}, {FT_WinFNT_ID_CP1257, "CP1257"},  {FT_WinFNT_ID_CP1251, "CP1251"},
                    {FT_WinFNT_ID_CP874, "CP874"},   {FT_WinFNT_ID_CP1250, "CP1250"},  {FT_WinFNT_ID_OEM, "CP437"}};
    for (const auto& c : CHARSETS)
        if (c.charset == charset)
            out.iconvNames = {c.iconvName};
    // The symbol charset and any other: a set of the font's own.
    out.unmappable = out.iconvNames.empty();
    return out;
}

// An sfnt's or a Type 1 font's legacy map, when it has no Unicode one.
Encoding charmapEncoding(FT_Encoding encoding)
{
    Encoding out;
    if (encoding == FT_ENCODING_MS_SYMBOL)
    {
        out.name = "Windows symbol";
        out.symbol = true;
        return out;
    }
    const struct
    {
        FT_Encoding encoding;
        const char* name;
        const char* iconvName;
    } LEGACY[] = {{FT_ENCODING_APPLE_ROMAN, "Mac Roman", "MACINTOSH"},
                  {FT_ENCODING_SJIS, "Shift JIS", "CP932"},
                  {FT_ENCODING_PRC, "GB 2312", "GBK"},
                  {FT_ENCODING_BIG5, "Big5", "BIG5"},
                  {FT_ENCODING_WANSUNG, "Wansung", "CP949"},
                  {FT_ENCODING_JOHAB, "Johab", "JOHAB"},
                  {FT_ENCODING_ADOBE_LATIN_1, "Adobe Latin 1", "ISO-8859-1"}};
    for (const auto& legacy : LEGACY)
        if (legacy.encoding == encoding)
            return {legacy.name, {legacy.iconvName}};
    // Any other, named by its tag ("ADOB", "lat2"): no encoding iconv is told of.
    const auto tag = static_cast<std::uint32_t>(encoding);
    out.name = tag == 0 ? "none"
                        : std::string{static_cast<char>(tag >> 24), static_cast<char>(tag >> 16 & 0xFF),
                                      static_cast<char>(tag >> 8 & 0xFF), static_cast<char>(tag & 0xFF)};
    out.unmappable = true;
    return out;
}

// The map the face's codes are read with when it has no Unicode one: the only one of a BDF, PCF or Windows font,
// else the first whose encoding is known.
FT_CharMap legacyMap(FT_Face face, Encoding& encoding)
{
    if (face->num_charmaps == 0)
        return nullptr;
    const std::string_view format = FT_Get_Font_Format(face);
    const char* xEncodingName = nullptr;
    const char* xRegistry = nullptr;
    FT_WinFNT_HeaderRec header;
    if (format == "BDF" || format == "PCF")
    {
        // One that names no registry: its codes are taken as Unicode's, whose first 128 are ASCII's.
        if (FT_Get_BDF_Charset_ID(face, &xEncodingName, &xRegistry) == 0 && xRegistry != nullptr &&
            xEncodingName != nullptr)
            encoding = xEncoding(xRegistry, xEncodingName);
    }
    else if (FT_Get_WinFNT_Header(face, &header) == 0)
        encoding = windowsEncoding(header.charset);
    else
    {
        for (FT_Int i = 0; i < face->num_charmaps; ++i)
            if (encoding = charmapEncoding(face->charmaps[i]->encoding); !encoding.unmappable)
                return face->charmaps[i];
        encoding = charmapEncoding(face->charmaps[0]->encoding);
    }
    return face->charmaps[0];
}
} // namespace

CharacterMap::CharacterMap(FT_FaceRec_* face, const std::string& sourceName) : _face(face)
{
    if (FT_Select_Charmap(_face, FT_ENCODING_UNICODE) == 0)
        return;
    Encoding encoding;
    const FT_CharMap map = legacyMap(_face, encoding);
    if (map == nullptr)
        throw core::Error(sourceName + ": the font has no character map");
    if (encoding.unmappable)
        throw core::Error(sourceName + ": the font's encoding, " + encoding.name +
                          ", is a set of its own: no character can be mapped to it");
    if (FT_Set_Charmap(_face, map) != 0)
        throw core::Error(sourceName + ": the font's character map does not open");
    if (encoding.symbol)
    {
        _codes = Codes::Symbol;
        return;
    }
    for (const std::string& name : encoding.iconvNames)
        if (const iconv_t converter = iconv_open(name.c_str(), UTF32); converter != NO_CONVERTER)
        {
            _converter = converter;
            _encoding = name;
            _codes = encoding.rows94 ? Codes::Rows94 : Codes::Bytes;
            _rowsPrefix = encoding.rowsPrefix;
            return;
        }
    if (!encoding.iconvNames.empty())
        throw core::Error(sourceName + ": the font's encoding, " + encoding.name +
                          ", is none iconv converts to: its characters cannot be mapped");
}

CharacterMap::~CharacterMap()
{
    if (_converter != nullptr)
        iconv_close(static_cast<iconv_t>(_converter));
}

std::uint32_t CharacterMap::glyphOf(char32_t c) const
{
    if (_codes == Codes::Symbol)
    {
        // A symbol font's codes lie at 0xF020-0xF0FF, which a text's bytes 0x20-0xFF stand for.
        const FT_UInt own = FT_Get_Char_Index(_face, c);
        return own != 0 || c > 0xFF ? own : FT_Get_Char_Index(_face, 0xF000 + c);
    }
    const std::uint32_t code = codeOf(c);
    return code != 0 || c == 0 ? FT_Get_Char_Index(_face, code) : 0;
}

std::uint32_t CharacterMap::codeOf(char32_t c) const
{
    if (_codes == Codes::Unicode)
        return c;
    const auto converter = static_cast<iconv_t>(_converter);
    char32_t in = c;
    char bytes[8];
    auto* inAt = reinterpret_cast<char*>(&in);
    std::size_t inLeft = sizeof in;
    char* outAt = bytes;
    std::size_t outLeft = sizeof bytes;
    iconv(converter, nullptr, nullptr, nullptr, nullptr); // each character from the initial state
    if (iconv(converter, &inAt, &inLeft, &outAt, &outLeft) == static_cast<std::size_t>(-1) ||
        iconv(converter, nullptr, nullptr, &outAt, &outLeft) == static_cast<std::size_t>(-1))
        return 0; // the encoding does not hold it
    const auto length = static_cast<std::size_t>(outAt - bytes);
    const auto byte = [&bytes](std::size_t i)
    { return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])); };
    if (_codes == Codes::Rows94)
    {
        // Two bytes of the set's half of the EUC, after its opening byte if it has one.
        const std::size_t first = _rowsPrefix != 0 ? 1 : 0;
        if (length != first + 2 || (first == 1 && byte(0) != static_cast<std::uint32_t>(_rowsPrefix)) ||
            byte(first) < 0xA1 || byte(first + 1) < 0xA1)
            return 0;
        return (byte(first) & 0x7F) << 8 | (byte(first + 1) & 0x7F);
    }
    if (length == 0 || length > 4)
        return 0;
    std::uint32_t code = 0;
    for (std::size_t i = 0; i < length; ++i)
        code = code << 8 | byte(i);
    return code;
}
} // namespace kit
