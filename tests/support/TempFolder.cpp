#include "support/TempFolder.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>
#include <stdexcept>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace support
{
namespace
{
void removeIfOwned(const std::filesystem::path& path, pid_t owner)
{
    if (owner != ::getpid())
        return;
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
}

// The folders this process holds, with the process that made each. A test that ends its process by exit() (a
// death test's child) unwinds no fixture, so what it still holds is removed at exit. Never freed, as folders
// held by static objects leave it while the process ends.
struct Held
{
    std::mutex lock;
    std::map<const TempFolder*, std::pair<std::filesystem::path, pid_t>> folders;
};

Held& held()
{
    static Held* const all = []
    {
        auto* made = new Held;
        std::atexit(
            []
            {
                const std::lock_guard<std::mutex> guard(held().lock);
                for (const auto& [folder, where] : held().folders)
                    removeIfOwned(where.first, where.second);
                held().folders.clear();
            });
        return made;
    }();
    return *all;
}
} // namespace

TempFolder::TempFolder(const std::string& prefix, const std::filesystem::path& parent) : _owner(::getpid())
{
    std::string pattern = (parent / (prefix + "XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr)
    {
        const int fault = errno;
        throw std::runtime_error("cannot make a temporary folder " + pattern + ": " +
                                 std::generic_category().message(fault));
    }
    _path = pattern;
    Held& all = held();
    const std::lock_guard<std::mutex> guard(all.lock);
    all.folders.emplace(this, std::make_pair(_path, _owner));
}

TempFolder::~TempFolder()
{
    Held& all = held();
    {
        const std::lock_guard<std::mutex> guard(all.lock);
        all.folders.erase(this);
    }
    removeIfOwned(_path, _owner);
}

std::string TempFolder::write(const std::string& name, std::span<const std::uint8_t> bytes) const
{
    return write(name, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::string TempFolder::write(const std::string& name, std::string_view text) const
{
    const std::string path = file(name);
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(text.data(), static_cast<std::streamsize>(text.size()));
    return path;
}
} // namespace support
