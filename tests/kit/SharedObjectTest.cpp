#include "kit/SharedObject.h"

#include "kit/Lib.h"
#include "kit/QuitSignal.h"

#include "core/Error.h"
#include "core/Serializer.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;
using core::Dynamic;
using kit::SharedObject;

namespace
{
std::atomic<int> syncs{0}; // of this process, each of which still reaches the disk

// A storage folder of its own under a data home with a non-ASCII name, as players' home folders may have.
class SharedObjectFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        home = scratch.path();
        ::setenv("XDG_DATA_HOME", home.c_str(), 1);
        kit::Lib::setPackage("The Makers", "Marrowick", "org.makers.marrowick", "1.0.5");
        folder = home / "org.makers.marrowick";
    }

    void writeFile(const std::string& slot, const std::string& text)
    {
        fs::create_directories(folder);
        std::ofstream(folder / (slot + ".sol"), std::ios::binary) << text;
    }
    std::string readFile(const std::string& slot) { return readPath(folder / (slot + ".sol")); }
    static std::string readPath(const fs::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream all;
        all << in.rdbuf();
        return all.str();
    }

    const support::TempFolder scratch{"kit-store-\xC3\xA9-"};
    fs::path home;
    fs::path folder;
};
} // namespace

// Taken before the C library's, so that a flush waiting for the disk is seen.
extern "C" int fsync(int fd)
{
    syncs.fetch_add(1);
    return static_cast<int>(::syscall(SYS_fsync, fd));
}

TEST_F(SharedObjectFixture, FirstOpenIsEmptyAndWritesNothingUntilFlushed)
{
    auto store = SharedObject::getLocal("MARROWICK_MASTER_SAVE_0_9_7_A");
    ASSERT_TRUE(store->data.isObject());
    EXPECT_EQ(store->data.size(), 0u);
    EXPECT_FALSE(fs::exists(folder));
    EXPECT_EQ(store->flush(), kit::SharedObjectFlushStatus::FLUSHED);
    EXPECT_EQ(readFile("MARROWICK_MASTER_SAVE_0_9_7_A"), "og");
}

TEST_F(SharedObjectFixture, FlushWritesTheRecordWholeAndANewOpenReadsIt)
{
    auto store = SharedObject::getLocal("gx");
    store->data.set("volume", 0.5);
    store->data.set("mute", false);
    store->flush();
    EXPECT_EQ(readFile("gx"), "oy6:volumed0.5y4:mutefg");
    store->data.set("volume", 1.0);
    store->flush();
    EXPECT_EQ(readFile("gx"), "oy6:volumed1y4:mutefg");
    EXPECT_FALSE(fs::exists(folder / "gx.sol.tmp"));

    // Each opening has a record of its own.
    auto again = SharedObject::getLocal("gx");
    auto other = SharedObject::getLocal("gx");
    EXPECT_TRUE(again->data["volume"].isFloat());
    EXPECT_EQ(again->data["volume"].asFloat(), 1.0);
    other->data.set("volume", 0.1);
    EXPECT_EQ(again->data["volume"].asFloat(), 1.0);
}

// A flush whose record the file already holds writes nothing; one that changes it, one over a file changed
// or replaced since, and one after another opening wrote the slot, write it.
TEST_F(SharedObjectFixture, AFlushWritesOnlyWhatTheFileDoesNotHoldAlready)
{
    const struct
    {
        const char* label;
        std::function<void(SharedObject&)> between; // after a flush, before the next one
        bool written;
    } CASES[] = {
        {"nothing changed", [](SharedObject&) {}, false},
        {"a field changed", [](SharedObject& s) { s.data.set("volume", 0.25); }, true},
        {"a field set to what it held", [](SharedObject& s) { s.data.set("volume", 0.5); }, false},
        {"the file replaced by another program",
         [this](SharedObject&) { writeFile("gx", "oy6:volumed0.9g"); }, true},
        {"the file deleted", [this](SharedObject&) { fs::remove(folder / "gx.sol"); }, true},
        {"another opening of the slot wrote it",
         [](SharedObject&)
         {
             auto other = SharedObject::getLocal("gx");
             other->data.set("volume", 0.75);
             other->flush();
         },
         true},
    };
    for (const auto& c : CASES)
    {
        auto store = SharedObject::getLocal("gx");
        store->data.set("volume", 0.5);
        store->flush();
        c.between(*store);
        const std::uint64_t writes = SharedObject::filesWritten();
        EXPECT_EQ(store->flush(), kit::SharedObjectFlushStatus::FLUSHED) << c.label;
        EXPECT_EQ(SharedObject::filesWritten() - writes, c.written ? 1u : 0u) << c.label;
        EXPECT_EQ(readFile("gx"), core::Serializer::run(store->data)) << c.label;
    }
    // A slot opened from its file and flushed unchanged, as every title screen does, is not written.
    auto reopened = SharedObject::getLocal("gx");
    const std::uint64_t writes = SharedObject::filesWritten();
    reopened->flush();
    EXPECT_EQ(SharedObject::filesWritten(), writes);
}

TEST_F(SharedObjectFixture, ReadsWhatTheFileHolds)
{
    const struct
    {
        const char* label;
        std::string text;
        bool damaged;
        std::string expected; // the data written back
        std::string reason = {};
    } CASES[] = {
        {"empty file", "", false, "og"},
        {"trailing text ignored", "oy4:mutetgRUBBISH", false, "oy4:mutetg"},
        // Every slot the engine and the game write holds a record; anything else counts as damaged.
        {"not a record", "i5", true, "og", "holds Int, not a record"},
        {"truncated", "oy6:volumed0.5y4:mu", true, "og", "Invalid string length at position 17"},
        {"another program's text", "{\"volume\": 0.5}", true, "og", "Invalid char '{' at position 0"},
        {"absurd null run", "au99999999999h", true, "og", "Invalid null run at position 8"},
    };
    for (const auto& c : CASES)
    {
        writeFile("gx", c.text);
        ::testing::internal::CaptureStdout();
        auto store = SharedObject::getLocal("gx");
        const std::string out = ::testing::internal::GetCapturedStdout();
        if (c.damaged)
        {
            // The slot, its file and the reason.
            EXPECT_NE(out.find(": Could not unserialize SharedObject: gx (" + (folder / "gx.sol").string() + "): " +
                               c.reason + "\n"),
                      std::string::npos)
                << c.label << out;
            EXPECT_EQ(readFile("gx"), c.text) << c.label << ": the damaged file stays until a flush";
        }
        else
            EXPECT_EQ(out, "") << c.label;
        EXPECT_EQ(core::Serializer::run(store->data), c.expected) << c.label;
    }
}

// The first write over a file that could not be read keeps that file beside the slot, and says so on stderr.
TEST_F(SharedObjectFixture, TheFirstWriteOverAFileThatCouldNotBeReadKeepsItsBytes)
{
    const std::string path = (folder / "gx.sol").string();
    const std::string copy = path + ".damaged";
    std::string flipped = "oy6:volumed0.5y4:mutefg";
    flipped[10] = static_cast<char>(flipped[10] ^ 0x40);
    const struct
    {
        const char* label;
        std::string text;
        std::string reason;
    } CASES[] = {
        {"truncated", "oy6:volumed0.5y4:mu", "Invalid string length at position 17"},
        {"a byte flipped", flipped, "Invalid char '$' at position 10"},
        {"null runs past the cap", "oy4:listau4000u97hg", "Null runs of more than 4096 in all at position 17"},
        {"not a record", "i5", "holds Int, not a record"},
        {"binary bytes", std::string("\x00\xFF\x89PNG\r\n", 8), "Invalid char"},
    };
    for (const auto& c : CASES)
    {
        writeFile("gx", c.text);
        ::testing::internal::CaptureStdout();
        auto store = SharedObject::getLocal("gx");
        (void)::testing::internal::GetCapturedStdout();
        store->data.set("mute", true);
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(store->flush(), kit::SharedObjectFlushStatus::FLUSHED) << c.label;
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(readFile("gx"), "oy4:mutetg") << c.label;
        // Each case replaces the copy the one before left.
        const std::string kept = readPath(copy);
        EXPECT_TRUE(kept == c.text) << c.label << ": the copy holds " << kept.size() << " bytes";
        EXPECT_EQ(err.rfind("kit: save slot gx could not be read (" + c.reason, 0), 0u) << c.label << ": " << err;
        EXPECT_NE(err.find("); its bytes are kept in " + copy + "\n"), std::string::npos) << c.label << ": " << err;
        EXPECT_FALSE(fs::exists(copy + ".tmp")) << c.label;
        EXPECT_FALSE(fs::exists(path + ".tmp")) << c.label;

        // Kept once: later writes of the same opening leave the copy alone.
        store->data.set("mute", false);
        ::testing::internal::CaptureStderr();
        store->flush();
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << c.label;
        EXPECT_EQ(fs::file_size(copy), c.text.size()) << c.label;
    }
}

// The copy is of the file that could not be read, as long as it stands there: not of what replaced it since.
TEST_F(SharedObjectFixture, OnlyTheFileThatCouldNotBeReadIsKept)
{
    const fs::path copy = folder / "gx.sol.damaged";
    const auto kept = [&] { return readPath(copy); };
    const auto open = [](const char* slot)
    {
        ::testing::internal::CaptureStdout();
        auto store = SharedObject::getLocal(slot);
        (void)::testing::internal::GetCapturedStdout();
        return store;
    };

    writeFile("gx", "oy6:volumed0.5y4:mu");
    auto first = open("gx");
    auto second = open("gx");
    first->data.set("volume", 0.25);
    ::testing::internal::CaptureStderr();
    first->flush();
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("its bytes are kept in " + copy.string()),
              std::string::npos);
    second->data.set("volume", 0.75);
    ::testing::internal::CaptureStderr();
    second->flush();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << "the second opening found a good file";
    EXPECT_EQ(kept(), "oy6:volumed0.5y4:mu");
    EXPECT_EQ(readFile("gx"), "oy6:volumed0.75g");

    // Another program's file, written after the damaged one was read, is written over as any file is.
    writeFile("gx", "i7");
    auto third = open("gx");
    writeFile("gx", "oy6:volumed0.9g");
    third->flush();
    EXPECT_EQ(kept(), "oy6:volumed0.5y4:mu");

    // A FIFO in the slot's place holds no bytes to keep: it is replaced and said so.
    fs::remove(folder / "gx.sol");
    ASSERT_EQ(::mkfifo((folder / "gx.sol").c_str(), 0600), 0);
    auto fifo = open("gx");
    ::testing::internal::CaptureStderr();
    fifo->flush();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "kit: save slot gx could not be read (a FIFO, not a regular file); it holds no bytes to keep\n");
    EXPECT_EQ(readFile("gx"), "og");
    EXPECT_EQ(kept(), "oy6:volumed0.5y4:mu");
}

TEST_F(SharedObjectFixture, AGoodAnEmptyOrAMissingSlotMakesNoCopy)
{
    const struct
    {
        const char* label;
        const char* text; // null: no file
    } CASES[] = {
        {"missing", nullptr},
        {"empty", ""},
        {"good", "oy4:mutefg"},
        {"good, with trailing text", "oy4:mutetgRUBBISH"},
    };
    for (const auto& c : CASES)
    {
        fs::remove_all(folder);
        if (c.text != nullptr)
            writeFile("gx", c.text);
        ::testing::internal::CaptureStdout();
        auto store = SharedObject::getLocal("gx");
        store->data.set("volume", 0.5);
        ::testing::internal::CaptureStderr();
        store->flush();
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << c.label;
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), "") << c.label;
        // Listed whole, so a folder left empty or missing is told, not read past its end.
        std::vector<std::string> names;
        std::error_code error;
        for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error))
            names.push_back(entry->path().filename().string());
        EXPECT_EQ(names, std::vector<std::string>{"gx.sol"}) << c.label << (error ? ": " + error.message() : "");
    }
}

// A full disk or a folder refusing the copy: the file is moved aside instead, and when it cannot be moved
// either, nothing is written over it.
TEST_F(SharedObjectFixture, AFileThatCannotBeCopiedIsMovedAndOneThatCannotBeMovedIsNotWrittenOver)
{
    const std::string path = (folder / "gx.sol").string();
    const std::string copy = path + ".damaged";
    const std::string damaged = "oy6:volumed0.5y4:mu";
    const auto open = []
    {
        ::testing::internal::CaptureStdout();
        auto store = SharedObject::getLocal("gx");
        (void)::testing::internal::GetCapturedStdout();
        store->data.set("mute", true);
        return store;
    };

    // A folder that is not empty under the copy's temporary name: the copy cannot be made.
    writeFile("gx", damaged);
    fs::create_directories(folder / "gx.sol.damaged.tmp" / "in the way");
    auto store = open();
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(store->flush(), kit::SharedObjectFlushStatus::FLUSHED);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(err.rfind("kit: save slot gx could not be read (Invalid string length at position 17); it could not "
                        "be copied (" +
                            copy + ".tmp: cannot create: ",
                        0),
              0u)
        << err;
    EXPECT_NE(err.find(") and is moved to " + copy + "\n"), std::string::npos) << err;
    EXPECT_EQ(readPath(copy), damaged) << "the moved file";
    EXPECT_EQ(readFile("gx"), "oy4:mutetg");
    fs::remove_all(folder / "gx.sol.damaged.tmp");

    // A folder that is not empty under the copy's name: neither copied nor moved, so the slot is not written.
    fs::remove(copy);
    fs::create_directories(folder / "gx.sol.damaged" / "in the way");
    writeFile("gx", damaged);
    store = open();
    try
    {
        store->flush();
        FAIL() << "a damaged file that could not be kept was written over";
    }
    catch (const core::Error& e)
    {
        const std::string what = e.what();
        EXPECT_EQ(what.rfind(path + ": not written: it could not be read (Invalid string length at position 17), "
                                    "and its bytes could be neither copied (" +
                                 copy + ": cannot replace: ",
                             0),
                  0u)
            << what;
        EXPECT_NE(what.find(") nor moved to " + copy + " ("), std::string::npos) << what;
    }
    EXPECT_EQ(readFile("gx"), damaged);
    EXPECT_FALSE(fs::exists(path + ".tmp"));
    EXPECT_FALSE(fs::exists(copy + ".tmp"));
    EXPECT_TRUE(store->data["mute"].asBool()) << "the record stays in memory";

    // Once the copy can be made, the next flush makes it and writes the slot.
    fs::remove_all(copy);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(store->flush(), kit::SharedObjectFlushStatus::FLUSHED);
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("its bytes are kept in " + copy), std::string::npos);
    EXPECT_EQ(readPath(copy), damaged);
    EXPECT_EQ(readFile("gx"), "oy4:mutetg");
}

// A file larger than any slot is no save the game wrote: copying it wrote gigabytes of a sparse file on the main
// thread. It is moved aside to the kept name, the very file, and a file a slot can hold is still copied.
TEST_F(SharedObjectFixture, ADamagedFileTooLargeToBeASaveIsMovedAsideNotCopied)
{
    const std::string path = (folder / "gx.sol").string();
    const std::string kept = path + SharedObject::DAMAGED_SUFFIX;
    const auto statOf = [](const std::string& file)
    {
        struct stat info
        {
        };
        EXPECT_EQ(::stat(file.c_str(), &info), 0) << file;
        return info;
    };
    const struct
    {
        const char* label;
        std::size_t size;
        std::string reason;
        std::string tail; // what the line says after the reason
        bool moved;
    } CASES[] = {
        {"just over the cap", SharedObject::MAX_FILE_BYTES + 1, "larger than 16 MiB",
         "; it is too large to be a save and is moved, not copied, to " + kept, true},
        {"at the cap", SharedObject::MAX_FILE_BYTES, "Invalid char '\\x00' at position 0",
         "; its bytes are kept in " + kept, false},
    };
    for (const auto& c : CASES)
    {
        fs::remove_all(folder);
        writeFile("gx", "");
        // Sparse: no block of it is on disk.
        const int fd = ::open(path.c_str(), O_WRONLY);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::ftruncate(fd, static_cast<off_t>(c.size)), 0);
        ::close(fd);
        const struct stat before = statOf(path);
        ASSERT_LT(before.st_blocks * 512, 1 << 20) << c.label << ": the file system holds no sparse file";

        ::testing::internal::CaptureStdout();
        auto store = SharedObject::getLocal("gx");
        (void)::testing::internal::GetCapturedStdout();
        EXPECT_EQ(store->data.size(), 0u) << c.label << ": the slot opens empty";
        store->data.set("mute", true);
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(store->flush(), kit::SharedObjectFlushStatus::FLUSHED) << c.label;
        EXPECT_EQ(::testing::internal::GetCapturedStderr(),
                  "kit: save slot gx could not be read (" + c.reason + ")" + c.tail + "\n")
            << c.label;

        const struct stat after = statOf(kept);
        EXPECT_EQ(static_cast<std::size_t>(after.st_size), c.size) << c.label;
        if (c.moved)
        {
            EXPECT_EQ(after.st_ino, before.st_ino) << c.label << ": not the file that was there";
            EXPECT_LT(after.st_blocks * 512, 1 << 20) << c.label << ": its bytes were written out";
        }
        else
        {
            EXPECT_NE(after.st_ino, before.st_ino) << c.label << ": a file a slot can hold is copied";
            EXPECT_TRUE(readPath(kept) == std::string(c.size, '\0')) << c.label;
        }
        EXPECT_EQ(readFile("gx"), "oy4:mutetg") << c.label;
        EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 2)
            << c.label << ": only the slot and the kept file";
        ::testing::internal::CaptureStdout();
        EXPECT_TRUE(SharedObject::getLocal("gx")->data["mute"].asBool()) << c.label << ": the next opening";
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), "") << c.label;
    }

    // A name that cannot be taken (a folder that is not empty): neither moved nor copied, nothing is written over it.
    fs::remove_all(folder);
    fs::create_directories(folder / "gx.sol.damaged" / "in the way");
    writeFile("gx", "");
    fs::resize_file(path, SharedObject::MAX_FILE_BYTES + 1);
    const struct stat before = statOf(path);
    ::testing::internal::CaptureStdout();
    auto store = SharedObject::getLocal("gx");
    (void)::testing::internal::GetCapturedStdout();
    store->data.set("mute", true);
    try
    {
        store->flush();
        FAIL() << "a damaged file that could not be kept was written over";
    }
    catch (const core::Error& e)
    {
        const std::string said = path +
                                 ": not written: it could not be read (larger than 16 MiB), and it is too "
                                 "large to be a save to copy and could not be moved to " +
                                 kept + " (";
        EXPECT_TRUE(std::string(e.what()).starts_with(said)) << e.what();
    }
    EXPECT_EQ(statOf(path).st_ino, before.st_ino);
    EXPECT_FALSE(fs::exists(path + ".tmp"));
    EXPECT_FALSE(fs::exists(kept + ".tmp")) << "no copy was begun";
}

TEST_F(SharedObjectFixture, WhatIsNoFileOfFittingSizeOpensEmptyAtOnce)
{
    const std::string path = (folder / "gx.sol").string();
    const struct
    {
        const char* label;
        std::function<void()> make;
        std::string reason;
    } CASES[] = {
        // Opening a FIFO for reading waits for a writer; reading /dev/zero never ends.
        {"a FIFO", [&] { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }, "a FIFO, not a regular file"},
        {"a link to an endless device", [&] { fs::create_symlink("/dev/zero", path); },
         "a character device, not a regular file"},
        {"a file over the limit",
         [&]
         {
             writeFile("gx", "og");
             fs::resize_file(path, SharedObject::MAX_FILE_BYTES + 1);
         },
         "larger than 16 MiB"},
    };
    for (const auto& c : CASES)
    {
        fs::remove_all(folder);
        fs::create_directories(folder);
        c.make();
        ::testing::internal::CaptureStdout();
        auto store = SharedObject::getLocal("gx");
        const std::string out = ::testing::internal::GetCapturedStdout();
        EXPECT_NE(out.find("Could not unserialize SharedObject: gx (" + path + "): " + c.reason + "\n"),
                  std::string::npos)
            << c.label << ": " << out;
        EXPECT_EQ(store->data.size(), 0u) << c.label;
    }
}

TEST_F(SharedObjectFixture, AFlushTheReaderWouldRefuseWritesNothing)
{
    // Bytes outside plain letters are written escaped, three to a byte: a record read back whole can be
    // written larger than the reader takes.
    auto store = SharedObject::getLocal("gx");
    store->data.set("volume", 0.5);
    store->flush();
    const std::string before = readFile("gx");
    store->data.set("text", std::string(SharedObject::MAX_FILE_BYTES / 3 + 1, '%'));
    try
    {
        store->flush();
        FAIL() << "a slot too large to read back was written";
    }
    catch (const core::Error& e)
    {
        EXPECT_NE(std::string(e.what()).find((folder / "gx.sol").string()), std::string::npos) << e.what();
    }
    EXPECT_EQ(readFile("gx"), before) << "the slot's last good file stays";
    EXPECT_FALSE(fs::exists(folder / "gx.sol.tmp"));

    // The largest text the reader takes is still written.
    store->data = Dynamic::object();
    store->data.set("t", std::string(SharedObject::MAX_FILE_BYTES - 64, 'a'));
    EXPECT_EQ(store->flush(), kit::SharedObjectFlushStatus::FLUSHED);
    EXPECT_EQ(SharedObject::getLocal("gx")->data["t"].asString().size(), SharedObject::MAX_FILE_BYTES - 64);
}

TEST_F(SharedObjectFixture, RefusesNamesThatLeaveTheStorageFolder)
{
    const char* BAD[] = {"../escape", "a/b", "a\\b", "..", "x..y", "/etc/passwd"};
    for (const char* name : BAD)
        EXPECT_THROW((void)SharedObject::getLocal(name), core::Error) << name;
    EXPECT_THROW((void)SharedObject::getLocal("gx", "../up"), core::Error);
    EXPECT_THROW((void)SharedObject::getLocal(std::string("a\0b", 3)), core::Error);
    EXPECT_FALSE(fs::exists(home.parent_path() / "escape.sol"));
}

TEST_F(SharedObjectFixture, ReadAndWriteFailuresNameTheFile)
{
    // A folder where the slot's file should be cannot be read.
    fs::create_directories(folder / "gx.sol");
    try
    {
        (void)SharedObject::getLocal("gx");
        FAIL() << "a folder was read as a slot";
    }
    catch (const core::Error& e)
    {
        EXPECT_NE(std::string(e.what()).find("gx.sol"), std::string::npos) << e.what();
    }

    // A file where the storage folder should be stops the flush; the record stays in memory.
    fs::remove_all(folder);
    std::ofstream(folder.string()) << "in the way";
    auto store = SharedObject::getLocal("slot");
    store->data.set("k", 1);
    EXPECT_THROW(store->flush(), core::Error);
    EXPECT_EQ(store->data["k"].asInt(), 1);
}

TEST_F(SharedObjectFixture, AFlushNeverWritesThroughWhatLiesUnderTheTemporaryName)
{
    const fs::path victim = home / "victim.txt";
    std::ofstream(victim) << "keep me";
    fs::create_directories(folder);
    const struct
    {
        const char* label;
        std::function<void()> plant;
    } CASES[] = {
        {"a link to another file", [&] { fs::create_symlink(victim, folder / "gx.sol.tmp"); }},
        {"a link to nowhere", [&] { fs::create_symlink(home / "nowhere", folder / "gx.sol.tmp"); }},
        {"a leftover of an interrupted flush", [&] { std::ofstream(folder / "gx.sol.tmp") << "half a slo"; }},
    };
    for (const auto& c : CASES)
    {
        c.plant();
        auto store = SharedObject::getLocal("gx");
        store->data.set("mute", true);
        EXPECT_EQ(store->flush(), kit::SharedObjectFlushStatus::FLUSHED) << c.label;
        EXPECT_EQ(readFile("gx"), "oy4:mutetg") << c.label;
        EXPECT_FALSE(fs::is_symlink(folder / "gx.sol")) << c.label;
        EXPECT_FALSE(fs::exists(fs::symlink_status(folder / "gx.sol.tmp"))) << c.label;
        EXPECT_FALSE(fs::exists(home / "nowhere")) << c.label;
        std::ifstream in(victim);
        std::string kept;
        std::getline(in, kept);
        EXPECT_EQ(kept, "keep me") << c.label;
        fs::remove(folder / "gx.sol");
    }
}

TEST_F(SharedObjectFixture, ClearDeletesTheFileOnly)
{
    auto store = SharedObject::getLocal("gx");
    store->data.set("mute", true);
    store->flush();
    store->clear();
    EXPECT_FALSE(fs::exists(folder / "gx.sol"));
    EXPECT_TRUE(store->data["mute"].asBool());
    EXPECT_NO_THROW(store->clear());
}

// A process killed in the middle of a flush leaves the old or the new slot, never a broken one.
TEST_F(SharedObjectFixture, AFlushKilledHalfwayLeavesAWholeSlot)
{
    const auto record = [](char fill, std::size_t size)
    {
        Dynamic data = Dynamic::object();
        data.set("fill", std::string(size, fill));
        return data;
    };
    const std::string textA = core::Serializer::run(record('a', 1000));
    {
        auto store = SharedObject::getLocal("gx");
        store->data = record('a', 1000);
        store->flush();
    }

    // A file-size limit kills the writer exactly in the middle of writing a text eight times its size.
    const pid_t limited = ::fork();
    ASSERT_GE(limited, 0);
    if (limited == 0)
    {
        const rlimit limit{64 * 1024, 64 * 1024};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        auto store = SharedObject::getLocal("gx");
        store->data = record('b', 512 * 1024);
        store->flush();
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(limited, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << "the writer was not stopped mid-write";
    const std::string left = readFile("gx");
    EXPECT_TRUE(left == textA) << "the slot holds " << left.size() << " bytes, not the old record";
    EXPECT_EQ(SharedObject::getLocal("gx")->data["fill"].asString().size(), 1000u);

    // Kills at arbitrary moments of a run of flushes.
    const std::string textB = core::Serializer::run(record('b', 400000));
    const std::string textC = core::Serializer::run(record('c', 400000));
    for (int round = 0; round < 12; ++round)
    {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0)
        {
            auto store = SharedObject::getLocal("gx");
            for (int i = 0;; ++i)
            {
                store->data = record(i % 2 ? 'b' : 'c', 400000);
                store->flush();
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(2000 + 1700 * round));
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
        const std::string text = readFile("gx");
        EXPECT_TRUE(text == textA || text == textB || text == textC)
            << "round " << round << ": " << text.size() << " bytes";
    }
}

// A process cannot end while one of its threads waits in the kernel for a busy disk (a sync held a quit for over a
// minute): once a quit is asked, a flush writes and renames as always but waits for no sync, and the quit ends
// within its grace.
TEST_F(SharedObjectFixture, AFlushAfterAQuitSignalWritesTheSlotWithoutWaitingForTheDisk)
{
    const std::string damaged = "oy6:volumed0.5y4:mu";
    const struct
    {
        const char* label;
        std::optional<std::string> file; // in the slot before it is opened; none for a fresh save folder
        bool quitAsked;
    } CASES[] = {
        {"a fresh save folder", std::nullopt, true},
        {"over a damaged file, whose copy is written the same way", damaged, true},
        {"with no quit asked", std::nullopt, false},
    };
    // The watchdog's status: the child was ended before it could tell its syncs.
    constexpr int ENDED_BY_THE_WATCHDOG = 3, SYNCS_FROM = 10;
    for (const auto& c : CASES)
    {
        fs::remove_all(folder);
        if (c.file)
            writeFile("gx", *c.file);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0)
        {
            // What it says of the damaged file is tested above.
            const int nowhere = ::open("/dev/null", O_WRONLY);
            ::dup2(nowhere, STDOUT_FILENO);
            ::dup2(nowhere, STDERR_FILENO);
            kit::QuitSignal::install();
            kit::QuitSignal::setExitCode(ENDED_BY_THE_WATCHDOG);
            auto store = SharedObject::getLocal("gx");
            store->data.set("mute", true);
            if (c.quitAsked)
                std::raise(SIGTERM);
            const int before = syncs.load();
            store->flush();
            ::_exit(SYNCS_FROM + std::min(syncs.load() - before, 9));
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child) << c.label;
        ASSERT_TRUE(WIFEXITED(status)) << c.label << ": the flush failed";
        ASSERT_GE(WEXITSTATUS(status), SYNCS_FROM) << c.label << ": ended by the watchdog before the flush was done";
        const int synced = WEXITSTATUS(status) - SYNCS_FROM;
        if (c.quitAsked)
        {
            EXPECT_EQ(synced, 0) << c.label;
        }
        else
        {
            EXPECT_GT(synced, 0) << c.label << ": a flush must reach the disk";
        }
        EXPECT_EQ(readFile("gx"), "oy4:mutetg") << c.label;
        if (c.file)
        {
            EXPECT_EQ(readPath(folder / "gx.sol.damaged"), *c.file) << c.label;
        }
        EXPECT_FALSE(fs::exists(folder / "gx.sol.tmp")) << c.label;
    }
}
