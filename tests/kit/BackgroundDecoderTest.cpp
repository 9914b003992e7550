#include "kit/BackgroundDecoder.h"
#include "kit/Bitmap.h"
#include "kit/BitmapData.h"
#include "kit/ImageDecoder.h"
#include "kit/Stage.h"

#include "support/ErrorMessage.h"
#include "support/KitHarness.h"
#include "support/TempFolder.h"
#include "support/TestImages.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using support::errorMessageOf;

namespace
{
using kit::BackgroundDecoder;
using kit::BitmapData;
using kit::ImageDecoder;
using kit::test::KitHarness;
using kit::test::pixelsOf;
using kit::test::variedPng;

void writeBytes(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A picture shown once, let go of, and given back its texture after 10 s unseen: drawing it again needs a decode.
struct LetGoOf
{
    KitHarness h{32, 32, 0x102030};
    std::shared_ptr<BitmapData> picture;
    std::vector<std::uint32_t> shown;

    explicit LetGoOf(const std::vector<std::uint8_t>& png)
    {
        picture = BitmapData::fromBytes(png, "pattern.png");
        h.setTime(0);
        h.root()->addChild(std::make_shared<kit::Bitmap>(picture));
        h.frame();
        shown = h.pixels();
        h.root()->removeChildren();
        h.setTime(11000);
        h.frame();
        h.advance(16);
        h.frame();
    }
};
} // namespace

// The pixels a prepared picture needs come from the worker: the frame that draws it decodes nothing on the main
// thread and shows what drawing it afresh shows.
TEST(BackgroundDecoder, PreparedPicturesAreDecodedOffTheMainThread)
{
    const std::vector<std::uint8_t> png = variedPng(32, 32);
    LetGoOf let(png);
    ASSERT_TRUE(let.picture->pixelsReleased());
    ASSERT_FALSE(let.picture->hasTexture()) << "given back after 10 s unseen";

    const std::int64_t before = ImageDecoder::decodesOnThisThread();
    let.picture->prepareTexture();
    BackgroundDecoder::drain();
    let.h.advance(16);
    let.h.frame();
    EXPECT_TRUE(let.picture->textureReady());
    let.h.root()->addChild(std::make_shared<kit::Bitmap>(let.picture));
    let.h.advance(16);
    let.h.frame();
    EXPECT_EQ(ImageDecoder::decodesOnThisThread(), before);
    EXPECT_EQ(let.h.stage().lastUploadedTexels(), 0);
    EXPECT_EQ(let.h.pixels(), let.shown);
    EXPECT_TRUE(let.picture->pixelsReleased()) << "let go of again once uploaded";

    // A picture drawn before its decode is taken waits for it, or decodes it here if the worker had not begun:
    // once either way, to the same pixels.
    LetGoOf again(png);
    const std::int64_t beforeAgain = ImageDecoder::decodesOnThisThread();
    again.picture->prepareTexture();
    again.h.root()->addChild(std::make_shared<kit::Bitmap>(again.picture));
    again.h.advance(16);
    again.h.frame();
    EXPECT_EQ(again.h.pixels(), let.shown);
    EXPECT_LE(ImageDecoder::decodesOnThisThread(), beforeAgain + 1);
}

// Files asked for ahead load without a decode on the main thread, and a load fails as it would have.
TEST(BackgroundDecoder, FilesAskedForAheadLoadAsTheyWouldHave)
{
    const std::vector<std::uint8_t> png = variedPng(24, 16);
    std::vector<std::uint8_t> damaged = png;
    damaged.resize(damaged.size() / 2);
    const support::TempFolder folder("marrowick-ahead-");
    const std::string good = folder.file("good.png"), cut = folder.file("cut.png"),
                      missing = folder.file("missing.png");
    writeBytes(good, png);
    writeBytes(cut, damaged);

    const std::int64_t before = ImageDecoder::decodesOnThisThread();
    BitmapData::prepareLoad(good);
    BackgroundDecoder::drain();
    EXPECT_FALSE(BitmapData::loadWaits(good));
    const std::shared_ptr<BitmapData> loaded = BitmapData::load(good);
    EXPECT_EQ(ImageDecoder::decodesOnThisThread(), before);
    EXPECT_EQ(loaded->get_width(), 24);
    EXPECT_EQ(pixelsOf(*loaded), pixelsOf(*BitmapData::fromBytes(png, good)));

    for (const std::string& path : {cut, missing})
    {
        const std::string plain = errorMessageOf([&] { (void)BitmapData::load(path); });
        ASSERT_NE(plain, support::NOTHING_THROWN) << path;
        BitmapData::prepareLoad(path);
        BackgroundDecoder::drain();
        EXPECT_EQ(errorMessageOf([&] { (void)BitmapData::load(path); }), plain);
    }
}

// What was read ahead stands for the file only while it is the same file: one replaced in place or by another
// after the ask, made after an ask that found none, or removed since, loads as a plain load would now.
TEST(BackgroundDecoder, AFileChangedAfterItsAskLoadsAsItIsNow)
{
    const std::vector<std::uint8_t> before = variedPng(24, 16);
    const std::vector<std::uint8_t> after = variedPng(10, 30);
    const support::TempFolder folder("marrowick-ahead-");
    const std::string path = folder.file("changed.png");
    const auto write = [&path](const std::string& to, const std::vector<std::uint8_t>& bytes)
    {
        writeBytes(to, bytes);
        if (to != path)
            std::filesystem::rename(to, path);
    };
    const struct
    {
        const char* label;
        const std::vector<std::uint8_t>* atAsk;  // null: no file when asked
        const std::vector<std::uint8_t>* atLoad; // null: no file when loaded
        bool renamed;                            // put in place by another file taking its name
    } CASES[] = {
        {"written over", &before, &after, false},
        {"replaced by another file", &before, &after, true},
        {"made after the ask", nullptr, &after, false},
        {"removed after the ask", &before, nullptr, false},
    };
    std::filesystem::remove(path);
    const std::string missing = errorMessageOf([&] { (void)BitmapData::load(path); });
    ASSERT_NE(missing, support::NOTHING_THROWN);
    for (const auto& c : CASES)
    {
        if (c.atAsk)
            write(path, *c.atAsk);
        BitmapData::prepareLoad(path);
        BackgroundDecoder::drain();
        if (c.atLoad)
            write(c.renamed ? path + ".new" : path, *c.atLoad);
        else
            std::filesystem::remove(path);
        std::shared_ptr<BitmapData> loaded;
        const std::string fault = errorMessageOf([&] { loaded = BitmapData::load(path); });
        std::filesystem::remove(path);
        if (!c.atLoad)
        {
            EXPECT_EQ(fault, missing) << c.label;
            continue;
        }
        EXPECT_EQ(fault, support::NOTHING_THROWN) << c.label;
        ASSERT_TRUE(loaded) << c.label;
        EXPECT_EQ(loaded->get_width(), 10) << c.label;
        EXPECT_EQ(pixelsOf(*loaded), pixelsOf(*BitmapData::fromBytes(after, path))) << c.label;
    }
}

// The worker never writes into a bitmap: one destroyed, written or disposed while its decode is queued or under
// way stays correct, and the result is dropped.
TEST(BackgroundDecoder, BitmapsChangedOrDestroyedDuringADecodeStayCorrect)
{
    // Large enough that the worker is often still at it when the main thread moves on.
    const std::vector<std::uint8_t> png = variedPng(512, 512);
    const std::vector<std::uint32_t> decoded = pixelsOf(*BitmapData::fromBytes(png, "large.png"));
    const struct
    {
        const char* label;
        std::function<void(std::shared_ptr<BitmapData>&)> change;
        std::function<void(const BitmapData&)> check;
    } CASES[] = {
        {"destroyed", [](std::shared_ptr<BitmapData>& b) { b.reset(); }, nullptr},
        {"written", [](std::shared_ptr<BitmapData>& b) { b->setPixel32(3, 2, 0xFF00FF00); },
         [&](const BitmapData& b)
         {
             std::vector<std::uint32_t> expected = decoded;
             expected[2 * 512 + 3] = 0xFF00FF00;
             EXPECT_EQ(pixelsOf(b), expected);
         }},
        {"disposed", [](std::shared_ptr<BitmapData>& b) { b->dispose(); },
         [](const BitmapData& b) { EXPECT_EQ(b.pixels().size(), 0u); }},
        {"replaced by another decode", [](std::shared_ptr<BitmapData>& b) { b->decode(variedPng(4, 4), "small.png"); },
         [](const BitmapData& b)
         { EXPECT_EQ(pixelsOf(b), pixelsOf(*BitmapData::fromBytes(variedPng(4, 4), "s.png"))); }},
    };
    for (const auto& c : CASES)
        for (int round = 0; round < 4; ++round)
        {
            KitHarness h(16, 16, 0);
            h.setTime(0);
            std::shared_ptr<BitmapData> picture = BitmapData::fromBytes(png, "large.png");
            auto shown = std::make_shared<kit::Bitmap>(picture);
            h.root()->addChild(shown);
            h.frame();
            h.root()->removeChildren();
            shown.reset();
            h.setTime(11000);
            h.frame();
            ASSERT_TRUE(picture->pixelsReleased()) << c.label;
            picture->prepareTexture();
            c.change(picture);
            if (c.check)
                c.check(*picture);
            BackgroundDecoder::drain();
            h.advance(16);
            h.frame();
            if (c.check)
                c.check(*picture);
        }
}
