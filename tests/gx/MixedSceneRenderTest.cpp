// A mixed scene (sprites of eight pictures interleaved, blend modes, a turned sprite, a text and a vector shape
// above the camera) compared pixel for pixel with a reference frame. The reference was rendered before the
// render path was batched across pictures; any change to what reaches the screen shows here. Run with
// MARROWICK_WRITE_REFERENCE=1 to write the reference again (only when a change to the picture is intended).
#include "gx/GxCamera.h"
#include "gx/GxG.h"
#include "gx/GxSprite.h"
#include "gx/system/frontEnds/CameraFrontEnd.h"
#include "gx/text/GxText.h"

#include "kit/BitmapData.h"
#include "kit/Font.h"
#include "kit/Sprite.h"
#include "kit/text/TestFont.h"

#include "support/EngineSetup.h"
#include "support/KitHarness.h"

#include <gtest/gtest.h>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

using kit::test::KitHarness;

namespace
{
constexpr int W = 128, H = 96;
const std::string REFERENCE = std::string(MARROWICK_TEST_DATA) + "/gx/mixed-scene.png";

class EmbeddedTestFont : public kit::Font
{
public:
    EmbeddedTestFont() { importFace(testfont::build(), "KIT_font_test"); }
};

void writePng(const std::string& path, const std::vector<std::uint32_t>& argb)
{
    std::vector<unsigned char> rgba(argb.size() * 4);
    for (std::size_t i = 0; i < argb.size(); ++i)
    {
        rgba[i * 4 + 0] = static_cast<unsigned char>(argb[i] >> 16);
        rgba[i * 4 + 1] = static_cast<unsigned char>(argb[i] >> 8);
        rgba[i * 4 + 2] = static_cast<unsigned char>(argb[i]);
        rgba[i * 4 + 3] = static_cast<unsigned char>(argb[i] >> 24);
    }
    ASSERT_NE(stbi_write_png(path.c_str(), W, H, 4, rgba.data(), W * 4), 0) << path;
}

class MixedSceneRenderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        support::setUpEngine(W, H);
        kit::Font::registerFont(std::make_shared<EmbeddedTestFont>());
        camera = GxG::camera;
        camera->bgColor = 0xFF203040;
        harness.root()->addChild(camera->flashSprite);
    }

    void TearDown() override
    {
        if (camera->flashSprite && camera->flashSprite->get_parent() != nullptr)
            harness.root()->removeChild(camera->flashSprite);
        if (shape && shape->get_parent() != nullptr)
            harness.root()->removeChild(shape);
    }

    void drawFrame(const std::vector<std::shared_ptr<GxSprite>>& sprites)
    {
        GxG::cameras->lock();
        for (const auto& sprite : sprites)
            sprite->draw();
        GxG::cameras->render();
        GxG::cameras->unlock();
        harness.frame();
    }

    KitHarness harness{W, H, 0x000000};
    std::shared_ptr<GxCamera> camera;
    std::shared_ptr<kit::Sprite> shape;
};
} // namespace

TEST_F(MixedSceneRenderTest, MatchesTheReferencePixelForPixel)
{
    static const std::uint32_t COLOURS[8] = {0xFFE04030, 0xC030C060, 0xFF3050E0, 0x90F0E020,
                                             0xFFB040D0, 0x6020E0E0, 0xFFF09020, 0xB0FFFFFF};
    std::vector<std::shared_ptr<GxSprite>> pictures;
    for (int p = 0; p < 8; ++p)
    {
        auto picture = std::make_shared<GxSprite>();
        picture->makeGraphic(12 + p % 3 * 2, 10 + p % 2 * 4, COLOURS[p], true, "mixed-scene-" + std::to_string(p));
        pictures.push_back(picture);
    }

    // Overlapping sprites cycling through the pictures, so draw order shows wherever two meet.
    std::vector<std::shared_ptr<GxSprite>> sprites;
    for (int i = 0; i < 48; ++i)
    {
        auto s = std::make_shared<GxSprite>(2.0 + (i % 12) * 9.0, 2.0 + (i / 12) * 11.0 + (i % 3) * 2.0);
        s->loadGraphicFromSprite(*pictures[static_cast<std::size_t>((i * 3) % 8)]);
        if (i % 7 == 3)
            s->set_alpha(0.5);
        if (i % 11 == 5)
            s->set_color(0x80FF80);
        sprites.push_back(s);
    }
    const kit::BlendMode MODES[] = {kit::BlendMode::ADD, kit::BlendMode::MULTIPLY, kit::BlendMode::SCREEN,
                                    kit::BlendMode::SUBTRACT};
    for (int m = 0; m < 4; ++m)
    {
        auto s = std::make_shared<GxSprite>(8.0 + m * 26.0, 50.0);
        s->loadGraphicFromSprite(*pictures[static_cast<std::size_t>(m * 2 + 1)]);
        s->scale->set(1.5, 1.5);
        s->set_blend(MODES[m]);
        sprites.push_back(s);
        // A normal one right after, of the same picture, so a batch cannot merge across the mode change.
        auto after = std::make_shared<GxSprite>(14.0 + m * 26.0, 56.0);
        after->loadGraphicFromSprite(*pictures[static_cast<std::size_t>(m * 2 + 1)]);
        sprites.push_back(after);
    }
    auto turned = std::make_shared<GxSprite>(100, 62);
    turned->loadGraphicFromSprite(*pictures[4]);
    turned->set_angle(30);
    sprites.push_back(turned);

    auto text = std::make_shared<GxText>(4, 74, 0, "a-a aa-");
    text->setFormat("Marrowick Test Small", 10, 0xFFFF00);
    sprites.push_back(text);

    shape = std::make_shared<kit::Sprite>();
    shape->get_graphics().beginFill(0x40C040, 0.75);
    shape->get_graphics().drawCircle(0, 0, 13);
    shape->get_graphics().endFill();
    shape->get_graphics().lineStyle(2, 0xFFFFFF, 1);
    shape->get_graphics().drawRoundRect(-20, -6, 18, 12, 6, 6);
    shape->set_x(92);
    shape->set_y(78);
    harness.root()->addChild(shape);

    drawFrame(sprites);
    // The shape moved by a whole-pixel translation, the sprites unchanged: the second frame is compared.
    shape->set_x(95);
    shape->set_y(80);
    drawFrame(sprites);
    const std::vector<std::uint32_t> frame = harness.pixels();
    ASSERT_EQ(frame.size(), static_cast<std::size_t>(W * H));

    if (std::getenv("MARROWICK_WRITE_REFERENCE") != nullptr)
    {
        writePng(REFERENCE, frame);
        GTEST_SKIP() << "reference written to " << REFERENCE;
    }
    const auto reference = kit::BitmapData::load(REFERENCE);
    ASSERT_EQ(reference->get_width(), W);
    ASSERT_EQ(reference->get_height(), H);
    int differing = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
        {
            const std::uint32_t want = reference->getPixel32(x, y);
            const std::uint32_t got = frame[static_cast<std::size_t>(y * W + x)];
            if (want != got && differing++ < 5)
                ADD_FAILURE() << "(" << x << ", " << y << "): 0x" << std::hex << got << " instead of 0x" << want;
        }
    EXPECT_EQ(differing, 0) << "pixels unlike the reference";
}
