// Which variables the tracker shows for objects of a class, and which further classes it extends.
#pragma once
#include <optional>
#include <string>
#include <vector>

namespace core
{
class ClassInfo;
}

class TrackerProfile
{
public:
    explicit TrackerProfile(const core::ClassInfo* objectClass,
                            std::optional<std::vector<std::string>> variables = std::nullopt,
                            std::optional<std::vector<const core::ClassInfo*>> extensions = std::nullopt);

    /// "(variables: [a,b] | extensions: null)"; the class is not part of it.
    [[nodiscard]] std::string toString() const;

    const core::ClassInfo* objectClass;
    std::optional<std::vector<std::string>> variables;
    std::optional<std::vector<const core::ClassInfo*>> extensions;
};
