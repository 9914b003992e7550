/*
 * Joins a data home, taken from the environment or the user database, with a folder name made from
 * the package details. It only composes text: nothing here creates the folder or tests that it
 * exists.
 */
#include "kit/ApplicationStorage.h"

#include "kit/Lib.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace kit
{
namespace
{
// One path component made from outside text: separators and NUL cannot leave the data home.
std::string folderName(const std::string& name)
{
    std::string out;
    for (const char c : name)
        out.push_back(c == '/' || c == '\\' || c == '\0' ? '_' : c);
    // Either name would lead to the data home itself or its parent. Emptied, it makes directory()
    // try its next candidate.
    if (out == "." || out == "..")
        out.clear();
    return out;
}

std::string dataHome()
{
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/')
        return xdg;
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/')
        return std::string(home) + "/.local/share";
    // getpwuid() gives null when the user has no entry, which leaves the last resort below.
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir)
        return std::string(entry->pw_dir) + "/.local/share";
    return "/tmp";
}
} // namespace

std::string ApplicationStorage::directory()
{
    const PackageInfo& package = Lib::package();
    std::string name = folderName(package.packageId);
    if (name.empty())
        name = folderName(package.file);
    if (name.empty())
        name = "kit";
    return dataHome() + "/" + name;
}
} // namespace kit
