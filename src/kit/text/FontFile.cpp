#include "kit/text/FontFile.h"

#include "kit/FileReader.h"

#include "core/Error.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BZIP2_H
#include FT_LZW_H

#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <string_view>

namespace kit
{
namespace
{
// An sfnt file opens with a 12-byte header and one 16-byte record per table: tag, checksum, offset, length.
constexpr std::size_t TABLE_DIRECTORY = 12;
constexpr std::size_t TABLE_RECORD = 16;
constexpr std::size_t CAP = FileReader::MAX_FONT_BYTES;
constexpr std::size_t CHUNK = std::size_t{1} << 16;

std::uint32_t bigEndian(std::span<const std::uint8_t> bytes, std::size_t at, int count)
{
    std::uint32_t value = 0;
    for (int i = 0; i < count; ++i)
        value = value << 8 | bytes[at + static_cast<std::size_t>(i)];
    return value;
}

const char* compressionOf(FontFileKind kind)
{
    return kind == FontFileKind::Gzip ? "gzip" : kind == FontFileKind::Lzw ? "LZW" : "bzip2";
}

std::string mebibytes(std::size_t bytes)
{
    return std::to_string(bytes >> 20) + " MiB";
}

std::string compressedFont(FontFileKind kind)
{
    return std::string("the ") + compressionOf(kind) + "-compressed font";
}

[[noreturn]] void refuseUnpackedSize(FontFileKind kind, const std::string& sourceName)
{
    throw core::Error(sourceName + ": " + compressedFont(kind) + " unpacks to more than the " + mebibytes(CAP) +
                      " a font may hold");
}

// A gzip stream is read with zlib, which tells a stream cut short from one that ends: FreeType's reader gives
// what it unpacked before the cut as if that were all.
std::vector<std::uint8_t> gunzipped(std::span<const std::uint8_t> packed, const std::string& sourceName)
{
    z_stream stream{};
    if (inflateInit2(&stream, 15 + 16) != Z_OK)
        throw core::Error(sourceName + ": the gzip-compressed font does not open: zlib did not start");
    const struct Closer
    {
        z_stream& stream;
        ~Closer() { inflateEnd(&stream); }
    } closer{stream};
    stream.next_in = const_cast<Bytef*>(packed.data()); // zlib only reads it
    stream.avail_in = static_cast<uInt>(packed.size());
    std::vector<std::uint8_t> out;
    int status = Z_OK;
    while (status == Z_OK && out.size() <= CAP)
    {
        const std::size_t at = out.size();
        out.resize(at + CHUNK);
        stream.next_out = out.data() + at;
        stream.avail_out = static_cast<uInt>(CHUNK);
        status = inflate(&stream, Z_NO_FLUSH);
        out.resize(at + CHUNK - stream.avail_out);
    }
    if (out.size() > CAP)
        refuseUnpackedSize(FontFileKind::Gzip, sourceName);
    // No way on: its input ended before its stream did.
    if (status == Z_BUF_ERROR)
        throw core::Error(sourceName + ": the gzip-compressed font " +
                          (FontFile::kindOf(out) == FontFileKind::Pcf ? "holds a PCF font cut short" : "is cut short") +
                          ": its stream ends after " + std::to_string(out.size()) + " unpacked bytes");
    if (status != Z_STREAM_END)
        throw core::Error(sourceName + ": the gzip-compressed font is damaged: " +
                          (stream.msg != nullptr ? stream.msg : "zlib error " + std::to_string(status)));
    return out;
}

// LZW and bzip2 through FreeType's own streams; a .Z stream has no end mark, so one cut short reads as shorter.
std::vector<std::uint8_t> unpackedByFreeType(std::span<const std::uint8_t> packed, FontFileKind kind,
                                             const std::string& sourceName)
{
    FT_MemoryRec_ memory{nullptr, [](FT_Memory, long size) { return std::malloc(static_cast<std::size_t>(size)); },
                         [](FT_Memory, void* block) { std::free(block); },
                         [](FT_Memory, long, long size, void* block)
                         { return std::realloc(block, static_cast<std::size_t>(size)); }};
    FT_StreamRec source{};
    source.base = const_cast<unsigned char*>(packed.data()); // read only, as a memory stream
    source.size = packed.size();
    source.memory = &memory;
    FT_StreamRec stream{};
    const FT_Error error =
        kind == FontFileKind::Lzw ? FT_Stream_OpenLZW(&stream, &source) : FT_Stream_OpenBzip2(&stream, &source);
    if (error == FT_Err_Unimplemented_Feature)
        throw core::Error(sourceName + ": " + compressedFont(kind) +
                          " cannot be read: this FreeType is built without " + compressionOf(kind));
    if (error != 0)
        throw core::Error(sourceName + ": " + compressedFont(kind) + " does not open: " + FontFile::describe(error));
    const struct Closer
    {
        FT_StreamRec& stream;
        ~Closer()
        {
            if (stream.close != nullptr)
                stream.close(&stream);
        }
    } closer{stream};
    std::vector<std::uint8_t> out;
    while (out.size() <= CAP)
    {
        const std::size_t at = out.size();
        out.resize(at + CHUNK);
        std::size_t got = 0;
        if (stream.read != nullptr)
            got = stream.read(&stream, at, out.data() + at, CHUNK);
        else if (at < stream.size) // a small file FreeType unpacked whole
        {
            got = std::min(CHUNK, static_cast<std::size_t>(stream.size) - at);
            std::copy_n(stream.base + at, got, out.data() + at);
        }
        out.resize(at + got);
        if (got == 0)
            break;
    }
    if (out.size() > CAP)
        refuseUnpackedSize(kind, sourceName);
    return out;
}

// A compressed font is unpacked here to no more than a font file may hold: FreeType would inflate it again at every
// glyph read, to any size. FreeType reads only PCF fonts compressed.
std::vector<std::uint8_t> unpacked(std::span<const std::uint8_t> packed, FontFileKind kind,
                                   const std::string& sourceName)
{
    std::vector<std::uint8_t> out =
        kind == FontFileKind::Gzip ? gunzipped(packed, sourceName) : unpackedByFreeType(packed, kind, sourceName);
    if (FontFile::kindOf(out) != FontFileKind::Pcf)
        throw core::Error(sourceName + ": " + compressedFont(kind) +
                          " holds no PCF font, the only kind read compressed");
    return out;
}

// A WOFF font unpacks to the size its header gives, which may be far past what the file holds.
void checkUnpackedSize(std::span<const std::uint8_t> bytes, const std::string& sourceName)
{
    constexpr std::size_t TOTAL_SFNT_SIZE = 16;
    if (bytes.size() < TOTAL_SFNT_SIZE + 4)
        return; // FreeType refuses a header cut short
    const std::uint32_t size = bigEndian(bytes, TOTAL_SFNT_SIZE, 4);
    if (size > FileReader::MAX_FONT_BYTES)
        throw core::Error(sourceName + ": the WOFF font unpacks to " + std::to_string(size) + " bytes, past the " +
                          mebibytes(FileReader::MAX_FONT_BYTES) + " a font may hold");
}

// A font file cut short still opens when the tables read at opening lie before the cut, and then draws nothing
// of the glyphs past it: every table the directory at offset lists must lie inside the file.
void checkDirectory(std::span<const std::uint8_t> bytes, std::size_t offset, const std::string& sourceName)
{
    if (bytes.size() < offset + TABLE_DIRECTORY)
        throw core::Error(sourceName + ": the font file is cut short in its table directory");
    const std::size_t tables = bigEndian(bytes, offset + 4, 2);
    if (bytes.size() < offset + TABLE_DIRECTORY + TABLE_RECORD * tables)
        throw core::Error(sourceName + ": the font file is cut short in its table directory");
    for (std::size_t i = 0; i < tables; ++i)
    {
        const std::size_t record = offset + TABLE_DIRECTORY + TABLE_RECORD * i;
        const std::uint64_t end = std::uint64_t{bigEndian(bytes, record + 8, 4)} + bigEndian(bytes, record + 12, 4);
        if (end > bytes.size())
            throw core::Error(sourceName + ": the font file is cut short: its table \"" +
                              std::string(reinterpret_cast<const char*>(&bytes[record]), 4) + "\" ends at byte " +
                              std::to_string(end) + " of " + std::to_string(bytes.size()));
    }
}
} // namespace

FontFileKind FontFile::kindOf(std::span<const std::uint8_t> bytes)
{
    if (bytes.size() >= 4)
        switch (bigEndian(bytes, 0, 4))
        {
        case 0x00010000:
        case 0x4F54544F: // OTTO
        case 0x74727565: // true
        case 0x74797031: // typ1
            return FontFileKind::Sfnt;
        case 0x74746366: // ttcf
            return FontFileKind::Collection;
        case 0x774F4646: // wOFF
        case 0x774F4632: // wOF2
            return FontFileKind::Woff;
        case 0x01666370: // PCF's own tag, "\1fcp"
            return FontFileKind::Pcf;
        default:
            break;
        }
    const auto startsWith = [bytes](std::string_view tag)
    { return bytes.size() >= tag.size() && std::equal(tag.begin(), tag.end(), bytes.begin()); };
    if (startsWith("STARTFONT"))
        return FontFileKind::Bdf;
    if (startsWith("%!") || startsWith("\x80\x01"))
        return FontFileKind::Type1;
    if (bytes.size() >= 2 && bytes[0] == 0x1F && bytes[1] == 0x8B)
        return FontFileKind::Gzip;
    if (bytes.size() >= 2 && bytes[0] == 0x1F && bytes[1] == 0x9D)
        return FontFileKind::Lzw;
    if (bytes.size() >= 3 && bytes[0] == 'B' && bytes[1] == 'Z' && bytes[2] == 'h')
        return FontFileKind::Bzip2;
    return FontFileKind::Other;
}

std::string FontFile::nameOf(FontFileKind kind)
{
    switch (kind)
    {
    case FontFileKind::Collection:
        return "the font collection";
    case FontFileKind::Woff:
        return "the WOFF font";
    case FontFileKind::Pcf:
        return "the PCF font";
    case FontFileKind::Bdf:
        return "the BDF font";
    case FontFileKind::Type1:
        return "the Type 1 font";
    default:
        return "the font";
    }
}

std::shared_ptr<const std::vector<std::uint8_t>>
FontFile::prepared(std::shared_ptr<const std::vector<std::uint8_t>> bytes, FontFileKind kind,
                   const std::string& sourceName)
{
    if (kind == FontFileKind::Gzip || kind == FontFileKind::Lzw || kind == FontFileKind::Bzip2)
        return std::make_shared<const std::vector<std::uint8_t>>(unpacked(*bytes, kind, sourceName));
    if (kind == FontFileKind::Woff)
        checkUnpackedSize(*bytes, sourceName);
    return bytes;
}

void FontFile::checkTables(std::span<const std::uint8_t> bytes, FontFileKind kind, const std::string& sourceName)
{
    if (kind == FontFileKind::Sfnt)
        checkDirectory(bytes, 0, sourceName);
    else if (kind == FontFileKind::Collection)
    {
        // A collection is read as its first font, whose directory lies where the collection's header says.
        constexpr std::size_t FIRST_OFFSET = 12;
        if (bytes.size() < FIRST_OFFSET + 4)
            throw core::Error(sourceName + ": the font collection is cut short in its header");
        checkDirectory(bytes, bigEndian(bytes, FIRST_OFFSET, 4), sourceName);
    }
}

// Debian builds FreeType without FT_Error_String's table, so the table is made here from its header.
std::string FontFile::describe(int error)
{
    if (const char* text = FT_Error_String(error))
        return text;
#undef FTERRORS_H_
#define FT_ERROR_START_LIST                                                                                            \
    switch (error)                                                                                                     \
    {
#define FT_ERRORDEF(e, v, s)                                                                                           \
    case v:                                                                                                            \
        return s;
#define FT_ERROR_END_LIST }
#include FT_ERRORS_H
    return "FreeType error " + std::to_string(error);
}
} // namespace kit
