/*
 * Renders a small picture through chains of fragment shader passes and reads the pixels back. A
 * frame listener has the first pass capture the picture, each pass draws into the framebuffer of
 * the next, and the last draws to the screen. Shader sources come from an asset library registered
 * for each test. Passes must be added in drawing order, because addPass links each new one behind
 * the last.
 */
#include "gx/effects/postprocess/PostProcess.h"

#include "kit/AssetLibrary.h"
#include "kit/Assets.h"
#include "kit/Event.h"
#include "kit/Sprite.h"
#include "kit/Stage.h"

#include "support/KitHarness.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

using kit::test::Argb;
using kit::test::KitHarness;

namespace
{
// Put before the shaders that are meant to compile. It declares the texture coordinate and the
// inputs that the pass supplies, so the shader bodies can use them directly.
const char* const HEADER = "#ifdef GL_ES\nprecision mediump float;\n#endif\nvarying vec2 vTexCoord;\n"
                           "uniform sampler2D uImage0;\nuniform float uTime;\nuniform vec2 uResolution;\n";

// Fragment shaders by id, served as text assets of the library "fx".
class ShaderLibrary : public kit::AssetLibrary
{
public:
    ShaderLibrary()
    {
        const std::string header = HEADER;
        texts["invert"] = header + "void main() { vec4 c = texture2D(uImage0, vTexCoord);"
                                   " gl_FragColor = vec4(1.0 - c.rgb, 1.0); }";
        texts["amount"] = header + "uniform float uAmount;\n"
                                   "void main() { gl_FragColor = vec4(uAmount, texture2D(uImage0, vTexCoord).g, 0.0,"
                                   " 1.0); }";
        texts["clock"] = header + "void main() { gl_FragColor = vec4(fract(uTime), uResolution.x / 64.0, 0.0, 1.0); }";
        // Has no header and is not valid GLSL, so compiling it must fail.
        texts["broken"] = "void main() { this is not a shader }";
    }
    bool exists(const std::string& id, std::optional<kit::AssetType> type) override
    {
        // A request without a type matches any known id. With a type, only text is found.
        return texts.count(id) != 0 && (!type || type == kit::AssetType::TEXT);
    }
    std::optional<std::string> getText(const std::string& id) override
    {
        const auto it = texts.find(id);
        return it == texts.end() ? std::nullopt : std::optional<std::string>(it->second);
    }
    // Keyed without the library prefix: "fx:invert" is looked up here as "invert".
    std::map<std::string, std::string> texts;
};

class PostProcessTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        kit::Assets::registerLibrary("fx", std::make_shared<ShaderLibrary>());
        // Red on the left half, black on the right, drawn beneath the passes.
        auto picture = std::make_shared<kit::Sprite>();
        // The left eight of sixteen columns are red. The tests sample x = 2 for red and x = 12 for
        // the black background.
        picture->get_graphics().beginFill(0xFF0000, 1);
        picture->get_graphics().drawRect(0, 0, 8, 16);
        picture->get_graphics().endFill();
        h.root()->addChild(picture);
        // The game captures into the first pass in its draw pass, inside "enterFrame".
        h.stage().addEventListener(kit::Event::ENTER_FRAME,
                                   [this](kit::Event&)
                                   {
                                       // A test may render before it has added a pass, and then
                                       // there is nothing to capture into.
                                       if (first)
                                           first->capture();
                                   });
    }
    void TearDown() override { kit::Assets::reset(); }

    std::shared_ptr<PostProcess> addPass(const std::string& shader)
    {
        auto pass = std::make_shared<PostProcess>(shader);
        // Only the first pass receives the picture. Each later one becomes the target of the pass
        // before it, which until then drew to the screen.
        if (!first)
            first = pass;
        else
            last->set_to(pass.get());
        last = pass;
        h.root()->addChild(pass);
        return pass;
    }

    // Declared first and therefore destroyed last, so the pass references below are dropped while
    // the harness still exists.
    KitHarness h{16, 16, 0x000000};
    std::shared_ptr<PostProcess> first;
    std::shared_ptr<PostProcess> last;
};
} // namespace

TEST_F(PostProcessTest, OnePassRedrawsThePictureOntoTheScreen)
{
    auto pass = addPass("fx:invert");
    EXPECT_TRUE(pass->isUsable());
    EXPECT_TRUE(pass->renderTo.isNull()) << "a lone pass draws to the screen";
    EXPECT_EQ(pass->screenWidth, 16);
    EXPECT_EQ(pass->screenHeight, 16);
    h.frame();
    EXPECT_EQ(h.pixel(2, 8), Argb{0xFF00FFFF}) << "red inverted";
    EXPECT_EQ(h.pixel(12, 8), Argb{0xFFFFFFFF}) << "black inverted";
}

TEST_F(PostProcessTest, ChainedPassesDrawIntoTheNextOne)
{
    auto a = addPass("fx:invert");
    auto b = addPass("fx:amount");
    b->setUniform("uAmount", 0);
    EXPECT_EQ(a->renderTo, b->framebuffer);
    EXPECT_TRUE(b->renderTo.isNull());
    h.frame();
    // a turns red to cyan and black to white; b keeps only the green it receives.
    EXPECT_EQ(h.pixel(2, 8), Argb{0xFF00FF00});
    EXPECT_EQ(h.pixel(12, 8), Argb{0xFF00FF00});
    // Without a next pass, drawing goes back to the default framebuffer, which is the screen.
    a->set_to(nullptr);
    EXPECT_EQ(a->renderTo, a->defaultFramebuffer);
    EXPECT_TRUE(a->renderTo.isNull());
}

TEST_F(PostProcessTest, MissingOrBrokenShadersLeaveThePictureUnchanged)
{
    for (const char* id : {"fx:nowhere", "fx:broken"})
    {
        // The failure is reported on standard output, so it is captured to check that it names the
        // shader id. The pass stays usable despite the failure.
        testing::internal::CaptureStdout();
        auto pass = std::make_shared<PostProcess>(id);
        const std::string traced = testing::internal::GetCapturedStdout();
        EXPECT_NE(traced.find(id), std::string::npos) << traced;
        EXPECT_TRUE(pass->isUsable()) << id;
    }
    // Captured again only to keep the expected report out of the test output.
    testing::internal::CaptureStdout();
    addPass("fx:broken");
    (void)testing::internal::GetCapturedStdout();
    h.frame();
    EXPECT_EQ(h.pixel(2, 8), Argb{0xFFFF0000});
    EXPECT_EQ(h.pixel(12, 8), Argb{0xFF000000});
}

TEST_F(PostProcessTest, UserUniformsAreSetAfterTheEngineOnes)
{
    auto pass = addPass("fx:amount");
    pass->setUniform("uAmount", 0.5);
    // Setting the same name again replaces its value instead of adding a second entry.
    pass->setUniform("uAmount", 0.75);
    ASSERT_EQ(pass->uniforms.size(), 1u);
    EXPECT_DOUBLE_EQ(pass->uniforms[0].second.value, 0.75);
    h.frame();
    // Shifts the red byte out of the ARGB value. 0.75 * 255 is 191.25, hence the tolerance of 1.
    const std::uint32_t red = (h.pixel(12, 8).value >> 16) & 0xFF;
    EXPECT_NEAR(red, 191, 1) << "0.75 * 255";

    testing::internal::CaptureStdout();
    pass->setUniform("uGone", 1);
    pass->setUniform("uGone", 2);
    const std::string traced = testing::internal::GetCapturedStdout();
    EXPECT_NE(traced.find("Uniform with name \"uGone\" could not be found."), std::string::npos);
    // The inner search finds the first mention and the outer one starts 5 characters later, just
    // past the name, so a second report would be found.
    EXPECT_EQ(traced.find("uGone", traced.find("uGone") + 5), std::string::npos) << "traced once";
    h.frame(); // a location of -1 is ignored, not fatal
    EXPECT_NEAR((h.pixel(12, 8).value >> 16) & 0xFF, 191u, 1u);
}

TEST_F(PostProcessTest, TimeAdvancesOnEveryPassAndResolutionFollowsTheStage)
{
    auto a = addPass("fx:clock");
    auto b = addPass("fx:clock");
    // Only the first pass is updated, twice by 0.25, yet the time read from the second is 0.5 as
    // well.
    a->update(0.25);
    a->update(0.25);
    EXPECT_DOUBLE_EQ(a->time, 0.5);
    EXPECT_DOUBLE_EQ(b->time, 0.5) << "the game updates only the first pass";
    h.frame();
    const std::uint32_t red = (h.pixel(4, 4).value >> 16) & 0xFF;
    EXPECT_NEAR(red, 128, 1) << "fract(0.5) from the last pass";
    // 16 / 64 is 0.25, and 0.25 * 255 rounds to 64.
    const std::uint32_t green = (h.pixel(4, 4).value >> 8) & 0xFF;
    EXPECT_NEAR(green, 64, 1) << "uResolution.x 16 / 64";

    h.pushResize(32, 16);
    // The frame lets the stage take up the pushed size. The passes are rebuilt after it, because
    // they read their screen size from the stage.
    h.frame();
    ASSERT_EQ(h.stage().get_stageWidth(), 32);
    a->rebuild();
    b->rebuild();
    EXPECT_EQ(b->screenWidth, 32);
    EXPECT_EQ(b->screenHeight, 16);
    h.frame();
    EXPECT_NEAR((h.pixel(4, 4).value >> 8) & 0xFF, 128u, 1u) << "uResolution.x 32 / 64";
}

TEST(PostProcessVertices, EveryReadIsAFreshArray)
{
    std::vector<float> first = PostProcess::get_vertices();
    const std::vector<float> second = PostProcess::get_vertices();
    ASSERT_EQ(first.size(), 24u);
    EXPECT_EQ(first, second);
    // Changes the caller's array only. If the array were shared, the next read would start with 5
    // instead of -1.
    first[0] = 5;
    EXPECT_EQ(PostProcess::get_vertices()[0], -1.0f);
    // Pins the length of the vertex shader text, so an edit that changes its size fails here.
    EXPECT_EQ(std::string(PostProcess::VERTEX_SHADER).size(), 214u);
}
