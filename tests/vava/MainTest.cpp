/*
 * Starts the game's main object on a newly made stage and checks what stands in the window and
 * which exit status closing it gives: the title screen and 0 on a good start, a message naming the
 * faulty file and 1 otherwise. The fault tests register a damaged "default" asset library, start
 * the game, and put the real library back before they check anything. That library, the asset
 * cache and GxG's statics are shared by the whole process, so the order of swapping, clearing and
 * restoring matters.
 */
#include "vava/Main.h"

#include "vava/entities/Newspaper.h"
#include "vava/states/TitleState.h"

#include "gx/GxG.h"
#include "gx/GxGame.h"

#include "kit/AssetLibrary.h"
#include "kit/Assets.h"
#include "kit/DefaultAssetLibrary.h"
#include "kit/Lib.h"
#include "kit/Sprite.h"
#include "kit/Stage.h"
#include "kit/TextField.h"

#include "support/TempFolder.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>

namespace
{
/// The game's catalogue with one file's text replaced (nullopt: the file is missing).
class DamagingLibrary : public kit::AssetLibrary
{
public:
    DamagingLibrary(std::shared_ptr<kit::AssetLibrary> real, std::string id, std::optional<std::string> text)
        : _real(std::move(real)), _id(std::move(id)), _text(std::move(text))
    {
    }
    // The damaged file exists exactly when it has a replacement text, an empty one included; the
    // type asked for plays no part.
    bool exists(const std::string& id, std::optional<kit::AssetType> type) override
    {
        return id == _id ? _text.has_value() : _real->exists(id, type);
    }
    std::optional<std::string> getText(const std::string& id) override
    {
        return id == _id ? _text : _real->getText(id);
    }
    // No path for the damaged file: with one, a reader could open the intact file on disk and miss
    // the damage.
    std::optional<std::string> getPath(const std::string& id) override
    {
        return id == _id ? std::nullopt : _real->getPath(id);
    }
    // These calls and the listing answer from the real library even for the damaged id; the damage
    // shows in exists, getText and getPath.
    std::shared_ptr<kit::BitmapData> getBitmapData(const std::string& id) override { return _real->getBitmapData(id); }
    std::shared_ptr<kit::ByteArray> getBytes(const std::string& id) override { return _real->getBytes(id); }
    std::shared_ptr<kit::Font> getFont(const std::string& id) override { return _real->getFont(id); }
    std::shared_ptr<kit::Sound> getMusic(const std::string& id) override { return _real->getMusic(id); }
    std::shared_ptr<kit::Sound> getSound(const std::string& id) override { return _real->getSound(id); }
    std::vector<std::string> list(std::optional<kit::AssetType> type) override { return _real->list(type); }

private:
    std::shared_ptr<kit::AssetLibrary> _real;
    std::string _id;
    std::optional<std::string> _text;
};

std::shared_ptr<vava::Main> mainOnStage(int stageWidth, int stageHeight, double zoom)
{
    // The title screen opens the master save: keep it out of the user's own data folder.
    static const support::TempFolder saves("marrowick-main-");
    // setenv copies the value. The folder is static, so one serves the whole run, and a save
    // written by one test is still there for the next.
    setenv("XDG_DATA_HOME", saves.path().c_str(), 1);
    GxG::initStatics();
    kit::Lib::createStage(stageWidth, stageHeight, 60, 0x000000, 0, "test");
    auto main = std::make_shared<vava::Main>();
    // Set before addChild, because being added to the stage runs the set-up that reads the zoom
    // and, for -1, replaces it.
    main->zoom = zoom;
    kit::Lib::current()->addChild(main);
    return main;
}

/// The status closing the window now would end the process with.
int statusOnClose()
{
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    kit::Stage* stage = kit::Lib::stage();
    // The pushed event waits in SDL's queue until the stage pumps it, so the exit code is read
    // afterwards. The stage is the one mainOnStage made, which must have run before.
    stage->pumpEvents();
    return stage->exitCode();
}
} // namespace

TEST(Main, StartsTheFullHdGameOnTheTitleState)
{
    auto main = mainOnStage(1920, 1080, 1.0);
    ASSERT_NE(GxG::game, nullptr);
    EXPECT_EQ(GxG::game->get_parent(), main.get());
    EXPECT_EQ(GxG::width, 1920);
    EXPECT_EQ(GxG::height, 1080);
    EXPECT_EQ(GxG::updateFramerate, 60);
    EXPECT_EQ(GxG::drawFramerate, 60);
    ASSERT_NE(GxG::get_state(), nullptr);
    EXPECT_EQ(GxG::get_state()->classInfo(), &vava::TitleState::CLASS_INFO()) << "no splash first";
    EXPECT_FALSE(main->startFullscreen) << "the window opens as configured";
    EXPECT_TRUE(GxG::get_fullscreen()) << "on the first run the title screen goes full screen";
    EXPECT_FALSE(main->hasEventListener("addedToStage")) << "init unsubscribed itself";
    EXPECT_EQ(statusOnClose(), 0) << "a good run";
    kit::Lib::current()->removeChild(main);
}

// A zoom of -1 asks for a fit: the smaller of width / 1920 and height / 1080 becomes the zoom, and
// the game size is the stage size divided by it, rounded up.
TEST(Main, ZoomMinusOneFitsTheGameToTheStage)
{
    const struct
    {
        int stageWidth, stageHeight;
        double zoom;
        // Rounding up covers the last column: 1921 * 0.7111 = 1366.04 fills a stage 1366 wide,
        // while 1920 would end at 1365.33. For 1280 x 720 both ratios are 2/3, so 1920 fits
        // exactly.
        int gameWidth, gameHeight;
    } CASES[] = {
        // 768 / 1080 is the smaller ratio; 1366 / 0.7111 = 1920.94 rounds up to 1921.
        {1366, 768, 768.0 / 1080, 1921, 1080},
        {1280, 720, 720.0 / 1080, 1920, 1080},
    };
    for (const auto& c : CASES)
    {
        auto main = mainOnStage(c.stageWidth, c.stageHeight, -1);
        EXPECT_NEAR(main->zoom, c.zoom, 1e-12) << c.stageWidth;
        EXPECT_EQ(main->gameWidth, c.gameWidth) << c.stageWidth;
        EXPECT_EQ(main->gameHeight, c.gameHeight) << c.stageWidth;
        EXPECT_EQ(GxG::initialWidth, c.gameWidth);
        EXPECT_NEAR(GxG::initialZoom, c.zoom, 1e-12);
        kit::Lib::current()->removeChild(main);
    }
}

TEST(Main, AFaultyStoryFileIsNamedInTheWindowBeforeAnythingIsPlayed)
{
    // Read at start, not at the map, after the first day or after a whole game.
    const struct
    {
        // DamagingLibrary compares this with the asset id as it stands, and the message must show
        // it in front of the reason.
        const char* file;
        // The two long texts land on different limits: 2^19 letters make a file of 524305 bytes,
        // under 1 MiB, so the text itself is refused; 2^20 letters take the file past the cap.
        std::optional<std::string> text;
        // Holds the place inside the file where the message gives one. Entries count from 0:
        // "fortune 1" is the second fortune, the one with {-0PWE}.
        const char* reason;
    } CASES[] = {
        {"assets/story/newspaper.json", std::nullopt, "the file is missing"},
        {"assets/story/endings.json", std::string("null"), "expected an array of endings"},
        {"assets/story/lake/pigs.json", "{\"choiceOne\": \"" + std::string(1 << 19, 'a') + "\"}",
         "choiceOne: the text is 524288 bytes"},
        // Past the story files' cap of 1 MiB, whatever it holds.
        {"assets/story/lake/pigs.json", "{\"choiceOne\": \"" + std::string(1 << 20, 'a') + "\"}",
         "(file): larger than 1 MiB"},
        {"assets/story/witchsHut/fortunesVava.json", std::string("[\"a\", "), "line 1"},
        {"assets/story/barn/vava.json", std::string(R"({"choiceOne": 12345, "sideEvents": []})"),
         "choiceOne: expected a text, found a number"},
        {"assets/story/endings.json", std::string(R"([{"endingTxt": ["The end."]}])"),
         "[0].endingTxt: expected a text, found an array"},
        // A signed zero would show "-0 reputation"; the story validator refuses it by the same rule.
        {"assets/story/barn/vava.json", std::string(R"({"choiceOneResult": "Sales fall {-0PRE}.", "sideEvents": []})"),
         "choiceOneResult: malformed stat token"},
        {"assets/story/lake/pigs.json",
         std::string(R"({"sideEvents": [{"resultTwo": {"resultLowBranchTxt": "Nothing {-0WWE} changes."}}]})"),
         "sideEvents[0].resultTwo.resultLowBranchTxt: malformed stat token"},
        {"assets/story/witchsHut/fortunesPigs.json", std::string(R"(["You will gain {1PRE}.", "Or lose {-0PWE}."])"),
         "fortune 1: malformed stat token"},
    };
    for (const auto& c : CASES)
    {
        kit::Assets::initialize();
        // Texts and articles kept from an earlier start could otherwise be used instead of the
        // damaged file.
        kit::Assets::clearCache();
        vava::Newspaper::clearArticles();
        const auto real = kit::Assets::getLibrary("default");
        kit::Assets::registerLibrary("default", std::make_shared<DamagingLibrary>(real, c.file, c.text));
        ::testing::internal::CaptureStderr();
        auto main = mainOnStage(1920, 1080, 1.0);
        const std::string err = ::testing::internal::GetCapturedStderr();
        // Restored before the first assertion: a failed ASSERT_NE leaves the test at once, and the
        // damaged library would stay registered for later tests. The caches are emptied again so
        // that nothing read from it lives on.
        kit::Assets::registerLibrary("default", real);
        kit::Assets::clearCache();
        vava::Newspaper::clearArticles();

        ASSERT_NE(main->faultText, nullptr) << c.file << ": the game started";
        EXPECT_EQ(main->get_numChildren(), 1) << c.file << ": only the message stands in the window";
        EXPECT_EQ(main->getChildAt(0), main->faultText);
        const std::string shown = main->faultText->get_text();
        EXPECT_NE(shown.find(std::string(c.file) + ": "), std::string::npos) << shown;
        // The failure output is cut to 300 characters, as some cases hold texts of half a megabyte
        // and more.
        EXPECT_NE(shown.find(c.reason), std::string::npos) << shown.substr(0, 300);
        EXPECT_NE(err.find(std::string("Error: ") + c.file), std::string::npos) << err.substr(0, 300);
        EXPECT_EQ(statusOnClose(), 1) << c.file << ": closing the message is no good run";
        kit::Lib::current()->removeChild(main);
    }
}

TEST(Main, AFaultyManifestIsNamedWithItsReasonInsteadOfAStoryFile)
{
    // Without the manifest every story file reads as missing: the manifest is the fault to name.
    const support::TempFolder folder("marrowick-main-manifest-");
    const std::string manifest = folder.file("manifest");
    const struct
    {
        const char* label;
        std::optional<std::string> text; // nullopt: no file
        const char* reason;
    } CASES[] = {
        {"missing", std::nullopt, "no such file"},
        {"empty", std::string(), "it lists no assets"},
        {"damaged", std::string("[{\"id\": 1}]"), "Invalid char '[' at position 0"},
    };
    for (const auto& c : CASES)
    {
        std::filesystem::remove(manifest);
        // Tests for presence, not length: the "empty" case still creates a file of no bytes. The
        // temporary stream closes at the end of the statement, so the content is on disk before
        // the library reads it.
        if (c.text)
            std::ofstream(manifest, std::ios::binary) << *c.text;
        kit::Assets::initialize();
        const auto real = kit::Assets::getLibrary("default");
        ::testing::internal::CaptureStdout();
        // Both making and registering the library lie inside the stdout capture, which must catch
        // the warning checked below.
        kit::Assets::registerLibrary("default", std::make_shared<kit::DefaultAssetLibrary>(manifest));
        const std::string out = ::testing::internal::GetCapturedStdout();
        kit::Assets::clearCache();
        ::testing::internal::CaptureStderr();
        auto main = mainOnStage(1920, 1080, 1.0);
        const std::string err = ::testing::internal::GetCapturedStderr();
        kit::Assets::registerLibrary("default", real);
        kit::Assets::clearCache();

        const std::string fault = manifest + ": " + c.reason;
        ASSERT_NE(main->faultText, nullptr) << c.label << ": the game started";
        const std::string shown = main->faultText->get_text();
        EXPECT_NE(shown.find("the asset manifest is faulty"), std::string::npos) << c.label << ": " << shown;
        EXPECT_NE(shown.find(fault), std::string::npos) << c.label << ": " << shown;
        // The message shows the manifest's full path, so the temporary folder's name must not
        // contain this word either.
        EXPECT_EQ(shown.find("story"), std::string::npos) << c.label << ": " << shown;
        // Compared whole, not searched: one line about the manifest and no further error for the
        // story files that cannot be found without it.
        EXPECT_EQ(err, "Error: " + fault + "\n") << c.label;
        EXPECT_NE(out.find("Warning: Could not load asset manifest"), std::string::npos) << c.label << ": " << out;
        EXPECT_EQ(statusOnClose(), 1) << c.label;
        kit::Lib::current()->removeChild(main);
    }
}
