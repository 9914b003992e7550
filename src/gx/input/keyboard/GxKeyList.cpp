#include "gx/input/keyboard/GxKeyList.h"

GxKeyList::GxKeyList(std::int32_t listStatus, GxKeyManager* manager) : GxBaseKeyList(listStatus, manager) {}

std::optional<bool> GxKeyList::getProperty(std::string_view name) const
{
    if (name == "ANY")
        return get_ANY();
    // The properties are named exactly like the keys, so the name table finds them; NONE is no key.
    const auto& map = GxKey::fromStringMap();
    const auto found = map.find(name);
    if (found == map.end())
        return std::nullopt;
    return check(found->second);
}
