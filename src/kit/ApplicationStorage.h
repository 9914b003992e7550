// The per-user, per-application data folder where the local store keeps its files, named from the package
// details the program entry gives Lib::setPackage at start-up.
#pragma once
#include <string>

namespace kit
{
class ApplicationStorage
{
public:
    ApplicationStorage() = delete;

    /// "<data home>/<package id>", the data home being $XDG_DATA_HOME when set to an absolute path, else
    /// ~/.local/share. Without a package id the file name serves, then "kit". Worked out anew on every call.
    [[nodiscard]] static std::string directory();
};
} // namespace kit
