/*
 * Tests what the master save stores, when it reaches the disk and how odd or damaged content is
 * read back. The fixture points XDG_DATA_HOME at a scratch folder and binds a GxSave into
 * Reg::masterSave, the shared slot on which SaveFileUtil's static functions act. Results are
 * checked through the getters and also by parsing the slot file with SlotReader, so a mistake made
 * alike in writing and reading does not cancel itself out. The first-run values stay in memory
 * until something flushes, while setters, and adders that store an entry, flush at once. Binding
 * again makes a new GxSave and shows what a later start would find.
 */
#include "vava/util/SaveFileUtil.h"
#include "vava/Reg.h"

#include "gx/util/GxSave.h"

#include "kit/ApplicationStorage.h"

#include "core/Dynamic.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

using vava::EChoice;
using vava::Reg;
using vava::SaveFileUtil;

namespace
{
// A reader of the save slot's text written from the format's rules alone: n null, t/f Booleans, z zero,
// i integer, d float, k/p/m NaN and infinities, y<length>:<percent-escaped bytes> a string, R<n> the n-th
// string met so far (keys included), o<key value>...g an object, a<values>...h an array where u<n> stands
// for n nulls.
class SlotReader
{
public:
    explicit SlotReader(std::string text) : _text(std::move(text)) {}

    // Reads one value and insists that it uses up the whole text, so leftovers behind a complete
    // record count as an error.
    core::Dynamic readWhole()
    {
        core::Dynamic value = read();
        if (_at != _text.size())
            throw std::runtime_error("trailing text at " + std::to_string(_at));
        return value;
    }

private:
    // Takes one character and moves on. The bounds check turns a truncated text into an exception
    // that fails the test.
    char next()
    {
        if (_at >= _text.size())
            throw std::runtime_error("text ends early");
        return _text[_at++];
    }

    // Takes an optional minus and the digits after it, and leaves _at on the first character that
    // is neither. Without digits std::stol throws, so a malformed number does not pass as 0.
    long number()
    {
        const std::size_t start = _at;
        if (_at < _text.size() && _text[_at] == '-')
            ++_at;
        while (_at < _text.size() && _text[_at] >= '0' && _text[_at] <= '9')
            ++_at;
        return std::stol(_text.substr(start, _at - start));
    }

    // The caller has already taken the tag. The length of a y string counts the escaped
    // characters, not the decoded bytes: y5:%20ab takes five characters and yields the three bytes
    // of " ab".
    std::string string(char tag)
    {
        // The index counts from 0, and at() throws for a string that has not been met yet. A
        // reference adds nothing to the table, as that would shift the later indexes.
        if (tag == 'R')
            return _strings.at(static_cast<std::size_t>(number()));
        const auto length = static_cast<std::size_t>(number());
        if (next() != ':')
            throw std::runtime_error("no colon after a string length");
        // If the text is shorter than the stated length, substr returns what is there, but _at
        // still moves by the full length, so the next read or the final check in readWhole fails.
        const std::string escaped = _text.substr(_at, length);
        _at += length;
        std::string bytes;
        for (std::size_t i = 0; i < escaped.size(); ++i)
        {
            if (escaped[i] == '%')
            {
                // The two hex digits after the percent sign make one byte. Skipping two here and
                // one in the loop header passes the whole escape.
                bytes.push_back(static_cast<char>(std::stoi(escaped.substr(i + 1, 2), nullptr, 16)));
                i += 2;
            }
            else
                bytes.push_back(escaped[i]);
        }
        // Recorded in decoded form and in order of appearance, because that is what a later R
        // index refers to.
        _strings.push_back(bytes);
        return bytes;
    }

    // Reads one value of whatever kind its tag announces, and calls itself for the contents of
    // objects and arrays.
    core::Dynamic read()
    {
        const char tag = next();
        switch (tag)
        {
        case 'n':
            return {};
        case 't':
            return true;
        case 'f':
            return false;
        case 'z':
            return 0;
        case 'i':
            return static_cast<int>(number());
        case 'd':
        {
            const std::size_t start = _at;
            // None of the tag letters handled here is in this set, so the number stops at the next
            // tag: in d7.9y11 it ends before the y.
            while (_at < _text.size() && std::string_view("0123456789.eE+-").find(_text[_at]) != std::string::npos)
                ++_at;
            return std::stod(_text.substr(start, _at - start));
        }
        case 'y':
        case 'R':
            return string(tag);
        case 'o':
        {
            core::Dynamic object = core::Dynamic::object();
            // at() throws at the end of the text, so an object without its closing g cannot loop
            // on.
            while (_text.at(_at) != 'g')
            {
                // The key is read in a statement of its own. As arguments of one call, key and
                // value could be read in either order, which would mix up both the position and
                // the string table.
                const std::string key = string(next());
                object.set(key, read());
            }
            ++_at;
            return object;
        }
        case 'a':
        {
            core::Dynamic array = core::Dynamic::array();
            while (_text.at(_at) != 'h')
            {
                // Handled here and not in read() because one u stands for several elements: au3h
                // is an array of three nulls.
                if (_text[_at] == 'u')
                {
                    ++_at;
                    for (long n = number(); n > 0; --n)
                        array.push(core::Dynamic());
                }
                else
                    array.push(read());
            }
            ++_at;
            return array;
        }
        default:
            throw std::runtime_error(std::string("unknown tag ") + tag);
        }
    }

    std::string _text;
    // Index of the next unread character.
    std::size_t _at = 0;
    // Strings met so far, keys and values alike, in the order R refers to them.
    std::vector<std::string> _strings;
};

// Gives each test a scratch data folder and a reset registry, with helpers to bind the slot and to
// read or write its file directly.
class SaveFileUtilTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const char* old = std::getenv("XDG_DATA_HOME");
        // Copied at once, because the pointer from getenv may no longer be valid after setenv. The
        // optional tells an unset variable from an empty one, so TearDown can restore either.
        _oldHome = old ? std::optional<std::string>(old) : std::nullopt;
        setenv("XDG_DATA_HOME", _scratch.path().c_str(), 1);
        Reg::resetForTests();
    }

    void TearDown() override
    {
        // The reset comes while the variable still points at the scratch folder, so a write it
        // might cause would land there and not in the user's own data.
        Reg::resetForTests();
        if (_oldHome)
            setenv("XDG_DATA_HOME", _oldHome->c_str(), 1);
        else
            unsetenv("XDG_DATA_HOME");
    }

    /// A new slot bound to the master save's name, as the title screen makes it.
    static void bindMasterSave()
    {
        Reg::masterSave = std::make_shared<GxSave>();
        // ASSERT_TRUE leaves only this helper when it fails; the test that called it is marked as
        // failed but goes on.
        ASSERT_TRUE(Reg::masterSave->bind(Reg::MASTER_SAVE));
    }

    static std::filesystem::path slotFile()
    {
        return std::filesystem::path(kit::ApplicationStorage::directory()) / (Reg::MASTER_SAVE + ".sol");
    }

    // Reads the raw bytes in binary mode. A missing file gives an empty string, on which
    // SlotReader throws, so a test that expects a flush fails if none happened.
    static std::string fileText()
    {
        std::ifstream in(slotFile(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    static core::Dynamic readSlot() { return SlotReader(fileText()).readWhole(); }

    static void writeSlotText(const std::string& text)
    {
        // A test may write its text before anything has been saved, when the folder need not exist
        // yet.
        std::filesystem::create_directories(slotFile().parent_path());
        std::ofstream(slotFile(), std::ios::binary) << text;
    }

    static core::Dynamic strings(std::initializer_list<const char*> values)
    {
        core::Dynamic array = core::Dynamic::array();
        for (const char* v : values)
            array.push(v);
        return array;
    }

    const support::TempFolder _scratch{"vava-save-"};
    std::optional<std::string> _oldHome;
};

TEST_F(SaveFileUtilTest, FirstRunWritesTheTwelveKeysInOrderAndTheNextFlushSavesThem)
{
    bindMasterSave();
    EXPECT_TRUE(SaveFileUtil::isFirstRun());
    // Set after the first-run check and before the values are written, to show that they are taken
    // from the registry at that moment: 80 for music, while the untouched sound volume stays 100.
    Reg::musicVolume = 80; // the registry's volumes are the first-run volumes
    SaveFileUtil::writeFirstRunValues();
    EXPECT_FALSE(SaveFileUtil::isFirstRun());
    EXPECT_FALSE(std::filesystem::exists(slotFile())) << "the first-run values are not flushed by themselves";

    SaveFileUtil::flushMasterSaveFile();
    const core::Dynamic saved = readSlot();
    const std::vector<std::string> KEYS = {"musicVolume",  "soundVolume",  "resolution",     "fullScreen",
                                           "numVavaPlays", "numPigsPlays", "regionsVisited", "mainChoicesMade",
                                           "vavaFortunes", "pigsFortunes", "endingsFound",   "achievementsMade"};
    // Comparing the key lists as vectors checks the order as well as the names.
    EXPECT_EQ(saved.keys(), KEYS);
    EXPECT_TRUE(saved["musicVolume"].isInt());
    EXPECT_EQ(saved["musicVolume"], core::Dynamic(80));
    EXPECT_EQ(saved["soundVolume"], core::Dynamic(100));
    EXPECT_EQ(saved["resolution"], core::Dynamic(0));
    EXPECT_EQ(saved["fullScreen"], core::Dynamic(true));
    EXPECT_TRUE(saved["fullScreen"].isBool());
    EXPECT_EQ(saved["numVavaPlays"], core::Dynamic(0));
    EXPECT_EQ(saved["numPigsPlays"], core::Dynamic(0));
    // Indexes 0 to 5 are the plain values checked above; from 6, regionsVisited, to the end the
    // entries are lists that start out empty.
    for (std::size_t i = 6; i < KEYS.size(); ++i)
    {
        EXPECT_TRUE(saved[KEYS[i]].isArray()) << KEYS[i];
        EXPECT_EQ(saved[KEYS[i]].size(), 0U) << KEYS[i];
    }
    // Read back through the getters after a new bind, as the next title screen does.
    bindMasterSave();
    EXPECT_FALSE(SaveFileUtil::isFirstRun());
    EXPECT_EQ(SaveFileUtil::getMusicVolume(), 80);
    EXPECT_EQ(SaveFileUtil::getSoundVolume(), 100);
    EXPECT_EQ(SaveFileUtil::getResoltion(), 0);
    EXPECT_TRUE(SaveFileUtil::isFullScreen());
}

TEST_F(SaveFileUtilTest, ARecordWithoutMusicVolumeIsReinitialisedWhole)
{
    // This record holds a sound volume of 7, a visited region and an unknown key, but no
    // musicVolume, and that one absence makes it count as a first run.
    writeSlotText("oy11:soundVolumei7y14:regionsVisiteday4:Barnhy5:extrai1g");
    bindMasterSave();
    EXPECT_TRUE(SaveFileUtil::isFirstRun());
    SaveFileUtil::writeFirstRunValues();
    EXPECT_EQ(SaveFileUtil::getSoundVolume(), 100);
    EXPECT_EQ(SaveFileUtil::getRegionsVisited().size(), 0U) << "every array starts empty again";
    // The unknown key is gone too, so the first-run values replace the old record and are not
    // merged into it.
    EXPECT_FALSE(Reg::masterSave->data.has("extra"));

    writeSlotText("oy11:musicVolumezg");
    bindMasterSave();
    EXPECT_FALSE(SaveFileUtil::isFirstRun()) << "a stored 0 is a value";
}

TEST_F(SaveFileUtilTest, SettersStoreTheirValueAndFlushAtOnce)
{
    bindMasterSave();
    SaveFileUtil::writeFirstRunValues();
    // No explicit flush follows, so finding 35 in the file proves that the setter wrote it.
    SaveFileUtil::setMusicVolume(35);
    EXPECT_EQ(readSlot()["musicVolume"], core::Dynamic(35));
    SaveFileUtil::setSoundVolume(0);
    SaveFileUtil::setFullScreen(false);
    SaveFileUtil::setResolution(1);
    // One read is enough for three setters, since the last flush holds the earlier changes as
    // well. The 0 and the false check that such values are stored and not taken for missing ones.
    const core::Dynamic saved = readSlot();
    EXPECT_EQ(saved["soundVolume"], core::Dynamic(0));
    EXPECT_EQ(saved["fullScreen"], core::Dynamic(false));
    EXPECT_TRUE(saved["fullScreen"].isBool());
    EXPECT_EQ(saved["resolution"], core::Dynamic(1));
    EXPECT_EQ(SaveFileUtil::getResoltion(), 1);
    EXPECT_FALSE(SaveFileUtil::isFullScreen());
}

TEST_F(SaveFileUtilTest, GettersConvertWhatTheyFind)
{
    // Float volumes (a slider writes them), a Boolean, numbers for the full-screen flag, bad resolutions.
    // Volumes stay within 0..100, and one that is no number (or none) is the first-run 100, not silence.
    const struct
    {
        // In the first row 7.9 loses its fraction and becomes 7, -7.9 is raised to 0, a resolution
        // of true counts as 1, and the flag 2 is on. In the second row Booleans are no volumes, so
        // both read as 100, and resolution 5 is held to 2. The text "50" is not converted either,
        // while 150 and 1e300 are cut to 100. A key left out of the text tests the absent case.
        const char* text;
        std::int32_t music, sound, resolution;
        bool fullScreen;
    } CASES[] = {
        {"oy11:musicVolumed7.9y11:soundVolumed-7.9y10:resolutionty10:fullScreeni2g", 7, 0, 1, true},
        {"oy11:musicVolumefy11:soundVolumety10:resolutioni5y10:fullScreenzg", 100, 100, 2, false},
        {"oy11:musicVolumey2:50y10:resolutioni-1g", 100, 100, 0, false},
        {"oy11:musicVolumei150y11:soundVolumei-20g", 100, 0, 0, false},
        {"oy11:musicVolumei2147483647y11:soundVolumey3:abcg", 100, 100, 0, false},
        {"oy11:musicVolumed1e300y11:soundVolumekg", 100, 100, 0, false},
        {"og", 100, 100, 0, false},
    };
    for (const auto& c : CASES)
    {
        // The file is written before the bind, and a new GxSave is bound for each case, so that
        // nothing carries over from the case before.
        writeSlotText(c.text);
        bindMasterSave();
        EXPECT_EQ(SaveFileUtil::getMusicVolume(), c.music) << c.text;
        EXPECT_EQ(SaveFileUtil::getSoundVolume(), c.sound) << c.text;
        EXPECT_EQ(SaveFileUtil::getResoltion(), c.resolution) << c.text << " (kept within 0..2)";
        EXPECT_EQ(SaveFileUtil::isFullScreen(), c.fullScreen) << c.text;
        // No text in the table has endingsFound, and the getter does not create it.
        EXPECT_TRUE(SaveFileUtil::getEndingsFound().isNull()) << "an absent array reads as null";
    }
}

TEST_F(SaveFileUtilTest, AddersRecordEachEntryOnceAndFlushOnlyWhenTheyStore)
{
    bindMasterSave();
    SaveFileUtil::writeFirstRunValues();
    SaveFileUtil::addToRegionsVisited("Barn");
    // An entry joins character, region and choice into one string, here "VavaBarnTwo", so the same
    // choice made by the other side is a different entry.
    SaveFileUtil::addToMainChoicesMade("Vava", "Barn", EChoice::Two);
    SaveFileUtil::addToMainChoicesMade("Pigs", "Marrowick", EChoice::Two);
    SaveFileUtil::addToEndingsFound(3);
    SaveFileUtil::addToAchievementsMade("firstDay");
    core::Dynamic saved = readSlot();
    EXPECT_TRUE(saved["regionsVisited"].deepEquals(strings({"Barn"})));
    EXPECT_TRUE(saved["mainChoicesMade"].deepEquals(strings({"VavaBarnTwo", "PigsMarrowickTwo"})));
    EXPECT_TRUE(saved["endingsFound"].deepEquals(core::Dynamic::array({3})));
    EXPECT_TRUE(saved["achievementsMade"].deepEquals(strings({"firstDay"})));

    // Without the file, a flush would show as a new file.
    std::filesystem::remove(slotFile());
    SaveFileUtil::addToRegionsVisited("Barn");
    SaveFileUtil::addToMainChoicesMade("Vava", "Barn", EChoice::Two);
    SaveFileUtil::addToEndingsFound(3);
    SaveFileUtil::addToAchievementsMade("firstDay");
    EXPECT_FALSE(std::filesystem::exists(slotFile())) << "nothing new, nothing flushed";

    // The other side at the same region: one region entry, one more choice entry.
    SaveFileUtil::addToRegionsVisited("Barn");
    SaveFileUtil::addToMainChoicesMade("Pigs", "Barn", EChoice::One);
    // The file was removed above, so its return shows that the new choice flushed. That the older
    // entries are in it shows that a flush writes the whole record from memory.
    saved = readSlot();
    EXPECT_TRUE(saved["regionsVisited"].deepEquals(strings({"Barn"})));
    EXPECT_TRUE(saved["mainChoicesMade"].deepEquals(strings({"VavaBarnTwo", "PigsMarrowickTwo", "PigsBarnOne"})));
}

TEST_F(SaveFileUtilTest, FortunesKeepTheirFirstFifteenBytesByteForByte)
{
    bindMasterSave();
    SaveFileUtil::writeFirstRunValues();
    // "Beware the cat" is 14 bytes, so the 15-byte prefix ends with the first byte of the three-byte
    // apostrophe.
    const std::string cut = "Beware the cat\xE2";
    // The two fortunes differ only after their fifteenth byte, so they are cut to the same prefix
    // and the second is taken for a duplicate.
    SaveFileUtil::addVavaFortune(std::string("Beware the cat\xE2\x80\x99s eye."));
    SaveFileUtil::addVavaFortune(std::string("Beware the cat\xE2\x80\x99s tail."));
    SaveFileUtil::addVavaFortune(std::string("Luck {1PRE}."));
    // An empty optional is what FortuneTeller::pop gives for a used-up deck. It is recorded as an
    // empty string, which the second call then finds already there.
    SaveFileUtil::addPigsFortune(std::nullopt);
    SaveFileUtil::addPigsFortune(std::nullopt);

    const core::Dynamic saved = readSlot();
    // ASSERT, because the lines below index into the list.
    ASSERT_EQ(saved["vavaFortunes"].size(), 2U) << "equal prefixes are one entry";
    EXPECT_EQ(saved["vavaFortunes"][0].asString(), cut);
    EXPECT_EQ(saved["vavaFortunes"][1].asString(), "Luck {1PRE}.") << "a short fortune is kept whole";
    EXPECT_TRUE(saved["pigsFortunes"].deepEquals(strings({""}))) << "no fortune is one empty string";

    // The cut character survives the slot's own reader too, so the save stays readable.
    bindMasterSave();
    EXPECT_FALSE(SaveFileUtil::isFirstRun());
    ASSERT_EQ(SaveFileUtil::getVavaFortunes().size(), 2U);
    EXPECT_EQ(SaveFileUtil::getVavaFortunes()[0].asString(), cut);
}

TEST_F(SaveFileUtilTest, PlayCountersStopAtFive)
{
    // The Vava's count starts one below the limit and the Pigs' count at it, so one test covers
    // both the last step that counts and the steps that no longer do.
    writeSlotText("oy11:musicVolumezy12:numVavaPlaysi4y12:numPigsPlaysi5g");
    bindMasterSave();
    SaveFileUtil::increaseNumVavaPlays();
    EXPECT_EQ(readSlot()["numVavaPlays"], core::Dynamic(5));
    SaveFileUtil::increaseNumVavaPlays();
    SaveFileUtil::increaseNumPigsPlays();
    EXPECT_EQ(SaveFileUtil::getNumVavaPlays(), 5);
    EXPECT_EQ(SaveFileUtil::getNumPigsPlays(), 5);

    // This record has a music volume, so it is no first run, but it has no play counts.
    writeSlotText("oy11:musicVolumezg");
    bindMasterSave();
    SaveFileUtil::increaseNumPigsPlays();
    // An increase works on a stored number and does not start a missing one, whereas an adder does
    // start a missing list.
    EXPECT_FALSE(Reg::masterSave->data.has("numPigsPlays")) << "an absent count stays absent";
}

TEST_F(SaveFileUtilTest, ADamagedSaveOpensAsAFreshOneWithAMessage)
{
    // The last string promises five characters and supplies two, so the record cannot be read to
    // its end.
    writeSlotText("oy11:musicVolumei40y5:xx");
    ::testing::internal::CaptureStdout();
    bindMasterSave();
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find(Reg::MASTER_SAVE), std::string::npos) << out;
    EXPECT_TRUE(SaveFileUtil::isFirstRun());
    SaveFileUtil::writeFirstRunValues();
    SaveFileUtil::setSoundVolume(60);
    const core::Dynamic saved = readSlot();
    // The 40 stood before the damage, yet the volume is the first-run 100: nothing is rescued from
    // a record that fails to parse.
    EXPECT_EQ(saved["musicVolume"], core::Dynamic(100));
    EXPECT_EQ(saved["soundVolume"], core::Dynamic(60));
}

TEST_F(SaveFileUtilTest, ASaveThatHoldsNoRecordOpensFreshWithAMessage)
{
    // Well-formed text, but it holds the integer 5 and no object in which named values could be
    // looked up.
    writeSlotText("i5");
    // The message may come from the bind (the store refuses a slot holding no record) or from the first read.
    ::testing::internal::CaptureStdout();
    bindMasterSave();
    EXPECT_TRUE(SaveFileUtil::isFirstRun());
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find(Reg::MASTER_SAVE), std::string::npos) << out;
    SaveFileUtil::writeFirstRunValues();
    SaveFileUtil::setMusicVolume(20);
    EXPECT_EQ(readSlot()["musicVolume"], core::Dynamic(20));
}

TEST_F(SaveFileUtilTest, WithoutABoundSlotTheValuesLiveForTheRun)
{
    // No slot at all, then a slot whose bind failed: neither crashes, and the values read back.
    Reg::masterSave.reset();
    // Reg::masterSave is null at this point, so the setter, the adder and the getters have to
    // manage without a slot object.
    SaveFileUtil::setMusicVolume(30);
    SaveFileUtil::addToRegionsVisited("Lake");
    EXPECT_EQ(SaveFileUtil::getMusicVolume(), 30);
    EXPECT_TRUE(SaveFileUtil::getRegionsVisited().deepEquals(strings({"Lake"})));

    // A GxSave on which bind was not called plays the part of one whose bind failed.
    Reg::masterSave = std::make_shared<GxSave>();
    ::testing::internal::CaptureStdout();
    // Reading an unbound slot may print a message; its text is not part of this test, so it is
    // captured and dropped.
    EXPECT_TRUE(SaveFileUtil::isFirstRun());
    ::testing::internal::GetCapturedStdout();
    SaveFileUtil::writeFirstRunValues();
    SaveFileUtil::setResolution(2);
    SaveFileUtil::addPigsFortune(std::string("A pig"));
    EXPECT_EQ(SaveFileUtil::getResoltion(), 2);
    EXPECT_TRUE(SaveFileUtil::getPigsFortunes().deepEquals(strings({"A pig"})));
    // Setters flush, but with no bound name the flush must not leave a file behind.
    EXPECT_FALSE(std::filesystem::exists(slotFile()));
}

TEST_F(SaveFileUtilTest, AnAdderStartsAMissingArray)
{
    // The record has a music volume and nothing else, as a save without the later lists would
    // look. The adder has to create mainChoicesMade before it can store and flush the entry.
    writeSlotText("oy11:musicVolumei100g");
    bindMasterSave();
    SaveFileUtil::addToMainChoicesMade("Pigs", "Lake", EChoice::One);
    EXPECT_TRUE(readSlot()["mainChoicesMade"].deepEquals(strings({"PigsLakeOne"})));
}
} // namespace
