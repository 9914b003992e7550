/*
 * Checks a save slot against real files in a scratch folder: bind opens a named record, the caller
 * edits data in memory, and flush serializes the whole record to a .sol file. The tests compare
 * exact file text, so they also pin the serialized format. Unreadable slots must open as an empty
 * record that can be used and saved, with the reason printed, while unbound slots and failed
 * writes return false. Binding alone writes nothing, so edits not flushed are lost on rebinding.
 */
#include "gx/util/GxSave.h"

#include "kit/Lib.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace
{
class GxSaveFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        home = scratch.path() / "home";
        ::setenv("XDG_DATA_HOME", home.c_str(), 1);
        // The store's folder is named after the third argument and lies under XDG_DATA_HOME, set
        // just before, so the tests stay out of the user's real saves.
        kit::Lib::setPackage("The Makers", "Marrowick", "org.makers.marrowick.save", "1.0.5");
        folder = home / "org.makers.marrowick.save";
    }
    // A missing file reads as an empty string, which no expected record equals, since even an
    // empty one is written as two characters.
    std::string readSlot(const std::string& slot)
    {
        std::ifstream in(folder / (slot + ".sol"), std::ios::binary);
        std::stringstream all;
        all << in.rdbuf();
        return all.str();
    }
    void writeSlot(const std::string& slot, const std::string& text)
    {
        // The store makes its folder only when it writes, so a file planted before the first flush
        // needs the folder made here.
        fs::create_directories(folder);
        std::ofstream(folder / (slot + ".sol"), std::ios::binary) << text;
    }

    // The prefix holds non-ASCII bytes, so the storage paths under test run through such a folder
    // name.
    const support::TempFolder scratch{"gx-save-\xC3\xA9-"};
    fs::path home; // made by the store when it first writes
    fs::path folder;
};
} // namespace

TEST_F(GxSaveFixture, AFirstRunOpensEmptyAndAFlushWritesTheRecord)
{
    GxSave save;
    EXPECT_TRUE(save.bind("MARROWICK_MASTER_SAVE_0_9_7_A"));
    EXPECT_TRUE(save.isBound());
    EXPECT_EQ(save.name, "MARROWICK_MASTER_SAVE_0_9_7_A");
    EXPECT_EQ(save.data.size(), 0u);
    EXPECT_FALSE(fs::exists(folder / "MARROWICK_MASTER_SAVE_0_9_7_A.sol"));
    EXPECT_TRUE(save.flush());
    // An empty record is an opening o and a closing g with nothing between them.
    EXPECT_EQ(readSlot("MARROWICK_MASTER_SAVE_0_9_7_A"), "og");

    save.data.set("musicVolume", 100);
    save.data.set("regionsVisited", core::Dynamic::array({"barn", "barn"}));
    std::vector<bool> results;
    EXPECT_TRUE(save.flush(0, [&](bool ok) { results.push_back(ok); }));
    // Strings are numbered from 0 as they are first written: musicVolume 0, regionsVisited 1, barn
    // 2. The second barn is therefore written as the reference R2.
    EXPECT_EQ(readSlot("MARROWICK_MASTER_SAVE_0_9_7_A"), "oy11:musicVolumei100y14:regionsVisiteday4:barnR2hg");
    EXPECT_EQ(results, std::vector<bool>{true});

    GxSave again;
    ASSERT_TRUE(again.bind("MARROWICK_MASTER_SAVE_0_9_7_A"));
    EXPECT_EQ(again.data["musicVolume"].asInt(), 100);
    EXPECT_EQ(again.data["regionsVisited"][1].asString(), "barn");
}

TEST_F(GxSaveFixture, ADamagedSlotOpensEmptyWithATrace)
{
    // The last string claims 4 characters but only 2 remain. Its text would begin at position 17,
    // counted from 0, which is the position the message reports.
    writeSlot("gx", "oy6:volumed0.5y4:mu");
    GxSave save;
    ::testing::internal::CaptureStdout();
    EXPECT_TRUE(save.bind("gx"));
    const std::string out = ::testing::internal::GetCapturedStdout();
    // The slot, its file and what is wrong with it.
    EXPECT_NE(out.find("Could not unserialize SharedObject: gx (" + (folder / "gx.sol").string() +
                       "): Invalid string length at position 17\n"),
              std::string::npos)
        << out;
    EXPECT_EQ(save.data.size(), 0u);
    EXPECT_EQ(readSlot("gx"), "oy6:volumed0.5y4:mu") << "the damaged file stays until the next flush";
    ::testing::internal::CaptureStderr();
    // The flush overwrites the slot, so the unreadable text is first copied to a .damaged file,
    // and the warning goes to stderr rather than stdout.
    EXPECT_TRUE(save.flush());
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(readSlot("gx"), "og");
    std::ifstream copy(folder / "gx.sol.damaged", std::ios::binary);
    std::stringstream kept;
    kept << copy.rdbuf();
    EXPECT_EQ(kept.str(), "oy6:volumed0.5y4:mu") << "kept beside the slot";
    EXPECT_NE(err.find("save slot gx could not be read"), std::string::npos) << err;
}

TEST_F(GxSaveFixture, SlotsThatWouldTakeTheMemoryOrHoldNoRecordOpenEmpty)
{
    // A 97 KB slot of string references once took 1.15 GB; a larger one ended the game with std::bad_alloc.
    std::string references = "ay48000:" + std::string(48000, 'a');
    for (int i = 0; i < 24000; ++i)
        references += "R0";
    references += "h";
    const struct
    {
        const char* label;
        // In the deep row each a opens another list inside the last, 300000 levels against a limit
        // of 256. The list row parses without error and is refused only because the top value must
        // be a record.
        std::string text;
        const char* reason;
    } CASES[] = {
        {"string references", references, "Strings longer than 32 MiB in all"},
        {"deep", std::string(300000, 'a'), "Nesting deeper than 256"},
        {"a list, not a record", "ai1i2h", "holds Array, not a record"},
    };
    for (const auto& c : CASES)
    {
        writeSlot("gx", c.text);
        GxSave save;
        ::testing::internal::CaptureStdout();
        EXPECT_TRUE(save.bind("gx")) << c.label;
        const std::string out = ::testing::internal::GetCapturedStdout();
        EXPECT_NE(out.find(c.reason), std::string::npos) << c.label << ": " << out;
        EXPECT_TRUE(save.data.isObject()) << c.label;
        EXPECT_EQ(save.data.size(), 0u) << c.label;
        // After a refusal the slot must work as usual: the new value is saved, and the bad text is
        // gone from the file.
        save.data.set("mute", true);
        EXPECT_TRUE(save.flush()) << c.label;
        EXPECT_EQ(readSlot("gx"), "oy4:mutetg") << c.label;
    }
}

TEST_F(GxSaveFixture, AnUnboundSlotWritesNothing)
{
    GxSave save;
    int calls = 0;
    EXPECT_FALSE(save.flush(0, [&](bool) { ++calls; }));
    EXPECT_FALSE(save.close(0, [&](bool) { ++calls; }));
    EXPECT_FALSE(save.erase());
    EXPECT_EQ(calls, 0);
    // Null, not an empty record, marks a slot that is not bound; the callbacks are not called
    // either.
    EXPECT_TRUE(save.data.isNull());

    // A name that would leave the storage folder is refused.
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(save.bind("../gx"));
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("../gx"), std::string::npos) << err;
    EXPECT_FALSE(save.isBound());
    EXPECT_TRUE(save.name.empty());
}

TEST_F(GxSaveFixture, CloseWritesThenUnbinds)
{
    GxSave save;
    ASSERT_TRUE(save.bind("gx"));
    save.data.set("mute", true);
    bool told = false;
    EXPECT_TRUE(save.close(0, [&](bool ok) { told = ok; }));
    EXPECT_TRUE(told);
    EXPECT_EQ(readSlot("gx"), "oy4:mutetg");
    EXPECT_FALSE(save.isBound());
    EXPECT_TRUE(save.data.isNull());
}

TEST_F(GxSaveFixture, RebindingDropsTheOldBindingWithoutWriting)
{
    GxSave save;
    ASSERT_TRUE(save.bind("gx"));
    save.data.set("volume", 0.5);
    // The 0.5 was never flushed, so binding again reads a slot with no file and finds an empty
    // record.
    ASSERT_TRUE(save.bind("gx"));
    EXPECT_EQ(save.data.size(), 0u);
    EXPECT_FALSE(fs::exists(folder / "gx.sol"));

    // Two slots bound to one name hold records of their own; the last flush decides.
    GxSave other;
    ASSERT_TRUE(other.bind("gx"));
    save.data.set("volume", 0.25);
    other.data.set("volume", 0.75);
    save.flush();
    // A flush replaces the whole file and merges nothing: 0.25 is written first, then 0.75 takes
    // its place.
    other.flush();
    EXPECT_EQ(readSlot("gx"), "oy6:volumed0.75g");
}

TEST_F(GxSaveFixture, EraseThenFlushWritesTheErasedRecord)
{
    GxSave save;
    ASSERT_TRUE(save.bind("gx"));
    save.data.set("volume", 0.5);
    save.flush();
    EXPECT_TRUE(save.erase());
    EXPECT_FALSE(fs::exists(folder / "gx.sol"));
    EXPECT_EQ(save.data.size(), 0u);
    // Erasing removes the file and empties the record but leaves the slot bound, so this flush
    // creates the file anew.
    save.flush();
    EXPECT_EQ(readSlot("gx"), "og");
}

TEST_F(GxSaveFixture, AFailedWriteReportsFalseAndKeepsTheRecord)
{
    GxSave save;
    ASSERT_TRUE(save.bind("gx"));
    save.data.set("volume", 0.5);
    // A file stands where the storage folder must go.
    fs::create_directories(home);
    // A plain file under the folder's name keeps the directory from being created, so the write
    // has to fail.
    std::ofstream(folder.string()) << "in the way";
    // Starts as true, so a false afterwards proves that the callback ran and carried the failure.
    bool told = true;
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(save.flush(0, [&](bool ok) { told = ok; }));
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(told);
    EXPECT_NE(err.find("gx"), std::string::npos) << err;
    // The record and the binding survive the failure, so the caller can flush again later.
    EXPECT_DOUBLE_EQ(save.data["volume"].asFloat(), 0.5);
    EXPECT_TRUE(save.isBound());

    // A record holding a function cannot be written either.
    fs::remove(folder);
    save.data.set("callback", core::Dynamic(core::Dynamic::FunctionData([](const auto&) { return core::Dynamic(); })));
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(save.flush());
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("Cannot serialize function"), std::string::npos);
}
