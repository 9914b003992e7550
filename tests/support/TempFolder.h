// A folder of a test's own under the temporary folder ($TMPDIR), under a name no other run can take, removed with
// all it holds when the test is done, whether it passed or failed.
#pragma once
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace support
{
class TempFolder
{
public:
    /// Makes parent/<prefix>XXXXXX, the X's chosen so that no folder there has the name; throws
    /// std::runtime_error when it cannot. A process that ends by exit() removes the folders it still holds.
    explicit TempFolder(const std::string& prefix,
                        const std::filesystem::path& parent = std::filesystem::temp_directory_path());
    /// Removes the folder and all it holds; a forked child leaves it to the process that made it.
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    [[nodiscard]] const std::filesystem::path& path() const { return _path; }
    /// path() / name, as text.
    [[nodiscard]] std::string file(const std::string& name) const { return (_path / name).string(); }
    /// Writes the bytes as a file of the folder and returns its path.
    std::string write(const std::string& name, std::span<const std::uint8_t> bytes) const;
    std::string write(const std::string& name, std::string_view text) const;

private:
    std::filesystem::path _path;
    pid_t _owner = 0; // the process that made it
};
} // namespace support
