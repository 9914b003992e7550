// The one way the kit reads a whole file, for every asset and every save slot: opened without blocking, taken only
// when it is a regular file, and never read past a cap for its kind, so a FIFO, a device or a huge file in an
// asset's or a slot's place neither hangs the game nor fills its memory.
#pragma once
#include "core/Json.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <sys/stat.h>

namespace kit
{
class FileReader
{
public:
    FileReader() = delete;

    /// Caps of each kind, far above the largest file the game ships of it (a picture 0.8 MB, music 1.4 MB, a
    /// font 0.15 MB and the system's 0.8 MB, a story file 15 KB, the manifest 19 KB). A picture's (64 MiB) allows
    /// one of the most pixels decoded stored without compression (33 MB); a sound's is 64 MiB, a font's 32 MiB and
    /// the manifest's 16 MiB. A text of any kind (a description, a shader, a map) is read up to the JSON reader's
    /// cap (64 MiB); a story file, which the game reads and parses whole at its start, to 1 MiB.
    static constexpr std::size_t MAX_PICTURE_BYTES = std::size_t{64} << 20;
    static constexpr std::size_t MAX_SOUND_BYTES = std::size_t{64} << 20;
    static constexpr std::size_t MAX_FONT_BYTES = std::size_t{32} << 20;
    static constexpr std::size_t MAX_TEXT_BYTES = core::MAX_JSON_BYTES;
    static constexpr std::size_t MAX_STORY_BYTES = std::size_t{1} << 20;
    static constexpr std::size_t MAX_MANIFEST_BYTES = std::size_t{16} << 20;

    enum class Outcome
    {
        Read,
        Missing,    // no file, or no folder on the way to it
        Folder,     // a folder in the file's place
        NotRegular, // a FIFO, a device or a socket
        TooLarge,   // more than the cap
        Failed      // cannot be opened or read (a permission, an I/O error)
    };
    struct Result
    {
        Outcome outcome = Outcome::Missing;
        std::vector<std::uint8_t> bytes; // the whole file when read
        std::string reason;              // why not, as a message says it: "no such file", "a FIFO, not a regular file"
        int error = 0;                   // the system's error number of Missing and Failed
        // The file's status, once opened.
        struct stat info
        {
        };
    };

    /// The whole file at path (relative to the working directory) when it is a regular file of at most maxBytes.
    [[nodiscard]] static Result read(const std::string& path, std::size_t maxBytes);
    /// The whole file, or throws core::Error "path: cannot read the <what>: <reason>".
    [[nodiscard]] static std::vector<std::uint8_t> readAll(const std::string& path, std::size_t maxBytes,
                                                           std::string_view what);
    /// The same, but none when there is no file.
    [[nodiscard]] static std::optional<std::vector<std::uint8_t>>
    readIfPresent(const std::string& path, std::size_t maxBytes, std::string_view what);
    /// Why read would refuse the file as it stands now, judged from its status alone (nothing is opened); none
    /// when it is missing or would be read.
    [[nodiscard]] static std::optional<std::string> refusal(const std::string& path, std::size_t maxBytes);
};
} // namespace kit
