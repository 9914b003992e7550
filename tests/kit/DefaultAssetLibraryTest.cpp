#include "kit/DefaultAssetLibrary.h"

#include "kit/BitmapData.h"
#include "kit/ByteArray.h"
#include "kit/Font.h"
#include "kit/Sound.h"
#include "kit/text/FontLibrary.h"

#include "core/Error.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <thread>

namespace fs = std::filesystem;
using kit::AssetType;
using kit::DefaultAssetLibrary;

namespace
{
const std::string TONE = std::string(MARROWICK_TEST_DATA) + "/kit/sounds-\xC3\xA9/tone.ogg";

class CatalogueFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder = fs::temp_directory_path() / ("kit-catalogue-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        manifest = (folder / "manifest").string();
        std::ofstream(folder / "story.json", std::ios::binary) << "{\"name\": \"Caf\xC3\xA9\"}";
        DefaultAssetLibrary::setArguments({});
    }
    void TearDown() override
    {
        DefaultAssetLibrary::setArguments({});
        fs::remove_all(folder);
    }

    void writeManifest(const std::string& text) { std::ofstream(manifest, std::ios::binary) << text; }
    static std::string record(const std::string& id, const std::string& path, const std::string& type)
    {
        const auto str = [](const std::string& s) { return "y" + std::to_string(s.size()) + ":" + s; };
        // Plain-letter test strings need no escaping except the slash and dot-free path parts below.
        return "o" + str("id") + str(id) + str("path") + str(path) + str("type") + str(type) + "g";
    }
    /// A manifest in the tagged text form; paths are written escaped as the generator writes them.
    std::string standardManifest() const
    {
        const auto escaped = [](const std::string& text)
        {
            std::string out;
            for (const char ch : text)
            {
                const auto c = static_cast<unsigned char>(ch);
                const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                                   c == '-' || c == '.' || c == '_';
                char hex[4];
                std::snprintf(hex, sizeof hex, "%%%02X", c);
                out += plain ? std::string(1, static_cast<char>(c)) : std::string(hex);
            }
            return "y" + std::to_string(out.size()) + ":" + out;
        };
        const auto rec = [&](const std::string& id, const std::string& path, const std::string& type) {
            return "o" + escaped("id") + escaped(id) + escaped("path") + escaped(path) + escaped("type") +
                   escaped(type) + "g";
        };
        return "a" + rec("music", TONE, "MUSIC") + rec("effect", TONE, "SOUND") + rec("data", "data.bin", "BINARY") +
               rec("picture", "picture.png", "IMAGE") + rec("story", (folder / "story.json").string(), "TEXT") +
               rec("gx/sounds/beep.ogg", "elsewhere.ogg", "TEXT") + "h";
    }

    fs::path folder;
    std::string manifest;
};
} // namespace

TEST_F(CatalogueFixture, ExistsFollowsTheTypeRules)
{
    writeManifest(standardManifest());
    DefaultAssetLibrary catalogue(manifest);
    const std::optional<AssetType> ANY;
    const struct
    {
        const char* id;
        std::optional<AssetType> asked;
        bool expected;
    } CASES[] = {
        {"music", AssetType::MUSIC, true},
        {"music", AssetType::SOUND, true},
        {"effect", AssetType::MUSIC, true},
        {"effect", AssetType::SOUND, true},
        {"effect", AssetType::BINARY, true},
        {"effect", ANY, true},
        {"effect", AssetType::TEXT, false},
        {"data", AssetType::TEXT, true},
        {"picture", AssetType::TEXT, false},
        {"picture", AssetType::IMAGE, true},
        {"picture", AssetType::FONT, false},
        {"story", AssetType::TEXT, true},
        {"nothing", ANY, false},
        {"nothing", AssetType::BINARY, false},
        {"nothing", AssetType::TEXT, false},
        {"gx/sounds/beep.ogg", AssetType::SOUND, true},
        {"gx/sounds/beep.ogg", AssetType::TEXT, false},
    };
    for (const auto& c : CASES)
        EXPECT_EQ(catalogue.exists(c.id, c.asked), c.expected)
            << c.id << " as " << (c.asked ? kit::assetTypeName(*c.asked) : "any");
}

TEST_F(CatalogueFixture, ListsAndPathsComeFromTheManifestAndTheBuiltIns)
{
    writeManifest(standardManifest());
    DefaultAssetLibrary catalogue(manifest);
    EXPECT_EQ(catalogue.list(AssetType::SOUND),
              (std::vector<std::string>{"gx/sounds/beep.ogg", "gx/sounds/gx.ogg", "music", "effect"}));
    EXPECT_EQ(catalogue.list(std::nullopt).size(), 6u + 5u);
    // The manifest cannot take over a built-in id.
    EXPECT_EQ(catalogue.getPath("gx/sounds/beep.ogg"), std::nullopt);
    EXPECT_EQ(catalogue.getPath("gx/images/ui/button.png"), std::nullopt);
    EXPECT_EQ(catalogue.getPath("picture"), "picture.png");
    EXPECT_EQ(catalogue.getPath("nothing"), std::nullopt);
    EXPECT_EQ(catalogue.getText("story"), "{\"name\": \"Caf\xC3\xA9\"}");
}

TEST_F(CatalogueFixture, AManifestReadFromMemoryEntersWhatItsFileWould)
{
    writeManifest(standardManifest());
    DefaultAssetLibrary fromFile(manifest);
    ::testing::internal::CaptureStdout();
    DefaultAssetLibrary fromMemory((folder / "absent").string());
    fromMemory.readManifest(standardManifest());
    (void)::testing::internal::GetCapturedStdout();
    EXPECT_EQ(fromMemory.list(std::nullopt), fromFile.list(std::nullopt));
    for (const auto& id : fromFile.list(std::nullopt))
        EXPECT_EQ(fromMemory.getPath(id), fromFile.getPath(id)) << id;

    // Its faults are traced under the catalogue's manifest path, as a file's are.
    ::testing::internal::CaptureStdout();
    fromMemory.readManifest(std::string_view("a\0h", 3));
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("Warning: Could not load asset manifest " + (folder / "absent").string() +
                       " (Invalid char '\\x00' at position 1)\n"),
              std::string::npos)
        << out;
}

TEST_F(CatalogueFixture, SoundsStreamExactlyWhenPlayedAsMusic)
{
    writeManifest(standardManifest());
    DefaultAssetLibrary catalogue(manifest);
    EXPECT_TRUE(catalogue.getSound("music")->isStreamed());
    EXPECT_FALSE(catalogue.getSound("effect")->isStreamed());
    EXPECT_TRUE(catalogue.getMusic("effect")->isStreamed());
    EXPECT_DOUBLE_EQ(catalogue.getSound("effect")->get_length(), 100.0);
}

TEST_F(CatalogueFixture, BuiltInIdsMakeNewInstancesOfTheirClasses)
{
    writeManifest("");
    DefaultAssetLibrary catalogue(manifest);
    const auto button = catalogue.getBitmapData("gx/images/ui/button.png");
    ASSERT_TRUE(button);
    EXPECT_EQ(button->get_width(), 80);
    EXPECT_EQ(button->get_height(), 60);
    EXPECT_NE(catalogue.getBitmapData("gx/images/ui/button.png"), button);
    const auto logo = catalogue.getBitmapData("gx/images/logo/default.png");
    EXPECT_EQ(logo->get_width(), 16);
    EXPECT_EQ(logo->get_height(), 16);
    // The beep holds 3,456 frames at 44.1 kHz.
    EXPECT_NEAR(catalogue.getSound("gx/sounds/beep.ogg")->get_length(), 3456 * 1000.0 / 44100, 1e-9);

    // The default font is known by its full name, as the engine's texts ask for it.
    const auto pixel = catalogue.getFont("gx/fonts/gxpixel.ttf");
    EXPECT_EQ(pixel->fontName, "Gx Pixel Small");
    EXPECT_EQ(catalogue.getFont("gx/fonts/gxsans.ttf")->fontName, "Gx Sans");

    try
    {
        (void)catalogue.getBytes("gx/sounds/beep.ogg");
        FAIL() << "a sound was read as bytes";
    }
    catch (const core::Error& e)
    {
        EXPECT_STREQ(e.what(), "Invalid Cast");
    }
    EXPECT_THROW((void)catalogue.getSound("gx/images/ui/button.png"), core::Error);
}

TEST_F(CatalogueFixture, RegistersTheGameFontsByPathOnce)
{
    writeManifest("");
    kit::FontLibrary::instance().reset();
    const std::size_t before = kit::Font::enumerateFonts().size();
    DefaultAssetLibrary catalogue(manifest);
    const auto fonts = kit::Font::enumerateFonts();
    ASSERT_EQ(fonts.size(), before + 19);
    // Each registration keeps its font's bytes: catalogues made later must not add to them.
    for (int i = 0; i < 3; ++i)
        DefaultAssetLibrary another(manifest);
    EXPECT_EQ(kit::Font::enumerateFonts().size(), fonts.size());
    const auto& arial = fonts[before];
    EXPECT_EQ(arial->fontName, "Arial Black");
    EXPECT_EQ(arial->fontPath, "assets/fonts/arial.ttf");
    EXPECT_FALSE(arial->fontStyle.has_value());
    EXPECT_FALSE(arial->fontType.has_value());
    EXPECT_EQ(fonts[before + 5]->fontName, "Candela Book Italic");
    EXPECT_EQ(fonts[before + 5]->fontPath, "assets/fonts/Candela/CandelaItalic.otf");
    EXPECT_EQ(fonts[before + 17]->fontName, "Gx Pixel Small");
}

TEST_F(CatalogueFixture, ManifestFaultsAreTracedAndKeepWhatCameBefore)
{
    const struct
    {
        const char* label;
        std::optional<std::string> text; // nullopt: no file at all
        std::string message;             // expected trace text, empty for none
        std::string fault;               // what the catalogue keeps as the reason, after the manifest's path
    } CASES[] = {
        {"no manifest", std::nullopt, "Warning: Could not load asset manifest " + manifest + " (no such file)\n",
         "no such file"},
        {"empty manifest", std::string(),
         "Warning: Could not load asset manifest " + manifest + " (it lists no assets)\n", "it lists no assets"},
        {"an empty list", std::string("ah"), manifest + " (it lists no assets)\n", "it lists no assets"},
        {"not the serialisation", std::string("[{\"id\": 1}]"),
         "Warning: Could not load asset manifest " + manifest + " (Invalid char '[' at position 0)\n",
         "Invalid char '[' at position 0"},
        {"not an array", std::string("oy2:idy1:ag"),
         "Warning: Could not load asset manifest " + manifest + " (expected an array of records, found Object)\n",
         "expected an array of records, found Object"},
        {"a NUL where a value starts", std::string("a\0h", 3), "(Invalid char '\\x00' at position 1)\n",
         "Invalid char '\\x00' at position 1"},
    };
    for (const auto& c : CASES)
    {
        fs::remove(manifest);
        if (c.text)
            writeManifest(*c.text);
        ::testing::internal::CaptureStdout();
        DefaultAssetLibrary catalogue(manifest);
        const std::string out = ::testing::internal::GetCapturedStdout();
        if (c.message.empty())
            EXPECT_EQ(out, "") << c.label;
        else
            EXPECT_NE(out.find(c.message), std::string::npos) << c.label << ": " << out;
        EXPECT_EQ(catalogue.list(std::nullopt).size(), 6u) << c.label;
        EXPECT_EQ(catalogue.manifestFault(), manifest + ": " + c.fault) << c.label;
    }

    // A folder in the manifest's place.
    fs::remove(manifest);
    fs::create_directory(manifest);
    ::testing::internal::CaptureStdout();
    {
        DefaultAssetLibrary folderCatalogue(manifest);
    }
    EXPECT_NE(::testing::internal::GetCapturedStdout().find(manifest + " (a folder, not a file)"), std::string::npos);
    fs::remove(manifest);

    // A record with an unknown type stops the read there: the records before it stay.
    writeManifest("a" + record("first", "a", "TEXT") + record("odd", "b", "PICTURE") + record("later", "c", "TEXT") +
                  "h");
    ::testing::internal::CaptureStdout();
    DefaultAssetLibrary catalogue(manifest);
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("unknown asset type \"PICTURE\""), std::string::npos) << out;
    EXPECT_TRUE(catalogue.exists("first", std::nullopt));
    EXPECT_FALSE(catalogue.exists("odd", std::nullopt));
    EXPECT_FALSE(catalogue.exists("later", std::nullopt));
    EXPECT_EQ(catalogue.manifestFault(), manifest + ": record 1: unknown asset type \"PICTURE\"")
        << "a manifest read in part is still a fault";

    writeManifest("a" + record("first", "a", "TEXT") + "h");
    catalogue.loadManifest();
    EXPECT_EQ(catalogue.manifestFault(), std::nullopt) << "a good reading clears it";
}

TEST_F(CatalogueFixture, LiveReloadRereadsAManifestThatGrewNewer)
{
    writeManifest("a" + record("first", "a", "TEXT") + "h");
    DefaultAssetLibrary::setArguments({"marrowick", "-livereload"});
    DefaultAssetLibrary catalogue(manifest);
    ASSERT_TRUE(catalogue.isWatching());
    int changes = 0;
    catalogue.eventCallback = [&](kit::AssetLibrary& library, const std::string& event)
    {
        EXPECT_EQ(&library, &catalogue);
        EXPECT_EQ(event, "change");
        ++changes;
    };
    const auto setTime = [&](double seconds)
    {
        const timespec when{static_cast<time_t>(seconds), 0};
        const timespec times[2] = {when, when};
        ASSERT_EQ(::utimensat(AT_FDCWD, manifest.c_str(), times, 0), 0);
    };
    setTime(1000);
    catalogue.checkManifest();
    // The time did not grow past the one read at start.
    EXPECT_EQ(changes, 0);

    writeManifest("a" + record("second", "b", "TEXT") + "h");
    setTime(4e9);
    catalogue.checkManifest();
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(catalogue.exists("second", std::nullopt));
    EXPECT_TRUE(catalogue.exists("first", std::nullopt)) << "ids the manifest drops stay known";
    EXPECT_DOUBLE_EQ(catalogue.get_lastModified(), 4e12);
    catalogue.checkManifest();
    EXPECT_EQ(changes, 1);
}

TEST_F(CatalogueFixture, AsynchronousLoadsAnswerInOrderOnThePollingThread)
{
    writeManifest(standardManifest());
    DefaultAssetLibrary catalogue(manifest);
    std::vector<std::string> answers;
    const auto mainThread = std::this_thread::get_id();
    catalogue.loadText("story",
                       [&](std::optional<std::string> text)
                       {
                           EXPECT_EQ(std::this_thread::get_id(), mainThread);
                           answers.push_back(text.value_or("null"));
                       });
    catalogue.loadText("nothing", [&](std::optional<std::string> text) { answers.push_back(text.value_or("null")); });
    EXPECT_TRUE(answers.empty());
    const auto start = std::chrono::steady_clock::now();
    while (DefaultAssetLibrary::loaded() < DefaultAssetLibrary::loading() &&
           std::chrono::steady_clock::now() - start < std::chrono::seconds(5))
    {
        DefaultAssetLibrary::poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(answers, (std::vector<std::string>{"{\"name\": \"Caf\xC3\xA9\"}", "null"}));
    // The next poll finds nothing undelivered and stops the worker.
    DefaultAssetLibrary::poll();
}

TEST_F(CatalogueFixture, ExitingWithARequestPendingEndsTheProcessCleanly)
{
    writeManifest(standardManifest());
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            // Left alive on purpose: the pending request refers to it until the worker is stopped.
            auto* catalogue = new DefaultAssetLibrary(manifest);
            catalogue->loadText("story", [](std::optional<std::string>) {});
            DefaultAssetLibrary::poll(); // starts the worker
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}
