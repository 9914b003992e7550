/*
 * Derives a class entry's short name and tests its ancestry by walking raw parent pointers and
 * comparing addresses, not names, so parent entries must outlive their children.
 */
#include "core/ClassRegistry.h"

namespace core
{
ClassInfo::ClassInfo(std::string dottedName, const ClassInfo* parent, Factory factory)
    : _name(std::move(dottedName)), _parent(parent), _factory(std::move(factory))
{
}

std::string ClassInfo::simpleName() const
{
    const auto dot = _name.find_last_of('.');
    return dot == std::string::npos ? _name : _name.substr(dot + 1);
}

bool ClassInfo::isSubclassOf(const ClassInfo& other) const
{
    for (const ClassInfo* c = this; c; c = c->_parent)
        if (c == &other)
            return true;
    return false;
}
} // namespace core
