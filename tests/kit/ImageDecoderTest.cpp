#include "kit/ImageDecoder.h"

#include "kit/HugePages.h"

#include "core/Error.h"

#include "support/TestImages.h"

#include <gtest/gtest.h>
#include <stb_image.h>
#include <stb_image_write.h>
#include <sys/resource.h>
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{
using kit::ImageDecoder;

// What the shared decoder makes of the bytes: ARGB pixels, or the message a failure gives.
struct Reference
{
    std::vector<std::uint32_t> pixels;
    int width = 0, height = 0;
    std::string error;
};

Reference sharedDecoder(const std::vector<std::uint8_t>& bytes, const std::string& name)
{
    Reference r;
    int channels = 0;
    stbi_uc* rgba =
        stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &r.width, &r.height, &channels, 4);
    if (rgba == nullptr)
    {
        const char* reason = stbi_failure_reason();
        r.error = name + ": cannot decode the image (" +
                  (reason != nullptr && *reason != '\0' ? reason : "damaged or incomplete data") + ")";
        return r;
    }
    const std::size_t count = static_cast<std::size_t>(r.width) * static_cast<std::size_t>(r.height);
    for (std::size_t i = 0; i < count; ++i)
    {
        const stbi_uc* p = rgba + i * 4;
        r.pixels.push_back(static_cast<std::uint32_t>(p[3]) << 24 | static_cast<std::uint32_t>(p[0]) << 16 |
                           static_cast<std::uint32_t>(p[1]) << 8 | p[2]);
    }
    stbi_image_free(rgba);
    return r;
}

Reference ownDecoder(const std::vector<std::uint8_t>& bytes, const std::string& name)
{
    Reference r;
    try
    {
        r.pixels = ImageDecoder::decodeArgb(bytes, name, r.width, r.height);
    }
    catch (const core::Error& e)
    {
        r.error = e.what();
        r.width = r.height = 0;
    }
    return r;
}

// Leaves the heap's free blocks full of a pattern, as earlier work would.
void scribbleOnTheHeap()
{
    for (std::size_t size = 64; size <= (std::size_t{1} << 19); size *= 2)
    {
        std::vector<std::uint8_t*> blocks;
        for (int i = 0; i < 4; ++i)
        {
            blocks.push_back(new std::uint8_t[size]);
            std::memset(blocks.back(), 0xA5, size);
        }
        for (std::uint8_t* block : blocks)
            delete[] block;
    }
}

// Leaves the kept large blocks full of a pattern, as an earlier decode would.
void scribbleOnTheKeptBlocks()
{
    std::vector<void*> blocks;
    for (const std::size_t size : {std::size_t{3} << 20, std::size_t{5} << 20, std::size_t{9} << 20})
    {
        blocks.push_back(kit::HugePages::allocate(size));
        std::memset(blocks.back(), 0xA5, size);
    }
    for (void* block : blocks)
        kit::HugePages::release(block);
}

// A whole picture decodes to the shared decoder's pixels; a damaged one fails for the same reason, or, when
// the decoder takes it, gives a picture of the same size (the shared decoder then shows whatever memory held).
void expectSame(const std::vector<std::uint8_t>& bytes, const std::string& what, bool whole = true)
{
    const Reference want = sharedDecoder(bytes, "picture.png");
    const Reference got = ownDecoder(bytes, "picture.png");
    EXPECT_EQ(got.error, want.error) << what;
    EXPECT_EQ(got.width, want.width) << what;
    EXPECT_EQ(got.height, want.height) << what;
    if (whole)
    {
        EXPECT_TRUE(got.pixels == want.pixels) << what << ": the pixels differ";
    }
    scribbleOnTheHeap();
    scribbleOnTheKeptBlocks();
    EXPECT_TRUE(ownDecoder(bytes, "picture.png").pixels == got.pixels) << what << ": decodes differently each time";
}

// Pixels of width x height with channels channels, of varied content (so they compress as pictures do).
std::vector<std::uint8_t> variedPixels(int width, int height, int channels)
{
    std::vector<std::uint8_t> raw(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) *
                                  static_cast<std::size_t>(channels));
    std::uint32_t seed = 12345;
    for (std::size_t i = 0; i < raw.size(); ++i)
    {
        seed = seed * 1103515245u + 12345u;
        // Mostly smooth, now and then a speck.
        raw[i] = static_cast<std::uint8_t>((seed >> 28) == 0 ? seed >> 16 : i / 7 % 256);
    }
    return raw;
}

std::vector<std::uint8_t> png(int width, int height, int channels)
{
    return kit::test::encodePng(width, height, channels, variedPixels(width, height, channels));
}

// A baseline JPEG of width x height in colour, of varied content.
std::vector<std::uint8_t> jpeg(int width, int height)
{
    std::vector<std::uint8_t> jpg;
    const auto append = [](void* context, void* data, int size)
    {
        const auto* bytes = static_cast<const std::uint8_t*>(data);
        static_cast<std::vector<std::uint8_t>*>(context)->insert(
            static_cast<std::vector<std::uint8_t>*>(context)->end(), bytes, bytes + size);
    };
    EXPECT_NE(stbi_write_jpg_to_func(append, &jpg, width, height, 3, variedPixels(width, height, 3).data(), 90), 0);
    return jpg;
}
// A PNG of one grey, whatever its size: the rows are deflated one at a time, so a picture of gigabytes takes a
// file of a few hundred kilobytes and no more memory than a row to make.
std::vector<std::uint8_t> solidGreyPng(int width, int height)
{
    std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    const auto put32 = [](std::vector<std::uint8_t>& out, std::uint32_t value)
    {
        for (int shift = 24; shift >= 0; shift -= 8)
            out.push_back(static_cast<std::uint8_t>(value >> shift));
    };
    const auto chunk = [&](const char* type, const std::vector<std::uint8_t>& data)
    {
        put32(png, static_cast<std::uint32_t>(data.size()));
        std::vector<std::uint8_t> typed(type, type + 4);
        typed.insert(typed.end(), data.begin(), data.end());
        png.insert(png.end(), typed.begin(), typed.end());
        put32(png, static_cast<std::uint32_t>(crc32(0, typed.data(), static_cast<uInt>(typed.size()))));
    };
    std::vector<std::uint8_t> header;
    put32(header, static_cast<std::uint32_t>(width));
    put32(header, static_cast<std::uint32_t>(height));
    header.insert(header.end(), {8, 0, 0, 0, 0}); // 8 bits of grey, no interlace
    chunk("IHDR", header);

    z_stream z{};
    EXPECT_EQ(deflateInit(&z, Z_BEST_SPEED), Z_OK);
    std::vector<std::uint8_t> row(static_cast<std::size_t>(width) + 1, 0x80);
    row[0] = 0; // no filter
    std::vector<std::uint8_t> compressed;
    std::uint8_t out[1 << 16];
    for (int y = 0; y <= height; ++y)
    {
        const bool last = y == height;
        z.next_in = last ? nullptr : row.data();
        z.avail_in = last ? 0 : static_cast<uInt>(row.size());
        do
        {
            z.next_out = out;
            z.avail_out = sizeof out;
            (void)deflate(&z, last ? Z_FINISH : Z_NO_FLUSH);
            compressed.insert(compressed.end(), out, out + (sizeof out - z.avail_out));
        } while (z.avail_out == 0);
    }
    deflateEnd(&z);
    chunk("IDAT", compressed);
    chunk("IEND", {});
    return png;
}

// A picture file of the test data.
std::vector<std::uint8_t> dataFile(const std::string& name)
{
    std::ifstream in(std::string(MARROWICK_TEST_DATA) + "/kit/bitmap-é/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The most the process's resident memory has ever been, in bytes.
std::int64_t peakResidentBytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<std::int64_t>(usage.ru_maxrss) * 1024;
}
} // namespace

TEST(ImageDecoder, GivesThePixelsTheSharedDecoderGives)
{
    // Every channel count, small pictures and ones whose buffers are large enough for huge pages.
    const struct
    {
        int width, height, channels;
    } CASES[] = {{1, 1, 4}, {3, 2, 1}, {5, 4, 2}, {7, 3, 3}, {2, 9, 4}, {700, 705, 4}, {1100, 1000, 3}};
    for (const auto& c : CASES)
        expectSame(png(c.width, c.height, c.channels), std::to_string(c.width) + "x" + std::to_string(c.height) +
                                                           " with " + std::to_string(c.channels) + " channels");

    const std::vector<std::uint8_t> jpg = dataFile("solid.jpg");
    ASSERT_FALSE(jpg.empty());
    expectSame(jpg, "a JPG");
}

TEST(ImageDecoder, DamagedPicturesFailWithTheSharedDecodersReasonsOrDecodeTheSameEveryTime)
{
    const std::vector<std::uint8_t> whole = png(40, 30, 4);
    // Cut short at every length, and one byte spoilt at places across the file; cut or spoilt in its 8-byte
    // signature, it is no PNG.
    const auto expectDamaged = [](const std::vector<std::uint8_t>& bytes, bool signatureWhole, const std::string& what)
    {
        if (signatureWhole)
            expectSame(bytes, what, false);
        else
            EXPECT_EQ(ownDecoder(bytes, "picture.png").error,
                      "picture.png: the picture's format is not one the game reads (PNG or JPEG)")
                << what;
    };
    for (std::size_t size = 1; size < whole.size(); size += size < 64 ? 1 : 37)
        expectDamaged(std::vector<std::uint8_t>(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size)),
                      size >= 8, "cut to " + std::to_string(size) + " bytes");
    for (std::size_t at = 0; at < whole.size(); at += 29)
    {
        std::vector<std::uint8_t> spoilt = whole;
        spoilt[at] = static_cast<std::uint8_t>(spoilt[at] ^ 0x5A);
        expectDamaged(spoilt, at >= 8, "byte " + std::to_string(at) + " spoilt");
    }
    EXPECT_EQ(ownDecoder({}, "none.png").error, "none.png: no image data");

    // Large ones, whose blocks are kept from one decode for the next.
    const std::vector<std::uint8_t> large = png(1100, 1000, 3);
    for (const std::size_t at : {large.size() / 3, large.size() / 2, large.size() * 9 / 10})
    {
        expectSame(std::vector<std::uint8_t>(large.begin(), large.begin() + static_cast<std::ptrdiff_t>(at)),
                   "a large picture cut to " + std::to_string(at) + " bytes", false);
        std::vector<std::uint8_t> spoilt = large;
        spoilt[at] = static_cast<std::uint8_t>(spoilt[at] ^ 0x5A);
        expectSame(spoilt, "a large picture with byte " + std::to_string(at) + " spoilt", false);
    }
}

TEST(ImageDecoder, ALargePictureDecodedAgainMapsNoNewBlock)
{
    const std::vector<std::uint8_t> bytes = png(1100, 1000, 3);
    kit::HugePages::releaseSpare();
    int width = 0, height = 0;
    const std::vector<std::uint32_t> first = ImageDecoder::decodeArgb(bytes, "large.png", width, height);
    const std::size_t mapped = kit::HugePages::mappedCount();
    EXPECT_GT(kit::HugePages::spareBytes(), 0u) << "the decoder's blocks are kept";
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(ImageDecoder::decodeArgb(bytes, "large.png", width, height) == first) << "decode " << i + 2;
    EXPECT_EQ(kit::HugePages::mappedCount(), mapped) << "blocks mapped by decoding the same picture again";
    kit::HugePages::releaseSpare();
}

// The decoder allocates what a picture's header declares, and a file of a megabyte can declare gigabytes: a
// picture past the caps is refused from its header, naming the file and the cap it passes, before anything is
// decoded; one at the caps goes on to the decoder.
TEST(ImageDecoder, APicturePastTheCapsIsRefusedFromItsHeaderNamingTheCap)
{
    const std::string side = " pixels, a side over the 4096 px a picture may have";
    const std::string pixels = " pixels, more than the 3840 x 2160 pixels a picture may hold in all";
    const std::string gl = " pixels, a side over the 64 px the GL's textures take";
    const struct
    {
        const char* label;
        int width, height;
        int glSide;         // the GL context's limit; 0: none made
        std::string refusal; // empty: taken
    } CASES[] = {
        {"a gigapixel", 16000, 16000, 0, side},
        {"one side over", 4097, 1, 0, side},
        {"the other side over", 1, 4097, 0, side},
        {"a texture's size, more pixels in all", 4096, 2048, 0, pixels},
        {"one row more than a 4K screen", 3840, 2161, 0, pixels},
        {"one side over a GL context's limit", 65, 2, 64, gl},
        {"the other side over it", 2, 65, 64, gl},
        {"over both sides' caps", 4097, 4097, 64, gl},
        {"a side at the cap", 4096, 1, 0, ""},
        {"the other side at the cap", 1, 4096, 0, ""},
        {"a 4K screen", 3840, 2160, 0, ""},
        {"a side and the pixels at their caps", 4096, 2025, 0, ""},
        {"at the GL context's limit", 64, 64, 64, ""},
    };
    for (const auto& c : CASES)
    {
        // A header declaring the size over the pixels of a small picture: decoded, it would be found short.
        std::vector<std::uint8_t> bytes = png(2, 2, 4);
        for (int i = 0; i < 4; ++i)
        {
            bytes[16 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(c.width >> (24 - 8 * i));
            bytes[20 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(c.height >> (24 - 8 * i));
        }
        ImageDecoder::setTextureSideLimit(c.glSide);
        const std::string error = ownDecoder(bytes, "big.png").error;
        ImageDecoder::setTextureSideLimit(0);
        if (c.refusal.empty())
            EXPECT_EQ(error.rfind("big.png: cannot decode the image", 0), 0u) << c.label << ": " << error;
        else
            EXPECT_EQ(error, "big.png: the picture is " + std::to_string(c.width) + " x " + std::to_string(c.height) +
                                 c.refusal)
                << c.label;
    }
    EXPECT_EQ(ImageDecoder::sideLimit(), ImageDecoder::MAX_SIDE);

    // A GL context taking more keeps the picture's own cap; a real picture at a context's limit decodes.
    ImageDecoder::setTextureSideLimit(16384);
    EXPECT_EQ(ImageDecoder::sideLimit(), ImageDecoder::MAX_SIDE);
    ImageDecoder::setTextureSideLimit(64);
    const Reference taken = ownDecoder(png(64, 64, 4), "square.png");
    ImageDecoder::setTextureSideLimit(0);
    EXPECT_EQ(taken.error, "");
    EXPECT_EQ(taken.width, 64);
}

// What decoding costs, measured in a process of its own: the largest picture taken decodes within a few times
// its pixels' bytes, and a valid picture over the bound, which would have cost gigabytes, next to nothing.
TEST(ImageDecoder, PeakMemoryStaysBoundedWhateverThePictureDeclares)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto decodeWithin = [](int width, int height, std::int64_t boundBytes, bool taken)
    {
        const std::vector<std::uint8_t> bytes = solidGreyPng(width, height);
        const std::int64_t before = peakResidentBytes();
        const Reference got = ownDecoder(bytes, "solid.png");
        const std::int64_t grown = peakResidentBytes() - before;
        const bool decoded = got.error.empty() && got.width == width && got.height == height && !got.pixels.empty() &&
                             got.pixels.back() == 0xFF808080u;
        std::fprintf(stderr, "%dx%d: peak grew by %lld bytes (at most %lld); %s\n", width, height,
                     static_cast<long long>(grown), static_cast<long long>(boundBytes),
                     decoded ? "decoded" : got.error.c_str());
        std::exit(grown <= boundBytes && decoded == taken ? 0 : 1);
    };
    const int largestHeight = static_cast<int>(ImageDecoder::MAX_PIXELS / 3840);
    const std::int64_t largestPixelBytes = ImageDecoder::MAX_PIXELS * 4;
    EXPECT_EXIT(decodeWithin(3840, largestHeight, 4 * largestPixelBytes, true), ::testing::ExitedWithCode(0), "");
    EXPECT_EXIT(decodeWithin(8192, 8192, std::int64_t{16} << 20, false), ::testing::ExitedWithCode(0), "");
}

namespace
{
// An uncompressed 24-bit BMP declaring the size given, with a few bytes of pixels: the file header, then the
// 40-byte info header. A negative height stores the rows top first.
std::vector<std::uint8_t> bmp(std::int32_t width, std::int32_t height)
{
    std::vector<std::uint8_t> bytes = {'B', 'M', 66, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0};
    for (const std::int32_t value : {width, height})
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) >> (8 * i)));
    bytes.insert(bytes.end(), {1, 0, 24, 0});
    bytes.resize(54, 0);
    bytes.insert(bytes.end(), 12, 0x7F);
    return bytes;
}

// A literal's bytes, its closing zero left out and any zeros inside it kept.
template <std::size_t N> std::vector<std::uint8_t> bytesOf(const char (&text)[N])
{
    return std::vector<std::uint8_t>(text, text + N - 1);
}

// What decodeArgb throws for the bytes, "" when it decodes; width and height stay -1 unless it does.
std::string faultOf(const std::vector<std::uint8_t>& bytes, const std::string& name, int& width, int& height)
{
    width = height = -1;
    try
    {
        (void)ImageDecoder::decodeArgb(bytes, name, width, height);
    }
    catch (const core::Error& e)
    {
        return e.what();
    }
    return {};
}
} // namespace

// The game's pictures are PNG and JPEG files, and the decoder reads no other format: a file in another is refused
// from its first bytes, naming the file, whatever its name, before any header of it is read (another format's
// header reader overflowed an int on a long number, and read a width past an int's as 1).
TEST(ImageDecoder, APictureInAFormatTheGameDoesNotReadIsRefusedNamingTheFile)
{
    const auto join = [](std::vector<std::uint8_t> bytes, const std::vector<std::uint8_t>& more)
    {
        bytes.insert(bytes.end(), more.begin(), more.end());
        return bytes;
    };
    const std::vector<std::uint8_t> whole = png(2, 2, 4);
    const struct
    {
        const char* label;
        std::vector<std::uint8_t> bytes;
    } CASES[] = {
        {"a PPM", bytesOf("P6\n1 1\n255\n\x10\x20\x30")},
        {"a PGM", bytesOf("P5\n2 1\n255\n\x00\xFF")},
        {"a PNM header of a long number", join(bytesOf("P6"), std::vector<std::uint8_t>(117, '9'))},
        {"a PNM whose width is past an int's", bytesOf("P6\n4294967297 1\n255\n\x10\x20\x30")},
        {"a BMP", bmp(3, 2)},
        {"a BMP of no width", bmp(0, 2)},
        {"a BMP stored top row first", bmp(3, -2)},
        {"a BMP declaring a height past the caps", bmp(3, -16777214)},
        {"a GIF", {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, 0xFF, 0xFF, 0xFF, 0, 0, 0,
                   0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 0x44, 1, 0, 0x3B}},
        {"a TGA", {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 24, 0, 0x10, 0x20, 0x30}},
        {"a PSD", join(bytesOf("8BPS\0\1\0\0\0\0\0\0\0\3\0\0\0\1\0\0\0\1\0\x08\0\3"),
                       std::vector<std::uint8_t>(17, 0))},
        {"an HDR", bytesOf("#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n-Y 1 +X 1\n\x80\x80\x80\x80")},
        {"a PIC's header", join(join({0x53, 0x80, 0xF6, 0x34}, std::vector<std::uint8_t>(84, 0)),
                                {'P', 'I', 'C', 'T', 0, 1, 0, 1})},
        {"text", bytesOf("no picture at all")},
        {"a JPEG's start cut short", {0xFF}},
    };
    for (const auto& c : CASES)
    {
        int width = 0, height = 0;
        EXPECT_EQ(faultOf(c.bytes, "picture.png", width, height),
                  "picture.png: the picture's format is not one the game reads (PNG or JPEG)")
            << c.label;
        EXPECT_EQ(width, -1) << c.label << ": the sizes are left as they were";
    }

    // A PNG and a JPEG are read whatever their names.
    const std::vector<std::uint8_t> jpg = dataFile("solid.jpg");
    int width = 0, height = 0;
    EXPECT_EQ(faultOf(whole, "picture.bmp", width, height), "");
    EXPECT_EQ(width, 2);
    ASSERT_FALSE(jpg.empty());
    EXPECT_EQ(faultOf(jpg, "picture.gif", width, height), "");
    EXPECT_GT(width, 0);
}

namespace
{
// A JPEG segment defining Huffman table 3 of the DC class (which no scan of the test's JPEG uses) with codes
// codes long, one of 15 bits and the rest of 16; its symbols are left out when cut.
std::vector<std::uint8_t> huffmanTableSegment(int codes, bool cut = false)
{
    const std::size_t symbols = cut ? 0 : static_cast<std::size_t>(codes);
    const std::size_t length = 2 + 17 + static_cast<std::size_t>(codes);
    std::vector<std::uint8_t> segment = {0xFF, 0xC4, static_cast<std::uint8_t>(length >> 8),
                                         static_cast<std::uint8_t>(length), 0x03};
    segment.resize(segment.size() + 14, 0);
    segment.push_back(static_cast<std::uint8_t>(codes - 255));
    segment.push_back(255);
    segment.resize(segment.size() + symbols, 0x01);
    return segment;
}
} // namespace

// The shared decoder writes a Huffman table of more than 256 codes (a JPEG's header can count 16 x 255) past the
// ends of its arrays: a JPEG with one is refused before any of it is read, wherever the decoder meets it; a
// table of 256 is read, and so is a segment's data or the bytes after the image that look like such a table.
TEST(ImageDecoder, AJpegHuffmanTableOfMoreThan256CodesIsRefused)
{
    const std::vector<std::uint8_t> jpg = dataFile("solid.jpg");
    ASSERT_GT(jpg.size(), 20u);
    const Reference plain = ownDecoder(jpg, "table.jpg");
    ASSERT_EQ(plain.error, "");
    const std::size_t afterHeader = 20; // the start of image, then the 18 bytes of the JFIF segment
    const std::size_t beforeEnd = jpg.size() - 2;
    const std::vector<std::uint8_t> huge = huffmanTableSegment(257);
    // An application segment whose data is such a table.
    std::vector<std::uint8_t> inApp = {0xFF, 0xE1, static_cast<std::uint8_t>((2 + huge.size()) >> 8),
                                       static_cast<std::uint8_t>(2 + huge.size())};
    inApp.insert(inApp.end(), huge.begin(), huge.end());
    const auto inserted = [](std::vector<std::uint8_t> bytes, std::size_t at, const std::vector<std::uint8_t>& more)
    {
        bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(at), more.begin(), more.end());
        return bytes;
    };
    const std::vector<std::uint8_t> unended(jpg.begin(), jpg.begin() + static_cast<std::ptrdiff_t>(beforeEnd));
    const struct
    {
        const char* label;
        std::vector<std::uint8_t> bytes;
        bool refused;
    } CASES[] = {
        {"before the frame", inserted(jpg, afterHeader, huge), true},
        {"after the scan", inserted(jpg, beforeEnd, huge), true},
        {"cut by the file's end after its counts", inserted(unended, beforeEnd, huffmanTableSegment(257, true)), true},
        {"of 256 codes, before the frame", inserted(jpg, afterHeader, huffmanTableSegment(256)), false},
        {"of 256 codes, after the scan", inserted(jpg, beforeEnd, huffmanTableSegment(256)), false},
        {"in an application segment's data", inserted(jpg, afterHeader, inApp), false},
        {"after the end of the image", inserted(jpg, jpg.size(), huge), false},
    };
    for (const auto& c : CASES)
    {
        const Reference got = ownDecoder(c.bytes, "table.jpg");
        if (c.refused)
        {
            EXPECT_EQ(got.error, "table.jpg: cannot decode the image (a Huffman table of more than 256 codes)")
                << c.label;
            continue;
        }
        EXPECT_EQ(got.error, "") << c.label;
        EXPECT_TRUE(got.pixels == plain.pixels) << c.label;
    }
}

// A marker inside a scan's data stops the decoder's reading of bits short of what it takes next: its count of bits
// went negative, and its next read shifted a byte by 32 or more. The bits after the marker read as zeros: a JPEG
// cut inside a scan and ended there decodes as the same cut followed by zero bytes and the end.
TEST(ImageDecoder, AJpegScanCutShortByAMarkerReadsZerosAfterIt)
{
    const struct
    {
        const char* label;
        std::vector<std::uint8_t> bytes;
        std::size_t step; // cut at every step-th byte
    } CASES[] = {{"baseline", jpeg(64, 48), 7}, {"progressive", dataFile("progressive.jpg"), 1}};
    for (const auto& c : CASES)
    {
        ASSERT_GT(c.bytes.size(), 100u) << c.label;
        // Each scan's data: from the end of its header to the next marker (FF, then neither 00 nor FF).
        const std::size_t end = c.bytes.size() - 2;
        int cuts = 0;
        bool inScan = false;
        for (std::size_t at = 2; at < end; ++at)
        {
            if (c.bytes[at - 2] == 0xFF && c.bytes[at - 1] == 0xDA)
            {
                at += std::size_t{c.bytes[at]} << 8 | c.bytes[at + 1];
                inScan = true;
            }
            else if (c.bytes[at - 1] == 0xFF && c.bytes[at] != 0x00 && c.bytes[at] != 0xFF)
                inScan = false;
            if (!inScan || c.bytes[at - 1] == 0xFF || at % c.step != 0)
                continue;
            std::vector<std::uint8_t> ended(c.bytes.begin(), c.bytes.begin() + static_cast<std::ptrdiff_t>(at));
            std::vector<std::uint8_t> zeros = ended;
            zeros.resize(zeros.size() + 4096, 0);
            for (std::vector<std::uint8_t>* bytes : {&ended, &zeros})
                bytes->insert(bytes->end(), {0xFF, 0xD9});
            const Reference want = ownDecoder(zeros, "cut.jpg");
            const Reference got = ownDecoder(ended, "cut.jpg");
            const std::string what = std::string(c.label) + " cut at byte " + std::to_string(at);
            EXPECT_EQ(got.error, want.error) << what;
            EXPECT_EQ(got.width, want.width) << what;
            EXPECT_TRUE(got.pixels == want.pixels) << what << ": the pixels differ";
            ++cuts;
        }
        EXPECT_GT(cuts, 20) << c.label;
    }
}

// A PNG data chunk of no bytes adds nothing to the picture; before the first real one, the shared decoder would
// copy it through a null pointer. The picture decodes as it does without the chunk, wherever it stands.
TEST(ImageDecoder, AnEmptyDataChunkDecodesAsIfItWereNotThere)
{
    const std::vector<std::uint8_t> plain = png(4, 3, 4);
    const Reference expected = ownDecoder(plain, "plain.png");
    ASSERT_EQ(expected.error, "");
    // The first chunk after the signature is the 25-byte header; the data chunks follow it.
    const std::uint8_t EMPTY_DATA[12] = {0, 0, 0, 0, 'I', 'D', 'A', 'T', 0x35, 0xAF, 0x06, 0x1E};
    const struct
    {
        const char* label;
        std::size_t at;
    } CASES[] = {{"before the data", 8 + 25}, {"after it, before the end", plain.size() - 12}};
    for (const auto& c : CASES)
    {
        std::vector<std::uint8_t> bytes = plain;
        // Two of them, one after the other.
        for (int i = 0; i < 2; ++i)
            bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(c.at), std::begin(EMPTY_DATA),
                         std::end(EMPTY_DATA));
        const Reference got = ownDecoder(bytes, "empty-chunk.png");
        EXPECT_EQ(got.error, "") << c.label;
        EXPECT_EQ(got.width, expected.width) << c.label;
        EXPECT_EQ(got.height, expected.height) << c.label;
        EXPECT_TRUE(got.pixels == expected.pixels) << c.label;
    }

    // One that the file's end cuts off in its checksum, before the data: the file reads as one that ends before it.
    const std::vector<std::uint8_t> header(plain.begin(), plain.begin() + 8 + 25);
    for (const int kept : {8, 9, 11})
    {
        std::vector<std::uint8_t> bytes = header;
        bytes.insert(bytes.end(), std::begin(EMPTY_DATA), std::begin(EMPTY_DATA) + static_cast<std::ptrdiff_t>(kept));
        const Reference got = ownDecoder(bytes, "empty-chunk.png");
        EXPECT_EQ(got.error, ownDecoder(header, "empty-chunk.png").error) << kept << " bytes of the chunk";
        EXPECT_NE(got.error, "") << kept << " bytes of the chunk";
    }
}
