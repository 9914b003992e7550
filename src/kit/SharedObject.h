// The local store: one named slot per file "<name>.sol" in the application's storage folder, holding one
// dynamic value in the tagged text serialisation. A flush replaces the file atomically, so a crash while
// writing leaves the old or the new content, never a broken file.
#pragma once
#include "core/Dynamic.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace kit
{
enum class SharedObjectFlushStatus
{
    FLUSHED = 0,
    PENDING = 1
};

class SharedObject
{
public:
    SharedObject(const SharedObject&) = delete;
    SharedObject& operator=(const SharedObject&) = delete;
    ~SharedObject();

    /// Largest slot file read back and written; a larger one counts as damaged, and a flush whose text would be
    /// larger writes nothing. The game's own slots are a few KB.
    static constexpr std::size_t MAX_FILE_BYTES = std::size_t{16} << 20;

    /// A new store object for the slot, with its own data read from the file: an empty record when the file
    /// is missing or empty, or when it is no regular file, is too large, or its text cannot be read back or holds
    /// no record (then "Could not unserialize SharedObject: ", the name, the file and the reason are traced).
    /// Never creates the file and never blocks on it. Throws core::Error when the name or local path would leave
    /// the storage folder (a path separator, "..", a NUL) or the file exists but cannot be read.
    [[nodiscard]] static std::shared_ptr<SharedObject> getLocal(const std::string& name,
                                                                const std::string& localPath = "", bool secure = false);

    /// Writes data whole: temporary file, sync, rename over the slot's file, sync of the folder; once a quit
    /// signal has come (QuitSignal), the same without the syncs, which could hold the exit. Creates missing
    /// folders. Throws core::Error naming the file when any step fails or the text would be larger than
    /// MAX_FILE_BYTES; the old file then stays. Writes nothing when the file already holds the same text, as
    /// this process last read or wrote it, and has not been replaced or changed since.
    /// The first write over a file that getLocal could not read keeps that file's bytes as DAMAGED_SUFFIX
    /// beside it (written as a slot is, replacing an earlier copy; moved there when no copy can be made, and
    /// always when the file is larger than MAX_FILE_BYTES, which no flush writes) and
    /// says on stderr which slot, why and where; when it can be neither copied nor moved, nothing is written
    /// and core::Error says why.
    SharedObjectFlushStatus flush(int minDiskSpace = 0);
    /// Appended to the slot's file name for the copy of a file that could not be read.
    static constexpr const char* DAMAGED_SUFFIX = ".damaged";
    /// Slot files written by flush since start-up (flushes that found nothing to write do not count).
    [[nodiscard]] static std::uint64_t filesWritten();
    /// Deletes the slot's file when it exists; data is not touched. Throws core::Error when it cannot.
    void clear();

    [[nodiscard]] const std::string& get_name() const { return _name; }
    /// The slot's file.
    [[nodiscard]] const std::string& get_path() const { return _path; }

    /// The slot's value; a record shared by reference, so writes into it reach the next flush.
    core::Dynamic data;

private:
    SharedObject(std::string name, std::string localPath, std::string folder);

    // The file found at opening that could not be read, until a write over it has kept its bytes.
    struct Damaged;
    // Copies (or else moves) the damaged file beside the slot, if it still stands there unchanged.
    void keepDamaged() const;

    std::string _name;
    std::string _localPath;
    std::string _folder; // storage folder and local path
    std::string _path;   // _folder + "/" + _name + ".sol"
    std::unique_ptr<const Damaged> _damaged;
};
} // namespace kit
