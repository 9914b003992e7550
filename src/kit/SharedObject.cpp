#include "kit/SharedObject.h"

#include "kit/ApplicationStorage.h"
#include "kit/FileReader.h"
#include "kit/QuitSignal.h"

#include "core/Error.h"
#include "core/Serializer.h"
#include "core/Trace.h"
#include "core/Unserializer.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <unordered_map>
#include <sys/stat.h>
#include <unistd.h>

namespace kit
{
namespace
{
// A slot name becomes part of a file path: it must not reach outside the storage folder.
void checkPathPart(const std::string& text, const char* what)
{
    const bool bad = text.find('/') != std::string::npos || text.find('\\') != std::string::npos ||
                     text.find('\0') != std::string::npos || text.find("..") != std::string::npos;
    if (bad)
        throw core::Error("SharedObject: refused " + std::string(what) + " \"" + text +
                          "\": it may not hold a path separator or \"..\"");
}

[[noreturn]] void fail(const std::string& path, const char* step, int error)
{
    throw core::Error(path + ": " + step + ": " + std::strerror(error));
}

// The slot file's text, or why it cannot be taken, read as every asset is (FileReader): a FIFO or a device in
// its place neither hangs the game nor fills its memory, and at most one byte past the limit is read.
struct SlotText
{
    std::string text;
    std::string fault; // empty when the text can be read back
    bool regular = false; // info is the file's
    struct stat info
    {
    };
};

SlotText readSlotFile(const std::string& path)
{
    const FileReader::Result file = FileReader::read(path, SharedObject::MAX_FILE_BYTES);
    switch (file.outcome)
    {
    case FileReader::Outcome::Missing:
        // No file, or a file where a folder of the path should be: either way the slot has no file yet.
        return {};
    case FileReader::Outcome::Folder:
        fail(path, "cannot read", EISDIR);
    case FileReader::Outcome::Failed:
        fail(path, "cannot read", file.error);
    case FileReader::Outcome::NotRegular:
        return {{}, file.reason};
    case FileReader::Outcome::TooLarge:
        return {{}, file.reason, true, file.info};
    case FileReader::Outcome::Read:
        break;
    }
    return {std::string(file.bytes.begin(), file.bytes.end()), {}, true, file.info};
}

// What this process last read from or wrote to each slot file, and which file that was: a flush whose text
// equals it, while the same file stands there unchanged since, has nothing to write. Another store object of
// the same slot, or another program, that changed the file since makes the flush write.
struct KnownFile
{
    std::string text;
    struct stat info
    {
    };
};

struct KnownFiles
{
    std::mutex lock;
    std::unordered_map<std::string, KnownFile> byPath;
    std::uint64_t writes = 0;
};

KnownFiles& knownFiles()
{
    static KnownFiles known;
    return known;
}

// The same file as when before was taken, unchanged since: neither replaced nor written.
bool sameFile(const struct stat& before, const struct stat& now)
{
    return before.st_dev == now.st_dev && before.st_ino == now.st_ino && before.st_size == now.st_size &&
           before.st_mtim.tv_sec == now.st_mtim.tv_sec && before.st_mtim.tv_nsec == now.st_mtim.tv_nsec;
}

void remember(const std::string& path, const std::string& text, const struct stat& info)
{
    KnownFiles& known = knownFiles();
    const std::lock_guard<std::mutex> hold(known.lock);
    known.byPath[path] = KnownFile{text, info};
}

void forget(const std::string& path)
{
    KnownFiles& known = knownFiles();
    const std::lock_guard<std::mutex> hold(known.lock);
    known.byPath.erase(path);
}

bool alreadyHolds(const std::string& path, const std::string& text)
{
    KnownFiles& known = knownFiles();
    const std::lock_guard<std::mutex> hold(known.lock);
    const auto it = known.byPath.find(path);
    if (it == known.byPath.end() || it->second.text != text)
        return false;
    struct stat info
    {
    };
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && sameFile(it->second.info, info);
}

void makeFolders(const std::string& folder)
{
    std::string partial;
    std::size_t from = 0;
    while (from <= folder.size())
    {
        const std::size_t slash = folder.find('/', from);
        const std::size_t end = slash == std::string::npos ? folder.size() : slash;
        partial = folder.substr(0, end);
        from = end + 1;
        if (partial.empty())
            continue;
        if (::mkdir(partial.c_str(), 0700) == 0 || errno == EEXIST)
            continue;
        fail(partial, "cannot create the folder", errno);
    }
    struct stat info
    {
    };
    if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        fail(folder, "not a folder", ENOTDIR);
}

void writeAll(int fd, const char* data, std::size_t size, const std::string& path)
{
    std::size_t done = 0;
    while (done < size)
    {
        const ssize_t wrote = ::write(fd, data + done, size - done);
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote < 0)
            fail(path, "cannot write", errno);
        done += static_cast<std::size_t>(wrote);
    }
}

// Made afresh, never through a link planted under its name: a leftover from an interrupted write is removed
// (unlink takes the link itself, not what it points to) and the file made again.
int createTemporary(const std::string& temporary)
{
    const int flags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
    int fd = ::open(temporary.c_str(), flags, 0600);
    if (fd < 0 && errno == EEXIST && ::unlink(temporary.c_str()) == 0)
        fd = ::open(temporary.c_str(), flags, 0600);
    if (fd < 0)
        fail(temporary, "cannot create", errno);
    return fd;
}

// A process cannot end while a thread of it waits in the kernel for the disk, and on a busy disk a sync takes a
// minute: once a quit is asked, so that the process ends within its grace, nothing is synced. What was written
// reaches the disk all the same, on the kernel's own time; only a power loss before that can cost it.
bool maySync()
{
    return !QuitSignal::isRaised();
}

// Writes a temporary file's content through fill, syncs and closes it; on any failure it is removed.
template <typename Fill> void writeTemporary(const std::string& temporary, Fill fill)
{
    const int fd = createTemporary(temporary);
    try
    {
        fill(fd);
        if (maySync() && ::fsync(fd) != 0)
            fail(temporary, "cannot sync", errno);
    }
    catch (...)
    {
        ::close(fd);
        ::unlink(temporary.c_str());
        throw;
    }
    if (::close(fd) != 0)
    {
        const int error = errno;
        ::unlink(temporary.c_str());
        fail(temporary, "cannot close", error);
    }
}

// A rename lives in the folder: synced, the new name survives a power loss.
void syncFolder(const std::string& folder)
{
    if (!maySync())
        return;
    const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd >= 0)
    {
        (void)::fsync(folderFd);
        ::close(folderFd);
    }
}

// The rest of from, a file at source, as a new file at path, written as a slot is: whole or not at all.
void copyAtomically(int from, const std::string& source, const std::string& path)
{
    const std::string temporary = path + ".tmp";
    writeTemporary(temporary,
                   [&](int fd)
                   {
                       char buffer[65536];
                       for (;;)
                       {
                           const ssize_t got = ::read(from, buffer, sizeof buffer);
                           if (got < 0 && errno == EINTR)
                               continue;
                           if (got < 0)
                               fail(source, "cannot read", errno);
                           if (got == 0)
                               break;
                           writeAll(fd, buffer, static_cast<std::size_t>(got), temporary);
                       }
                   });
    if (::rename(temporary.c_str(), path.c_str()) != 0)
    {
        const int error = errno;
        ::unlink(temporary.c_str());
        fail(path, "cannot replace", error);
    }
}
} // namespace

struct SharedObject::Damaged
{
    std::string reason;
    bool regular = false; // info is the file's
    struct stat info
    {
    };
};

SharedObject::SharedObject(std::string name, std::string localPath, std::string folder)
    : _name(std::move(name)), _localPath(std::move(localPath)), _folder(std::move(folder))
{
    _path = _folder + "/" + _name + ".sol";
}

SharedObject::~SharedObject() = default;

std::shared_ptr<SharedObject> SharedObject::getLocal(const std::string& name, const std::string& localPath, bool)
{
    checkPathPart(name, "slot name");
    checkPathPart(localPath, "local path");
    std::string folder = ApplicationStorage::directory();
    if (!localPath.empty())
        folder += "/" + localPath;
    std::shared_ptr<SharedObject> store(new SharedObject(name, localPath, std::move(folder)));

    const SlotText file = readSlotFile(store->_path);
    store->data = core::Dynamic::object();
    // The damaged file stays until the next flush, which keeps its bytes beside the slot; the slot opens empty.
    const auto damaged = [&](const std::string& why)
    {
        CORE_TRACE("Could not unserialize SharedObject: " + name + " (" + store->_path + "): " + why);
        store->_damaged = std::make_unique<Damaged>(Damaged{why, file.regular, file.info});
    };
    if (!file.fault.empty())
    {
        damaged(file.fault);
        return store;
    }
    if (file.text.empty())
        return store;
    remember(store->_path, file.text, file.info);
    try
    {
        core::Dynamic read = core::Unserializer::run(file.text);
        if (read.isObject())
            store->data = std::move(read);
        else
            damaged(std::string("holds ") + core::Dynamic::kindName(read.kind()) + ", not a record");
    }
    catch (const core::Error& e)
    {
        damaged(e.what());
    }
    catch (const std::bad_alloc&)
    {
        damaged("too large to read");
    }
    return store;
}

SharedObjectFlushStatus SharedObject::flush(int)
{
    const std::string text = core::Serializer::run(data);
    // A file the reader would refuse is never written: it would replace a good one and open empty next time.
    if (text.size() > MAX_FILE_BYTES)
        throw core::Error(_path + ": not written: the record takes " + std::to_string(text.size()) +
                          " bytes, more than the " + std::to_string(MAX_FILE_BYTES >> 20) + " MiB a slot holds");
    // Unchanged since it was read or written: the file already holds it, and is not written again.
    if (alreadyHolds(_path, text))
        return SharedObjectFlushStatus::FLUSHED;
    makeFolders(_folder);

    // The new text is complete and on disk before it takes the slot's name.
    const std::string temporary = _path + ".tmp";
    writeTemporary(temporary, [&](int fd) { writeAll(fd, text.data(), text.size(), temporary); });
    if (_damaged)
    {
        try
        {
            keepDamaged();
        }
        catch (...)
        {
            ::unlink(temporary.c_str());
            throw;
        }
    }
    forget(_path);
    if (::rename(temporary.c_str(), _path.c_str()) != 0)
    {
        const int error = errno;
        ::unlink(temporary.c_str());
        fail(_path, "cannot replace", error);
    }
    {
        KnownFiles& known = knownFiles();
        const std::lock_guard<std::mutex> hold(known.lock);
        ++known.writes;
    }
    _damaged.reset();
    struct stat written
    {
    };
    if (::stat(_path.c_str(), &written) == 0)
        remember(_path, text, written);
    syncFolder(_folder);
    return SharedObjectFlushStatus::FLUSHED;
}

void SharedObject::keepDamaged() const
{
    const Damaged& damaged = *_damaged;
    const std::string copy = _path + DAMAGED_SUFFIX;
    const std::string told = "kit: save slot " + _name + " could not be read (" + damaged.reason + ")";
    const auto say = [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); };
    std::string copyFault;
    bool tooLarge = false;
    const int fd = ::open(_path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
    {
        // Removed since it was read: nothing of it is left to write over.
        if (errno == ENOENT || errno == ENOTDIR)
            return;
        copyFault = _path + ": cannot open: " + std::strerror(errno);
    }
    else
    {
        struct stat info
        {
        };
        if (::fstat(fd, &info) != 0)
            copyFault = _path + ": cannot read: " + std::strerror(errno);
        else if (!S_ISREG(info.st_mode))
        {
            // A FIFO or a device holds no bytes of a save; the rename replaces the entry, not what it names.
            ::close(fd);
            if (!damaged.regular)
                say(told + "; it holds no bytes to keep");
            return;
        }
        else if (!damaged.regular || !sameFile(damaged.info, info))
        {
            // Replaced or written since it was read (another opening of the slot kept it already, or another
            // program wrote it): not the file that could not be read.
            ::close(fd);
            return;
        }
        else if (static_cast<std::uintmax_t>(info.st_size) > MAX_FILE_BYTES)
        {
            // More than a slot holds, so no save the game wrote: a copy would write all of it (a sparse file's
            // gigabytes) on the main thread, or fill the disk, where a move writes nothing.
            tooLarge = true;
        }
        else
        {
            try
            {
                copyAtomically(fd, _path, copy);
                ::close(fd);
                syncFolder(_folder);
                say(told + "; its bytes are kept in " + copy);
                return;
            }
            catch (const core::Error& e)
            {
                copyFault = e.what();
            }
        }
        ::close(fd);
    }
    // A full disk, or a folder refusing the copy: moving the file aside takes no room, and the bytes stay whole.
    if (::rename(_path.c_str(), copy.c_str()) == 0)
    {
        if (tooLarge)
            say(told + "; it is too large to be a save and is moved, not copied, to " + copy);
        else
            say(told + "; it could not be copied (" + copyFault + ") and is moved to " + copy);
        return;
    }
    // Written over, the damaged file would be lost: the slot keeps it, and the record stays in memory.
    const std::string why = std::strerror(errno);
    const std::string start = _path + ": not written: it could not be read (" + damaged.reason + "), and ";
    if (tooLarge)
        throw core::Error(start + "it is too large to be a save to copy and could not be moved to " + copy + " (" +
                          why + ")");
    throw core::Error(start + "its bytes could be neither copied (" + copyFault + ") nor moved to " + copy + " (" +
                      why + ")");
}

void SharedObject::clear()
{
    forget(_path);
    if (::unlink(_path.c_str()) != 0 && errno != ENOENT)
        fail(_path, "cannot delete", errno);
}
std::uint64_t SharedObject::filesWritten()
{
    KnownFiles& known = knownFiles();
    const std::lock_guard<std::mutex> hold(known.lock);
    return known.writes;
}
} // namespace kit
