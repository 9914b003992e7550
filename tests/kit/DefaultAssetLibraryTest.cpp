/*
 * Exercises DefaultAssetLibrary, the catalogue that joins built-in assets with those listed in a
 * manifest, against real files in a scratch folder. The fixture makes that folder the working
 * directory, because manifest paths are relative to it; a test then writes a manifest, builds a
 * catalogue and asks for ids, types or assets. Faulty manifests and files must be reported and
 * leave the rest usable, so many tests capture the output and compare its text. Asset loads that
 * might block or read without end run in a forked child with a time limit. Registered libraries,
 * arguments and request counters are shared by the process, so tests clean up after themselves.
 */
#include "kit/DefaultAssetLibrary.h"

#include "kit/Assets.h"
#include "kit/BackgroundDecoder.h"
#include "kit/BitmapData.h"
#include "kit/ByteArray.h"
#include "kit/FileReader.h"
#include "kit/Font.h"
#include "kit/Sound.h"
#include "kit/text/FontLibrary.h"

#include "core/Error.h"

#include "support/ChildProcess.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;
using kit::AssetType;
using kit::DefaultAssetLibrary;

namespace
{
// The bytes C3 A9 are the UTF-8 form of an accented e, spelled out so that the name does not
// depend on the encoding the compiler assumes for the source.
const std::string TONE = std::string(MARROWICK_TEST_DATA) + "/kit/sounds-\xC3\xA9/tone.ogg";

// Gives each test its own folder with the tone and a story text in it. The manifest itself is left
// to the test, and several paths that standardManifest lists have no file behind them, which is
// fine as long as a test only asks about ids.
class CatalogueFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder = scratch.path();
        fs::create_directories(folder / TONE_PATH.parent_path());
        fs::copy_file(TONE, folder / TONE_PATH);
        manifest = (folder / "manifest").string();
        std::ofstream(folder / "story.json", std::ios::binary) << "{\"name\": \"Caf\xC3\xA9\"}";
        // The arguments are static and outlive a test, so a live-reload switch set elsewhere must
        // not leak into this one. TearDown clears them again for the same reason.
        DefaultAssetLibrary::setArguments({});
        // Manifest paths are read in the game's folder, which the test's folder stands for.
        workingDirectory = fs::current_path();
        fs::current_path(folder);
    }
    void TearDown() override
    {
        // Leaves the folder before scratch is destroyed with the fixture; otherwise the process
        // would stand in a directory that is being deleted.
        fs::current_path(workingDirectory);
        DefaultAssetLibrary::setArguments({});
    }

    // The temporary stream is closed at the end of the statement, so the text is on disk before a
    // catalogue opens the file.
    void writeManifest(const std::string& text) { std::ofstream(manifest, std::ios::binary) << text; }
    // Builds one record: an object between "o" and "g", with each string as "y", its length, a
    // colon and the text. For example, ("first", "a", "TEXT") gives
    // oy2:idy5:firsty4:pathy1:ay4:typey4:TEXTg. Nothing is escaped, so a text with a percent sign
    // would be misread.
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
                // Anything outside this set becomes a percent sign and two hex digits. The length
                // is taken after escaping: the tone's path becomes y24:sounds-%C3%A9%2Ftone.ogg.
                const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                                   c == '-' || c == '.' || c == '_';
                // Room for the percent sign, two digits and the NUL. The cast to unsigned char
                // above keeps bytes over 0x7F from being sign-extended and printed with more
                // digits.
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
        // The records go between "a" and "h", the marks of an array. The last one claims the id of
        // a built-in sound, as TEXT and with another path, which lets tests show that the built-in
        // one wins.
        return "a" + rec("music", TONE_PATH.string(), "MUSIC") + rec("effect", TONE_PATH.string(), "SOUND") +
               rec("data", "data.bin", "BINARY") + rec("picture", "picture.png", "IMAGE") +
               rec("story", "story.json", "TEXT") + rec("gx/sounds/beep.ogg", "elsewhere.ogg", "TEXT") + "h";
    }

    // The tone's place in the game's folder: a name in UTF-8, which the manifest writes escaped.
    const fs::path TONE_PATH = "sounds-\xC3\xA9/tone.ogg";
    // Owns the folder on disk and removes it when the fixture goes, after TearDown has run.
    const support::TempFolder scratch{"kit-catalogue-"};
    fs::path folder;
    fs::path workingDirectory;
    std::string manifest;
};
} // namespace

TEST_F(CatalogueFixture, ExistsFollowsTheTypeRules)
{
    writeManifest(standardManifest());
    DefaultAssetLibrary catalogue(manifest);
    // An empty optional, meaning that the caller does not care about the type.
    const std::optional<AssetType> ANY;
    const struct
    {
        const char* id;
        // Music and sound answer for each other, and a sound also counts as BINARY. A BINARY
        // record may be read as TEXT, but a sound or picture may not. For the beep id the built-in
        // type SOUND holds and the manifest's TEXT does not, and an unknown id fails whatever is
        // asked.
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
    // Built-in ids come first and the manifest's follow in their own order. The music record
    // appears too, since music counts as sound here.
    EXPECT_EQ(catalogue.list(AssetType::SOUND),
              (std::vector<std::string>{"gx/sounds/beep.ogg", "gx/sounds/gx.ogg", "music", "effect"}));
    // Six built-in ids and five from the manifest. Its sixth record repeats a built-in id and adds
    // nothing.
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
    // Its file does not exist, so construction prints a warning. The capture started above keeps
    // that out of the test output.
    DefaultAssetLibrary fromMemory((folder / "absent").string());
    fromMemory.readManifest(standardManifest());
    (void)::testing::internal::GetCapturedStdout();
    // Compares the lists as vectors, so the order of the ids has to agree as well as the ids
    // themselves.
    EXPECT_EQ(fromMemory.list(std::nullopt), fromFile.list(std::nullopt));
    for (const auto& id : fromFile.list(std::nullopt))
        EXPECT_EQ(fromMemory.getPath(id), fromFile.getPath(id)) << id;

    // Its faults are traced under the catalogue's manifest path, as a file's are.
    ::testing::internal::CaptureStdout();
    // The explicit length carries the NUL into the view; without it the text would end after "a".
    // The bad character then sits at position 1, as the message says.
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
    // Asking for a sound follows the type in the manifest: the MUSIC record streams and the SOUND
    // record does not. Asking for music streams even the SOUND record, although both read the same
    // file.
    EXPECT_TRUE(catalogue.getSound("music")->isStreamed());
    EXPECT_FALSE(catalogue.getSound("effect")->isStreamed());
    EXPECT_TRUE(catalogue.getMusic("effect")->isStreamed());
    // Lengths are in milliseconds, so the tone lasts a tenth of a second.
    EXPECT_DOUBLE_EQ(catalogue.getSound("effect")->get_length(), 100.0);
}

TEST_F(CatalogueFixture, BuiltInIdsMakeNewInstancesOfTheirClasses)
{
    // An empty manifest leaves the built-in assets alone in the catalogue. Construction still
    // reports it as a fault, which does not matter to this test.
    writeManifest("");
    DefaultAssetLibrary catalogue(manifest);
    const auto button = catalogue.getBitmapData("gx/images/ui/button.png");
    ASSERT_TRUE(button);
    EXPECT_EQ(button->get_width(), 80);
    EXPECT_EQ(button->get_height(), 60);
    // The first button is still held, so its address cannot be reused and a different pointer does
    // mean a new object.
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
        // Asking for an asset as the wrong kind throws and does not return null, unlike asking for
        // a path that is not there.
        EXPECT_STREQ(e.what(), "Invalid Cast");
    }
    EXPECT_THROW((void)catalogue.getSound("gx/images/ui/button.png"), core::Error);
}

TEST_F(CatalogueFixture, RegistersTheGameFontsByPathOnce)
{
    writeManifest("");
    // Empties the font registry first, since catalogues made by earlier tests may already have
    // registered these fonts and the count below would then not rise.
    kit::FontLibrary::instance().reset();
    const std::size_t before = kit::Font::enumerateFonts().size();
    DefaultAssetLibrary catalogue(manifest);
    const auto fonts = kit::Font::enumerateFonts();
    // The difference is checked, not the total, because other fonts may be listed already.
    ASSERT_EQ(fonts.size(), before + 19);
    // Each registration keeps its font's bytes: catalogues made later must not add to them.
    for (int i = 0; i < 3; ++i)
        DefaultAssetLibrary another(manifest);
    EXPECT_EQ(kit::Font::enumerateFonts().size(), fonts.size());
    // The new fonts come in a fixed order after the old ones, so they are addressed by their
    // offset from before. Reordering the registrations breaks these indexes.
    const auto& arial = fonts[before];
    EXPECT_EQ(arial->fontName, "Arial Black");
    EXPECT_EQ(arial->fontPath, "assets/fonts/arial.ttf");
    // Style and type stay unset for fonts registered by path.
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
        // The optional keeps two cases apart: nullopt leaves no file at all, while an empty string
        // writes a file of zero bytes. They give different reasons.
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
        // Removes the previous case's manifest, so that the case without a file really has none.
        fs::remove(manifest);
        if (c.text)
            writeManifest(*c.text);
        ::testing::internal::CaptureStdout();
        // Construction reads the manifest, so the capture has to begin before it.
        DefaultAssetLibrary catalogue(manifest);
        const std::string out = ::testing::internal::GetCapturedStdout();
        if (c.message.empty())
            EXPECT_EQ(out, "") << c.label;
        else
            EXPECT_NE(out.find(c.message), std::string::npos) << c.label << ": " << out;
        // Whatever the fault, construction does not throw and the six built-in ids remain.
        EXPECT_EQ(catalogue.list(std::nullopt).size(), 6u) << c.label;
        EXPECT_EQ(catalogue.manifestFault(), manifest + ": " + c.fault) << c.label;
    }

    // A folder in the manifest's place.
    fs::remove(manifest);
    // A folder exists under the name, so a test for existence would not be enough; the message has
    // to tell it apart from a file.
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
    // Records are counted from 0, so record 1 is the second, "odd". The good record before it is
    // kept even though the fault is set.
    EXPECT_EQ(catalogue.manifestFault(), manifest + ": record 1: unknown asset type \"PICTURE\"")
        << "a manifest read in part is still a fault";

    writeManifest("a" + record("first", "a", "TEXT") + "h");
    // Reads the manifest again on the same object. The earlier fault must go, or a repaired
    // manifest would go on being reported.
    catalogue.loadManifest();
    EXPECT_EQ(catalogue.manifestFault(), std::nullopt) << "a good reading clears it";
}

// Paths are read in the game's folder; one that is absolute or climbs out of it would have the game read any file
// of the machine as its asset. The record is refused, named, as the store refuses such a slot name.
TEST_F(CatalogueFixture, AManifestPathOutsideTheGameFolderIsRefusedNamingItsRecord)
{
    fs::create_directories(folder / "inside");
    std::ofstream(folder / "inside" / "x.txt", std::ios::binary) << "inside";
    // A file whose name begins with two dots but which is not a parent part. A check that merely
    // searches for ".." in the text would refuse it wrongly.
    std::ofstream(folder / "..x", std::ios::binary) << "dots in a name";
    const struct
    {
        const char* label;
        // "inside/.." leads back to the game folder itself and is refused all the same: the rule
        // looks at the parts of the path, not at where it ends up.
        std::string path;
        bool refused;
    } CASES[] = {
        {"a parent part first", "../outside/x.txt", true},
        {"a system file", "/etc/passwd", true},
        {"a parent part inside", "inside/../../outside/x.txt", true},
        {"a parent part last", "inside/..", true},
        {"only a parent part", "..", true},
        {"a plain path", "inside/x.txt", false},
        {"dots in a name", "..x", false},
    };
    for (const auto& c : CASES)
    {
        // The good record comes first, so the bad one is record 1 in the message and the test can
        // see that record 0 survives.
        writeManifest("a" + record("first", "story.json", "TEXT") + record("bad", c.path, "TEXT") + "h");
        ::testing::internal::CaptureStdout();
        DefaultAssetLibrary catalogue(manifest);
        (void)::testing::internal::GetCapturedStdout();
        if (!c.refused)
        {
            EXPECT_EQ(catalogue.manifestFault(), std::nullopt) << c.label;
            // Reads the text, not just the id, because the accepted paths must also lead to the
            // files created above.
            EXPECT_TRUE(catalogue.getText("bad").has_value()) << c.label;
            continue;
        }
        EXPECT_EQ(catalogue.manifestFault(), manifest + ": record 1 (\"bad\"): refused path \"" + c.path +
                                                 "\": it may not be absolute or hold a \"..\" part")
            << c.label;
        EXPECT_FALSE(catalogue.exists("bad", std::nullopt)) << c.label;
        EXPECT_EQ(catalogue.getPath("bad"), std::nullopt) << c.label;
        EXPECT_TRUE(catalogue.exists("first", std::nullopt)) << c.label << ": the records before it stay";
    }
}

// Every asset whose file fails to load is named on standard error with what is wrong with it; standard output,
// where the traces go, stays empty. The game goes on without the asset.
TEST_F(CatalogueFixture, EveryAssetThatFailsToLoadIsNamedOnStandardErrorWithItsReason)
{
    const auto read = [](const fs::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    const auto write = [](const fs::path& path, const std::string& bytes)
    { std::ofstream(path, std::ios::binary) << bytes; };
    const std::string picture = read(std::string(MARROWICK_TEST_DATA) + "/kit/bitmap-\xC3\xA9/two-by-two.png");
    const std::string tone = read(TONE);
    const std::string font = read("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    // A PNG opens with an 8-byte signature and a 25-byte header chunk, 33 bytes together. The edit
    // below writes inside that part.
    ASSERT_GT(picture.size(), 33u);
    ASSERT_FALSE(tone.empty());
    ASSERT_FALSE(font.empty());

    write("cut.png", picture.substr(0, picture.size() / 2));
    write("empty.png", "");
    // The header declares 16000 x 16000 pixels: a gigabyte of them, from a file of a hundred bytes.
    std::string huge = picture;
    // Width and height lie at offset 16, after the signature and the chunk's length and type, as
    // two big-endian 32-bit numbers. 0x3E80 is 16000. The string is given its length because it
    // contains NUL bytes.
    huge.replace(16, 8, std::string("\0\0\x3E\x80\0\0\x3E\x80", 8));
    write("huge.png", huge);
    fs::create_directory("folder.png");
    write("cut.ogg", tone.substr(0, tone.size() - 10));
    // The last page claims a thousand times the sound's length, its checksum made to match.
    std::string lying = tone;
    // Each Ogg page begins with "OggS", so the last match is the last page, whose granule position
    // gives the length of the sound.
    const std::size_t last = lying.rfind("OggS");
    ASSERT_NE(last, std::string::npos);
    // The granule position starts at byte 6 of the page and is little-endian. Adding 0x40 to its
    // third byte adds 0x40 << 16, or 4,194,304, to the length it claims.
    lying[last + 6 + 2] = static_cast<char>(lying[last + 6 + 2] + 0x40);
    // The checksum field is at byte 22, and Ogg computes the checksum with that field set to zero,
    // so it has to be cleared before the loop runs.
    lying.replace(last + 22, 4, std::string(4, '\0'));
    std::uint32_t crc = 0;
    for (std::size_t i = last; i < lying.size(); ++i)
    {
        // Ogg's CRC-32 starts at 0, takes the highest bit first and applies no final inversion.
        // The common zip variant gives another value, so that one cannot be substituted here.
        crc ^= static_cast<std::uint32_t>(static_cast<unsigned char>(lying[i])) << 24;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x80000000u) != 0 ? crc << 1 ^ 0x04C11DB7u : crc << 1;
    }
    // Stored with the lowest byte first. With a matching checksum the page reads as intact, and
    // the claimed length is the one thing wrong with it.
    for (int i = 0; i < 4; ++i)
        lying[last + 22 + static_cast<std::size_t>(i)] = static_cast<char>(crc >> (8 * i));
    write("lying.ogg", lying);
    write("cut.ttf", font.substr(0, font.size() - 10000));
    fs::create_directory("folder.ttf");

    const struct
    {
        const char* id;
        const char* type;
        // Compared as part of the captured text, so entries may stop where the message goes on
        // with numbers that depend on the test file.
        std::string reason;
    } CASES[] = {
        {"missing.png", "IMAGE", "missing.png: cannot read the image file: no such file"},
        {"folder.png", "IMAGE", "folder.png: cannot read the image file: a folder, not a file"},
        {"cut.png", "IMAGE", "cut.png: cannot decode the image"},
        {"empty.png", "IMAGE", "empty.png: no image data"},
        {"huge.png", "IMAGE",
         "huge.png: the picture is 16000 x 16000 pixels, a side over the 4096 px a picture may have"},
        {"missing.ogg", "SOUND", "missing.ogg: cannot read the sound file: no such file"},
        {"cut.ogg", "SOUND", "cut.ogg: the sound file is cut short"},
        {"lying.ogg", "MUSIC", "lying.ogg: the last page of the sound file claims a length of"},
        {"cut.ttf", "FONT", "font \"cut.ttf\": the font file is cut short: its table \"post\" ends at byte"},
        {"folder.ttf", "FONT", "font \"folder.ttf\": cannot read the font file: a folder, not a file"},
    };
    std::string records;
    for (const auto& c : CASES)
        records += record(c.id, c.id, c.type);
    writeManifest("a" + records + "h");
    auto catalogue = std::make_shared<DefaultAssetLibrary>(manifest);
    // The manifest names files that are broken or absent and is still without fault: its paths are
    // not opened when it is read.
    ASSERT_EQ(catalogue->manifestFault(), std::nullopt);
    kit::Assets::registerLibrary("default", catalogue);
    for (const auto& c : CASES)
    {
        ::testing::internal::CaptureStdout();
        ::testing::internal::CaptureStderr();
        const std::string type = c.type;
        // The kinds fail differently. A picture comes back null; a sound comes back as an object
        // of length 0, so callers may use it without a null check. For a font the name is also
        // resolved, and the message may come from either step.
        if (type == "IMAGE")
            EXPECT_EQ(kit::Assets::getBitmapData(c.id), nullptr) << c.id;
        else if (type == "FONT")
            (void)kit::FontLibrary::instance().resolve(kit::Assets::getFont(c.id)->fontName);
        else
            EXPECT_EQ(kit::Assets::getSound(c.id)->get_length(), 0.0) << c.id << ": the sound plays nothing";
        const std::string err = ::testing::internal::GetCapturedStderr();
        // Both captures are ended for each case, whether or not a check fails, because a second
        // capture of the same stream may not start while one is open.
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), "") << c.id;
        EXPECT_NE(err.find(c.reason), std::string::npos) << c.id << ": " << err;
    }
    // The registry is shared by the whole process and holds the catalogue, whose files vanish with
    // the fixture's folder.
    kit::Assets::reset();
}

namespace
{
// A sanitizer reserves terabytes of address space: no bound on it can be set there.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool SANITIZED = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// Some compilers announce the sanitizer with a macro, others through __has_feature. That test
// stands in its own nested #if because a preprocessor without __has_feature could not parse the
// call, even after a defined() check on the same line.
constexpr bool SANITIZED = true;
#else
constexpr bool SANITIZED = false;
#endif
#else
constexpr bool SANITIZED = false;
#endif

// What a child process wrote and how it ended. One still waiting in an open, or reading without end, after a
// minute is killed, so a reader that blocks fails its case instead of hanging the suite.
struct ChildRun
{
    bool ended = false; // by itself, within the minute
    // Stays -1 when no child could be started. Look at ended first: the status of a child that did
    // not end by itself says nothing about the case.
    int status = -1;    // as waitpid gives it
    std::string out, err;
};

// Forks, sends the child's two output streams to files in the given folder, runs the body there
// and hands its return value back as the exit code. The child works on a copy of the parent's
// memory, so catalogues registered before the call are available to it, and what it loads or
// caches does not reach the parent or the next case.
ChildRun runInChild(const fs::path& outputs, const std::function<int()>& body)
{
    const std::string outPath = (outputs / "child.out").string(), errPath = (outputs / "child.err").string();
    // What the parent holds unwritten must not be written again by the child.
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0)
    {
        // 4 << 30 is 4 GiB, set as both the soft and the hard limit. The result is ignored, since
        // the one-minute limit still holds without it.
        if (!SANITIZED)
        {
            // A read without end then fails within seconds instead of filling the machine's memory.
            const rlimit limit{rlim_t{4} << 30, rlim_t{4} << 30};
            (void)::setrlimit(RLIMIT_AS, &limit);
        }
        // O_TRUNC matters because successive runs use the same two names; text left from a longer
        // earlier run would otherwise remain behind the new.
        const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // Exit code 100 differs from the 0 and 1 that the bodies here return, so a failed
        // redirection cannot pass for a result.
        if (out < 0 || err < 0 || ::dup2(out, STDOUT_FILENO) < 0 || ::dup2(err, STDERR_FILENO) < 0)
            ::_exit(100);
        const int code = body();
        // _exit skips the flushing and the exit handlers of the C library, so buffered output has
        // to be written out first. Skipping the handlers is wanted, as they belong to the parent.
        std::fflush(nullptr);
        ::_exit(code);
    }
    ChildRun run;
    // The fork failed. The defaults, with ended false, make the caller's first assertion fail.
    if (pid < 0)
        return run;
    run.ended = support::waitForChild(pid, std::chrono::seconds(60), run.status);
    const auto read = [](const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    // Read once the wait is over, when the child writes no more.
    run.out = read(outPath);
    run.err = read(errPath);
    return run;
}
} // namespace

// Opening a FIFO for reading waits for a writer, /dev/zero never ends, and a file can be any size: every asset is
// opened without waiting, taken only when it is a regular file and read no further than its kind's cap; anything
// else is refused at once with one line naming the file, and the game goes on without it.
TEST_F(CatalogueFixture, AnAssetThatIsNoFileOfFittingSizeIsRefusedAtOnceNamingTheFile)
{
    // A shift by 20 divides by 1,048,576 and drops the remainder, so a cap has to be a whole
    // number of MiB for the text to be exact.
    const auto mib = [](std::size_t bytes) { return std::to_string(bytes >> 20) + " MiB"; };
    const struct
    {
        const char* kind;
        std::string file;
        const char* type; // as the manifest lists it; none for the manifest itself
        std::size_t cap;
        // Loads the file as the game does (given the reason it should be refused for): 0 when it gave nothing.
        std::function<int(const std::string& reason)> load;
        // The line it must say, given the reason.
        std::function<std::string(const std::string& reason)> line;
        bool onStandardOutput; // a trace line, not a fault's
    } KINDS[] = {
        {"a picture", "odd.png", "IMAGE", kit::FileReader::MAX_PICTURE_BYTES,
         [](const std::string&) { return kit::Assets::getBitmapData("odd.png") ? 1 : 0; },
         [](const std::string& why) { return "kit: Assets: odd.png: cannot read the image file: " + why + "\n"; },
         false},
        {"a picture read ahead", "odd.png", "IMAGE", kit::FileReader::MAX_PICTURE_BYTES,
         [](const std::string&)
         {
             // Read on the decoder's worker, which the load then waits for.
             kit::BitmapData::prepareLoad("odd.png");
             // Waits until the worker has finished, so the load that follows meets the outcome of
             // the early read. The refusal must still be reported, and just once.
             kit::BackgroundDecoder::drain();
             return kit::Assets::getBitmapData("odd.png") ? 1 : 0;
         },
         [](const std::string& why) { return "kit: Assets: odd.png: cannot read the image file: " + why + "\n"; },
         false},
        {"a sound", "odd.ogg", "SOUND", kit::FileReader::MAX_SOUND_BYTES,
         [](const std::string&) { return kit::Assets::getSound("odd.ogg")->get_length() > 0 ? 1 : 0; },
         [](const std::string& why) { return "kit: odd.ogg: cannot read the sound file: " + why + "\n"; }, false},
        {"music", "odd.mus.ogg", "MUSIC", kit::FileReader::MAX_SOUND_BYTES,
         [](const std::string&) { return kit::Assets::getMusic("odd.mus.ogg")->get_length() > 0 ? 1 : 0; },
         [](const std::string& why) { return "kit: odd.mus.ogg: cannot read the sound file: " + why + "\n"; }, false},
        {"a story file", "odd.json", "TEXT", kit::FileReader::MAX_TEXT_BYTES,
         [](const std::string&) { return kit::Assets::getText("odd.json") ? 1 : 0; },
         [](const std::string& why) { return "kit: Assets: odd.json: cannot read the file: " + why + "\n"; }, false},
        {"a font", "odd.ttf", "FONT", kit::FileReader::MAX_FONT_BYTES,
         [](const std::string&)
         {
             (void)kit::FontLibrary::instance().resolve(kit::Assets::getFont("odd.ttf")->fontName);
             // Returns 0 whatever happens: a refused font is replaced by the default one, so no
             // return value gives it away. For this kind the proof is the printed line.
             return 0;
         },
         [](const std::string& why)
         { return "kit: font \"odd.ttf\": cannot read the font file: " + why + "; drawing with the default font\n"; },
         false},
        {"the manifest", "odd-manifest", nullptr, kit::FileReader::MAX_MANIFEST_BYTES,
         [](const std::string& why)
         {
             // The relative name is found because the fixture made its folder the working
             // directory, which the child inherits. The fault repeats the name as it was given.
             const DefaultAssetLibrary catalogue("odd-manifest");
             return catalogue.manifestFault() == "odd-manifest: " + why ? 0 : 1;
         },
         [](const std::string& why) { return "Warning: Could not load asset manifest odd-manifest (" + why + ")\n"; },
         true},
    };
    std::string records;
    // The manifest kind has no type and is left out; it is a file of its own, read inside the
    // child, and not an asset of this catalogue.
    for (const auto& kind : KINDS)
        if (kind.type != nullptr)
            records += record(kind.file, kind.file, kind.type);
    writeManifest("a" + records + "h");
    const auto catalogue = std::make_shared<DefaultAssetLibrary>(manifest);
    ASSERT_EQ(catalogue->manifestFault(), std::nullopt);
    // Registered once, before any fork, so each child starts from the same catalogue with none of
    // the odd files loaded yet.
    kit::Assets::registerLibrary("default", catalogue);

    for (const auto& kind : KINDS)
    {
        const struct
        {
            const char* shape;
            // Creates the odd file under the kind's name. The lambdas capture kind by reference,
            // which holds because the table lives within one turn of the outer loop.
            std::function<void()> make;
            std::string reason;
        } SHAPES[] = {
            {"a FIFO", [&] { ASSERT_EQ(::mkfifo(kind.file.c_str(), 0600), 0); }, "a FIFO, not a regular file"},
            {"a link to /dev/zero", [&] { fs::create_symlink("/dev/zero", kind.file); },
             "a character device, not a regular file"},
            {"a folder", [&] { fs::create_directory(kind.file); }, "a folder, not a file"},
            // Sparse: it takes no room on disk, and only reading it would cost.
            {"a file over the cap",
             [&]
             {
                 std::ofstream(kind.file, std::ios::binary) << "x";
                 // One byte over the cap is the smallest size that must be refused, so a
                 // comparison that is off by one is noticed.
                 fs::resize_file(kind.file, kind.cap + 1);
             },
             "larger than " + mib(kind.cap)},
        };
        for (const auto& shape : SHAPES)
        {
            const std::string label = std::string(kind.kind) + " as " + shape.shape;
            // Two kinds share odd.png, and a FIFO or folder left there would make the next shape
            // fail to be created. For the link this removes the link itself and not the device it
            // points to.
            fs::remove_all(kind.file);
            shape.make();
            const ChildRun run = runInChild(folder, [&] { return kind.load(shape.reason); });
            fs::remove_all(kind.file);
            // Order matters: the macros that take the status apart mean something only for a child
            // that ended, and the exit code only for one that was not killed by a signal.
            ASSERT_TRUE(run.ended) << label << ": still waiting or reading after a minute";
            ASSERT_TRUE(WIFEXITED(run.status)) << label << ": ended by signal " << WTERMSIG(run.status) << "\n"
                                               << run.err;
            EXPECT_EQ(WEXITSTATUS(run.status), 0) << label << ": it was taken for an asset";
            // One line; a trace line after the place it was traced from.
            const std::string& said = kind.onStandardOutput ? run.out : run.err;
            // Compares the end of the text because a trace line has its place in front. Counting
            // line breaks makes sure that nothing else was said and that the fault was not
            // reported twice.
            EXPECT_TRUE(said.ends_with(kind.line(shape.reason)) && std::count(said.begin(), said.end(), '\n') == 1)
                << label << ": " << said;
            // The stream not in use must stay empty, so a fault cannot also appear among the
            // traces, or the other way round.
            EXPECT_EQ(kind.onStandardOutput ? run.err : run.out, "") << label;
        }
    }
    kit::Assets::reset();
}

TEST_F(CatalogueFixture, LiveReloadRereadsAManifestThatGrewNewer)
{
    writeManifest("a" + record("first", "a", "TEXT") + "h");
    // Set before the catalogue is built, and the check after construction confirms that it took up
    // the switch.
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
    // Sets the file's times by hand in whole seconds. Waiting for the clock would be slow, and two
    // quick writes could end up with the same time.
    const auto setTime = [&](double seconds)
    {
        const timespec when{static_cast<time_t>(seconds), 0};
        const timespec times[2] = {when, when};
        ASSERT_EQ(::utimensat(AT_FDCWD, manifest.c_str(), times, 0), 0);
    };
    // A time shortly after the start of 1970, far older than the one noted when the catalogue was
    // built. A check for "different" in place of "newer" would report a change here.
    setTime(1000);
    catalogue.checkManifest();
    // The time did not grow past the one read at start.
    EXPECT_EQ(changes, 0);

    writeManifest("a" + record("second", "b", "TEXT") + "h");
    // Done after the write, since writing sets the time to now. 4e9 seconds lies far in the future
    // and so is newer than the time noted at construction.
    setTime(4e9);
    catalogue.checkManifest();
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(catalogue.exists("second", std::nullopt));
    EXPECT_TRUE(catalogue.exists("first", std::nullopt)) << "ids the manifest drops stay known";
    // The time is kept in milliseconds: 4e9 seconds become 4e12.
    EXPECT_DOUBLE_EQ(catalogue.get_lastModified(), 4e12);
    // The time read last is remembered, so an unchanged file does not fire the callback again.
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
                           // The file may be read on a worker, but the callback has to run on the
                           // thread that calls poll, so it can touch game state without locking.
                           EXPECT_EQ(std::this_thread::get_id(), mainThread);
                           answers.push_back(text.value_or("null"));
                       });
    // An unknown id is answered too, with an empty optional, shown as "null". A caller waiting for
    // its answer is therefore not left hanging.
    catalogue.loadText("nothing", [&](std::optional<std::string> text) { answers.push_back(text.value_or("null")); });
    // Neither request has called back yet: loadText just queues, and answers come out of poll.
    EXPECT_TRUE(answers.empty());
    const auto start = std::chrono::steady_clock::now();
    // The two counters are static and cover the requests of the whole process; the loop ends when
    // they meet. The five-second limit turns an answer that does not come into a failed comparison
    // below and not an endless loop.
    while (DefaultAssetLibrary::loaded() < DefaultAssetLibrary::loading() &&
           std::chrono::steady_clock::now() - start < std::chrono::seconds(5))
    {
        // Must be called again and again, because it delivers what is finished at that moment and
        // does not wait for the rest.
        DefaultAssetLibrary::poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The answers match the order of the requests, although the second has no file to read and
    // could have been ready first.
    EXPECT_EQ(answers, (std::vector<std::string>{"{\"name\": \"Caf\xC3\xA9\"}", "null"}));
    // The next poll finds nothing undelivered and stops the worker.
    DefaultAssetLibrary::poll();
}

TEST_F(CatalogueFixture, ExitingWithARequestPendingEndsTheProcessCleanly)
{
    writeManifest(standardManifest());
    // Runs the child by starting the test program afresh up to this point and not by a bare fork,
    // which would copy a process whose other threads are gone.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The body ends in std::exit, which runs the destructors of static objects while the worker
    // may still be busy with the request. A worker thread left joinable at that point would end
    // the process through std::terminate, and the exit code would not be 0.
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
