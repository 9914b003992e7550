// A folder of one test's own, made with mkdtemp under the system's temporary folder and removed with all it holds
// when the test is done.
#pragma once
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

namespace support
{
class TempFolder
{
public:
    /// A new folder named prefix and six characters more; throws std::runtime_error when none can be made.
    explicit TempFolder(const std::string& prefix)
    {
        std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "XXXXXX")).string();
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("cannot make a folder as " + pattern);
        _path = pattern;
    }
    ~TempFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(_path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    [[nodiscard]] const std::filesystem::path& path() const { return _path; }
    /// The path of a file in the folder.
    [[nodiscard]] std::string file(const std::string& name) const { return (_path / name).string(); }
    /// Writes the bytes as a file of the folder and returns its path.
    std::string write(const std::string& name, std::span<const std::uint8_t> bytes) const
    {
        return write(name, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    }
    std::string write(const std::string& name, std::string_view text) const
    {
        const std::string path = file(name);
        std::ofstream(path, std::ios::binary | std::ios::trunc)
            .write(text.data(), static_cast<std::streamsize>(text.size()));
        return path;
    }

private:
    std::filesystem::path _path;
};
} // namespace support
