// "A class object": a registry entry with a dotted name, a factory taking no arguments and a parent for
// instance-of tests. Entries are registered explicitly at start-up, never by static initialisers.
#pragma once
#include <any>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace core
{
class ClassInfo
{
public:
    using Factory = std::function<std::shared_ptr<void>()>;

    ClassInfo(std::string dottedName, const ClassInfo* parent, Factory factory);
    ClassInfo(const ClassInfo&) = delete;
    ClassInfo& operator=(const ClassInfo&) = delete;

    /// "gx.util.GxStringUtil".
    [[nodiscard]] const std::string& name() const { return _name; }
    /// The name without its package: "GxStringUtil".
    [[nodiscard]] std::string simpleName() const;
    [[nodiscard]] const ClassInfo* parent() const { return _parent; }
    /// True when this class is other or derives from it.
    [[nodiscard]] bool isSubclassOf(const ClassInfo& other) const;
    /// A new instance, or nullptr for a class without a factory.
    [[nodiscard]] std::shared_ptr<void> create() const { return _factory ? _factory() : nullptr; }
    /// A new instance cast to T (which must be the class or a base of it).
    template <typename T>
    [[nodiscard]] std::shared_ptr<T> createAs() const
    {
        return std::static_pointer_cast<T>(create());
    }

private:
    std::string _name;
    const ClassInfo* _parent = nullptr;
    Factory _factory;
};

/// Makes a class entry for T with a default-constructing factory.
template <typename T>
[[nodiscard]] ClassInfo makeClassInfo(std::string dottedName, const ClassInfo* parent)
{
    return ClassInfo(std::move(dottedName), parent, [] { return std::static_pointer_cast<void>(std::make_shared<T>()); });
}
} // namespace core
