/*
 * Checks how a font gets its name and style, and how a name is turned into a face to draw with.
 * The first tests look at Font objects alone; those on the FontRegistry fixture register fonts or
 * bytes and then have the FontLibrary resolve full names, registered names and file paths. A name
 * that yields no usable face falls back to a default one and writes a line to stderr, so several
 * tests capture that stream. The library is one instance for the whole process, which is why the
 * fixture resets it. Some tests read DejaVu fonts from their Linux system folder and need them
 * installed there.
 */
#include "kit/Font.h"

#include "kit/text/FontFace.h"
#include "kit/text/FontLibrary.h"
#include "kit/text/TestBitmapFont.h"
#include "kit/text/TestFont.h"

#include "support/TempFolder.h"

#include "core/ClassRegistry.h"
#include "core/Error.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

namespace
{
// The face in this file reports the family "DejaVu Sans", which the tests use to tell that it was
// the one loaded.
const std::string DEJAVU_SANS = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// An embedded font class as the built-in fonts are made: it imports its face from bytes.
class EmbeddedTestFont : public kit::Font
{
public:
    // The second argument only labels the source of the bytes, for messages such as a failed
    // import. fontName comes from the face itself.
    EmbeddedTestFont() { importFace(testfont::build(), "KIT_font_test"); }
};

class BoldItalicTestFont : public kit::Font
{
public:
    // The full name expected from this face is the family followed by the style name, and the two
    // flags go with the style BOLD_ITALIC.
    BoldItalicTestFont() { importFace(testfont::build({"Marrowick Test", "Bold Italic", true, true}), "KIT_font_bi"); }
};

// An external font class: it only names its file and its font.
class PathTestFont : public kit::Font
{
public:
    PathTestFont()
    {
        // No face is loaded here. The name differs from the family stored in the file, so
        // resolving it shows that the registered name leads to the path.
        fontPath = DEJAVU_SANS;
        fontName = "Test Sans Regular";
    }
};

class BrokenFont : public kit::Font
{
public:
    // Called from a method and not the constructor, so the object survives the throw and its state
    // can be inspected afterwards.
    void importGarbage() { importFace({0, 1, 2, 3}, "KIT_font_broken"); }
};

class FontRegistry : public testing::Test
{
protected:
    // Reset on both sides: before, so that nothing registered earlier can act as a fallback, and
    // after, so that nothing from this test stays behind.
    void SetUp() override { kit::FontLibrary::instance().reset(); }
    void TearDown() override { kit::FontLibrary::instance().reset(); }
};
} // namespace

TEST(Font, APathFontIsNamedAfterItsFile)
{
    const kit::Font path("assets/fonts/Nobile/Nobile-Bold.ttf");
    EXPECT_EQ(path.fontName, "assets/fonts/Nobile/Nobile-Bold.ttf");
    EXPECT_EQ(path.fontPath, "assets/fonts/Nobile/Nobile-Bold.ttf");
    EXPECT_EQ(path.fontStyle, kit::FontStyle::REGULAR);
    EXPECT_EQ(path.fontType, kit::FontType::EMBEDDED);
    EXPECT_EQ(path.embeddedBytes(), nullptr);

    const kit::Font styled("x.otf", kit::FontStyle::ITALIC, kit::FontType::EMBEDDED_CFF);
    EXPECT_EQ(styled.fontStyle, kit::FontStyle::ITALIC);
    EXPECT_EQ(styled.fontType, kit::FontType::EMBEDDED_CFF);

    // An empty path leaves path, style and type without a value, where a real path gets REGULAR
    // and EMBEDDED as defaults.
    const kit::Font empty("");
    EXPECT_EQ(empty.fontName, "");
    EXPECT_FALSE(empty.fontPath);
    EXPECT_FALSE(empty.fontStyle);
    EXPECT_FALSE(empty.fontType);
}

TEST(Font, AnEmbeddedFaceReportsItsFullNameAndStyle)
{
    const EmbeddedTestFont plain;
    EXPECT_EQ(plain.fontName, "Marrowick Test Small"); // the full name, not the family "Marrowick Test"
    EXPECT_EQ(plain.fontStyle, kit::FontStyle::REGULAR);
    EXPECT_FALSE(plain.fontPath);
    ASSERT_NE(plain.embeddedBytes(), nullptr);

    const BoldItalicTestFont boldItalic;
    EXPECT_EQ(boldItalic.fontName, "Marrowick Test Bold Italic");
    EXPECT_EQ(boldItalic.fontStyle, kit::FontStyle::BOLD_ITALIC);
}

TEST(Font, ImportingBytesThatAreNoFontThrowsNamingTheSource)
{
    BrokenFont font;
    try
    {
        font.importGarbage();
        // Reached only if the import did not throw; without it a silent success would pass the
        // test.
        FAIL() << "no error";
    }
    catch (const core::Error& e)
    {
        EXPECT_NE(std::string(e.what()).find("KIT_font_broken"), std::string::npos) << e.what();
    }
    // A failed import leaves the font as it was, with no name and no bytes.
    EXPECT_EQ(font.fontName, "");
    EXPECT_EQ(font.embeddedBytes(), nullptr);
}

TEST_F(FontRegistry, RegisteringAClassTwiceListsTwoInstancesAndResolvesOneFace)
{
    // The second argument is the parent class. It is what makes this a font class for
    // registerFont; the class in the next test has none and is ignored.
    const auto embeddedClass = core::makeClassInfo<EmbeddedTestFont>("EmbeddedTestFont", &kit::Font::fontClass());
    kit::Font::registerFont(embeddedClass);
    // Taken between the two registrations, so the last check can tell whether the second one
    // replaced the loaded face.
    const auto face = kit::FontLibrary::instance().resolve("Marrowick Test Small");
    kit::Font::registerFont(embeddedClass);

    const auto fonts = kit::Font::enumerateFonts();
    ASSERT_EQ(fonts.size(), 2u);
    // Each registration of a class makes its own instance, so the list holds two different
    // pointers.
    EXPECT_NE(fonts[0], fonts[1]);
    EXPECT_EQ(fonts[1]->fontName, "Marrowick Test Small");
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->fullName(), "Marrowick Test Small");
    // The same bytes again keep the face already loaded.
    EXPECT_EQ(kit::FontLibrary::instance().resolve("Marrowick Test Small"), face);
}

TEST_F(FontRegistry, AClassThatIsNoFontRegistersNothing)
{
    struct NotAFont
    {
    };
    const auto other = core::makeClassInfo<NotAFont>("NotAFont", nullptr);
    kit::Font::registerFont(other);
    EXPECT_TRUE(kit::Font::enumerateFonts().empty());
}

TEST_F(FontRegistry, NamesResolveToEmbeddedFacesPathFontsAndFiles)
{
    kit::Font::registerFont(std::make_shared<EmbeddedTestFont>());
    kit::Font::registerFont(std::make_shared<PathTestFont>());
    auto& library = kit::FontLibrary::instance();

    // Three kinds of name in turn: the full name of an embedded face, the registered name of a
    // path font, and a bare file path that nothing registered.
    EXPECT_EQ(library.resolve("Marrowick Test Small")->familyName(), "Marrowick Test");
    EXPECT_EQ(library.resolve("Test Sans Regular")->familyName(), "DejaVu Sans");
    EXPECT_EQ(library.resolve(DEJAVU_SANS)->familyName(), "DejaVu Sans");
    // A relative path is looked up below this root, so the next name leads to
    // /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf.
    kit::Font::setFileRoot("/usr/share/fonts/truetype");
    EXPECT_EQ(library.resolve("dejavu/DejaVuSans-Bold.ttf")->fullName(), "DejaVu Sans Bold");
}

TEST_F(FontRegistry, AnUnknownNameDrawsWithTheFirstEmbeddedFaceAndWarnsOnce)
{
    // The order matters: the path font comes first to show that the fallback passes over it, and
    // the bold italic one last to show that the first embedded face wins.
    kit::Font::registerFont(std::make_shared<PathTestFont>());
    kit::Font::registerFont(std::make_shared<EmbeddedTestFont>());
    kit::Font::registerFont(std::make_shared<BoldItalicTestFont>());
    auto& library = kit::FontLibrary::instance();

    testing::internal::CaptureStderr();
    const auto unknown = library.resolve("Comic Neue");
    const auto again = library.resolve("Comic Neue");
    const auto missingFile = library.resolve("assets/fonts/missing.ttf");
    const std::string warnings = testing::internal::GetCapturedStderr();

    ASSERT_NE(unknown, nullptr);
    EXPECT_EQ(unknown->fullName(), "Marrowick Test Small");
    EXPECT_EQ(again, unknown);
    EXPECT_EQ(missingFile, unknown);
    EXPECT_NE(warnings.find("\"Comic Neue\""), std::string::npos) << warnings;
    // The first and the last occurrence are at the same place, so the name was printed once
    // although it was resolved twice.
    EXPECT_EQ(warnings.find("Comic Neue"), warnings.rfind("Comic Neue")) << warnings;
    EXPECT_NE(warnings.find("assets/fonts/missing.ttf"), std::string::npos) << warnings;
}

TEST_F(FontRegistry, WithNothingRegisteredTheSystemFaceDraws)
{
    // Captured only to keep the fallback warning out of the test output; its text is not checked.
    testing::internal::CaptureStderr();
    const auto face = kit::FontLibrary::instance().resolve("Gx Pixel Small");
    (void)testing::internal::GetCapturedStderr();
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->familyName(), "DejaVu Sans");
}

TEST_F(FontRegistry, AFaceOfMetricsPastTheBoundIsRefusedAsOneThatDoesNotLoadAndNamedOnce)
{
    kit::Font::registerFont(std::make_shared<EmbeddedTestFont>());
    auto& library = kit::FontLibrary::instance();
    const auto fallback = library.resolve("Marrowick Test Small");
    ASSERT_NE(fallback, nullptr);

    // The folder name holds a non-ASCII letter in UTF-8, so loading and messages are also tried
    // with such a path.
    const support::TempFolder folder("marrowick-fonts-\xC3\xA9-");
    const auto damaged = testfont::damagedFonts();
    // Their ascents: 1901 and 32767 units at 16 an em, rounded up.
    const char* const ASCENT_EMS[] = {"118.9", "2048"};
    // The table is indexed along with the damaged fonts, so a font added there needs an entry
    // here. 1901 / 16 = 118.8125 is reported as 118.9, and 32767 / 16 = 2047.9375 as 2048.
    ASSERT_EQ(damaged.size(), std::size(ASCENT_EMS));
    for (std::size_t i = 0; i < damaged.size(); ++i)
    {
        const auto& font = damaged[i];
        const std::string path = folder.write("damaged-" + std::to_string(i) + ".ttf", font.bytes);
        const std::string embedded = "KIT_font_damaged_" + std::to_string(i);

        // The capture starts anew for each font, so the line count below belongs to one font only.
        testing::internal::CaptureStderr();
        // A file named by its path, by a registered path font and as embedded bytes: each draws with the default
        // face, as a file that is no font does.
        auto pathFont = std::make_shared<kit::Font>(path);
        // The constructor has set fontName to the path. Overwriting it gives one file two names,
        // which must still share one warning.
        pathFont->fontName = "Damaged Sans " + std::to_string(i);
        kit::Font::registerFont(pathFont);
        library.registerBytes(embedded, std::make_shared<const std::vector<std::uint8_t>>(font.bytes));
        // The game asks for a font by its registered name.
        for (int frame = 0; frame < 3; ++frame)
        {
            // The registered name is resolved before the path, and the single line for the file
            // quotes that name. Nine lookups over three frames give two lines in all.
            EXPECT_EQ(library.resolve(pathFont->fontName), fallback) << font.label;
            EXPECT_EQ(library.resolve(path), fallback) << font.label;
            EXPECT_EQ(library.resolve(embedded), fallback) << font.label;
        }
        const std::string err = testing::internal::GetCapturedStderr();
        // One line for the file, which its name and its path share, and one for the bytes.
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 2) << font.label << ":\n" << err;
        EXPECT_NE(err.find("kit: font \"" + pathFont->fontName + "\": " + path + ": the ascent spans " + ASCENT_EMS[i] +
                           " ems, past the 8 ems a font's metrics may span; drawing with the default font\n"),
                  std::string::npos)
            << font.label << ":\n"
            << err;
        EXPECT_NE(err.find("kit: embedded font \"" + embedded + "\" does not load: the ascent spans " + ASCENT_EMS[i] +
                           " ems"),
                  std::string::npos)
            << font.label << ":\n"
            << err;
    }
}

TEST_F(FontRegistry, AFaceOfBitmapsLoadsAndOnePastTheBoundsIsNamedOnceInItsLine)
{
    kit::Font::registerFont(std::make_shared<EmbeddedTestFont>());
    auto& library = kit::FontLibrary::instance();
    const auto fallback = library.resolve("Marrowick Test Small");
    ASSERT_NE(fallback, nullptr);
    const support::TempFolder folder("marrowick-fonts-\xC3\xA9-");
    const std::string strike = folder.write("strike.pcf.gz", testfont::gzippedPcf(testfont::smallStrike()));
    // 104 MB unpacked.
    const std::string letters = folder.write("letters.pcf.gz", testfont::gzippedPcf(testfont::solidLetters(4000, 52)));
    // A strike whose codes are a set of its own, which no character maps to.
    testfont::BitmapFont own = testfont::smallStrike();
    // The registry and the encoding appear joined in the expected message, as FontSpecific-0.
    own.registry = "FontSpecific";
    own.encoding = "0";
    // Written without compression, so the encoding is the only thing it can be refused for.
    const std::string ownSet = folder.write("own-set.pcf", testfont::pcf(own));

    testing::internal::CaptureStderr();
    for (int frame = 0; frame < 3; ++frame)
    {
        const auto face = library.resolve(strike);
        ASSERT_NE(face, nullptr);
        EXPECT_EQ(face->familyName(), "Marrowick Strike");
        EXPECT_EQ(library.resolve(letters), fallback);
        EXPECT_EQ(library.resolve(ownSet), fallback);
    }
    // The whole text is compared, which also proves that the good strike prints nothing and that
    // three frames give one line per refused file, in the order they were first resolved. The 32
    // MiB limit is about 33.6 MB, well under the 104 MB of the letters.
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "kit: font \"" + letters +
                  "\": the gzip-compressed font unpacks to more than the 32 MiB a font may hold; drawing with the "
                  "default font\n"
                  "kit: font \"" +
                  ownSet +
                  "\": the font's encoding, FontSpecific-0, is a set of its own: no character can be mapped to it; "
                  "drawing with the default font\n");
}
