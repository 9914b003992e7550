// A forward walk over a group's member slots as they stood when the walk began: empty slots and members the
// filter refuses are passed over; members appended later are not visited.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

template <typename T>
class GxTypedGroupIterator
{
public:
    using Filter = std::function<bool(const std::shared_ptr<T>&)>;

    /// Walks members (the group's own list, not a copy) up to its present size; a null filter keeps everything.
    GxTypedGroupIterator(const std::vector<std::shared_ptr<T>>& groupMembers, Filter filter = nullptr)
        : _groupMembers(&groupMembers), _filter(std::move(filter)),
          _length(static_cast<std::int32_t>(groupMembers.size()))
    {
    }

    /// Moves past empty and refused slots; true when a member is left.
    [[nodiscard]] bool hasNext()
    {
        while (_cursor < _length && !accepts(_cursor))
            ++_cursor;
        return _cursor < _length;
    }

    /// The next member, or nullptr when none is left.
    [[nodiscard]] std::shared_ptr<T> next()
    {
        if (!hasNext())
            return nullptr;
        return (*_groupMembers)[static_cast<std::size_t>(_cursor++)];
    }

private:
    [[nodiscard]] bool accepts(std::int32_t index) const
    {
        // A slot beyond the list's present end counts as empty.
        if (static_cast<std::size_t>(index) >= _groupMembers->size())
            return false;
        const std::shared_ptr<T>& member = (*_groupMembers)[static_cast<std::size_t>(index)];
        return member && (!_filter || _filter(member));
    }

    const std::vector<std::shared_ptr<T>>* _groupMembers;
    Filter _filter;
    std::int32_t _cursor = 0;
    std::int32_t _length = 0;
};
