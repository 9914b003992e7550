// An ordered list of member slots that updates and draws its members in slot order and passes kill, revive
// and destroy on to them; it finds, counts, recycles, sorts and walks members. Every state is one. Slots may
// be empty. The group owns its members for destruction; remove, replace and clear only unlink.
#pragma once
#include "gx/GxBasic.h"
#include "gx/GxG.h"
#include "gx/group/GxTypedGroupIterator.h"
#include "gx/group/IGxTypedGroup.h"
#include "gx/math/GxRandom.h"

#include "core/ClassRegistry.h"
#include "core/Error.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <queue>
#include <unordered_map>
#include <vector>

class GxCamera;

template <typename T>
class GxTypedGroup : public GxBasic, public IGxTypedGroup
{
public:
    using Member = std::shared_ptr<T>;
    using Factory = std::function<Member()>;
    /// (order, first, second): negative puts first before second. Empty slots never reach it.
    using Comparison = std::function<std::int32_t(std::int32_t, const Member&, const Member&)>;
    using Walker = std::function<void(const Member&)>;
    using Filter = typename GxTypedGroupIterator<T>::Filter;
    /// The per-member test of overlaps: (member, x, y, in screen space, camera).
    using OverlapCallback = std::function<bool(GxBasic*, double, double, bool, GxCamera*)>;

    /// An empty group; maxSize 0 means no limit, a negative size counts as its magnitude.
    explicit GxTypedGroup(std::int32_t groupMaxSize = 0)
    {
        set_maxSize(groupMaxSize);
        engineType = 2;
    }

    /// The absolute value becomes the limit; members beyond a lower limit are destroyed and cut off.
    std::int32_t set_maxSize(std::int32_t size)
    {
        maxSize = size < 0 ? (size == INT32_MIN ? INT32_MAX : -size) : size;
        if (_marker >= maxSize)
            _marker = 0;
        if (maxSize == 0 || _destroyed || maxSize >= length)
            return maxSize;
        const std::int32_t oldLength = length;
        for (std::int32_t i = maxSize; i < oldLength && i < static_cast<std::int32_t>(members.size()); ++i)
            if (const Member member = members[static_cast<std::size_t>(i)])
                member->destroy();
        if (static_cast<std::size_t>(maxSize) < members.size())
        {
            keepDropped(static_cast<std::size_t>(maxSize), members.size());
            members.resize(static_cast<std::size_t>(maxSize));
        }
        length = static_cast<std::int32_t>(members.size());
        invalidateIndex();
        return maxSize;
    }

    /// Fills the first empty slot or appends; a member already in the group, or a full group, changes nothing.
    /// Returns the object (null for null).
    Member add(Member object)
    {
        if (!object)
            return nullptr;
        if (contains(object))
            return object;
        const std::size_t hole = firstHole();
        if (hole < static_cast<std::size_t>(length) && hole < members.size())
        {
            _holes.pop();
            members[hole] = object;
            countIn(object, hole);
            return object;
        }
        if (maxSize > 0 && length >= maxSize)
            return object;
        members.push_back(object);
        ++length;
        _indexedSize = members.size();
        countIn(object, members.size() - 1);
        return object;
    }

    /// Into the empty slot at position, else inserted there (past the end appends; below 0 at the front).
    Member insert(std::int32_t position, Member object)
    {
        if (!object)
            return nullptr;
        if (contains(object))
            return object;
        if (position >= 0 && position < length && static_cast<std::size_t>(position) < members.size() &&
            !members[static_cast<std::size_t>(position)])
        {
            members[static_cast<std::size_t>(position)] = object;
            countIn(object, static_cast<std::size_t>(position));
            return object;
        }
        if (maxSize > 0 && length >= maxSize)
            return object;
        const std::size_t at = std::min(static_cast<std::size_t>(std::max(position, 0)), members.size());
        members.insert(members.begin() + static_cast<std::ptrdiff_t>(at), object);
        ++length;
        invalidateIndex(); // the slots behind it moved
        return object;
    }

    /// A dead member to reuse (revived) or a new one from the factory or class; a full ring hands out its
    /// slots in turn. Null when nothing can be had.
    Member recycle(const core::ClassInfo* objectClass = nullptr, const Factory& objectFactory = nullptr,
                   bool force = false, bool revive = true)
    {
        if (maxSize == 0)
        {
            if (Member basic = getFirstAvailable(objectClass, force))
            {
                if (revive)
                    basic->revive();
                return basic;
            }
            return recycleCreateObject(objectClass, objectFactory);
        }
        if (length < maxSize)
            return recycleCreateObject(objectClass, objectFactory);
        Member basic = static_cast<std::size_t>(_marker) < members.size() ? members[static_cast<std::size_t>(_marker)]
                                                                           : nullptr;
        if (++_marker >= maxSize)
            _marker = 0;
        if (revive && basic)
            basic->revive();
        return basic;
    }

    /// A new object from the factory, else from the class, added; null without either.
    Member recycleCreateObject(const core::ClassInfo* objectClass = nullptr, const Factory& objectFactory = nullptr)
    {
        Member object;
        if (objectFactory)
            object = objectFactory();
        else if (objectClass != nullptr)
            object = objectClass->createAs<T>();
        if (!object)
            return nullptr;
        add(object);
        return object;
    }

    /// Empties the object's slot (or closes it up with splice); null when it is no member.
    Member remove(const Member& object, bool splice = false)
    {
        if (_destroyed || !contains(object))
            return nullptr;
        const std::int32_t index = findIndex(object);
        if (index < 0)
            return nullptr;
        if (splice)
        {
            keepDropped(static_cast<std::size_t>(index), static_cast<std::size_t>(index) + 1);
            members.erase(members.begin() + index);
            --length;
            invalidateIndex();
        }
        else
        {
            countOut(object); // before the write: object may be a reference to the slot itself
            keepDropped(static_cast<std::size_t>(index), static_cast<std::size_t>(index) + 1);
            members[static_cast<std::size_t>(index)] = nullptr;
            _holes.push(static_cast<std::size_t>(index));
        }
        return object;
    }

    /// The new object takes the old one's slot; null when the old one is no member.
    Member replace(const Member& oldObject, Member newObject)
    {
        const std::int32_t index = findIndex(oldObject);
        if (index < 0)
            return nullptr;
        countOut(oldObject);
        keepDropped(static_cast<std::size_t>(index), static_cast<std::size_t>(index) + 1);
        members[static_cast<std::size_t>(index)] = newObject;
        if (newObject)
            countIn(newObject, static_cast<std::size_t>(index));
        else
            _holes.push(static_cast<std::size_t>(index));
        return newObject;
    }

    /// Stable sort by comparison(order, a, b); empty slots go last, after every member.
    void sort(const Comparison& function, std::int32_t order = -1)
    {
        if (members.size() < 2)
            return;
        if (!function)
            throw core::Error("Null Function Pointer");
        invalidateIndex();
        std::stable_sort(members.begin(), members.end(), [&](const Member& a, const Member& b) {
            if (!a || !b)
                return a && !b;
            return function(order, a, b) < 0;
        });
    }

    /// The first member that does not exist and is an instance of the class (exactly that class with force).
    Member getFirstAvailable(const core::ClassInfo* objectClass = nullptr, bool force = false) const
    {
        for (std::size_t i = 0; i < static_cast<std::size_t>(length) && i < members.size(); ++i)
        {
            const Member& basic = members[i];
            if (!basic || basic->exists)
                continue;
            if (objectClass == nullptr)
            {
                if (force)
                    continue;
                return basic;
            }
            const core::ClassInfo* own = basic->classInfo();
            if (own == nullptr || !own->isSubclassOf(*objectClass))
                continue;
            if (force && own->name() != objectClass->name())
                continue;
            return basic;
        }
        return nullptr;
    }

    /// The index of the first empty slot, or -1.
    [[nodiscard]] std::int32_t getFirstNull() const
    {
        for (std::size_t i = 0; i < static_cast<std::size_t>(length) && i < members.size(); ++i)
            if (!members[i])
                return static_cast<std::int32_t>(i);
        return -1;
    }

    [[nodiscard]] Member getFirstExisting() const
    {
        return findFirst([](const Member& m) { return m->exists; });
    }
    [[nodiscard]] Member getFirstAlive() const
    {
        return findFirst([](const Member& m) { return m->exists && m->alive; });
    }
    [[nodiscard]] Member getFirstDead() const
    {
        return findFirst([](const Member& m) { return !m->alive; });
    }

    /// Members that exist and are alive; -1 when no slot holds a member.
    [[nodiscard]] std::int32_t countLiving() const
    {
        return countWhere([](const Member& m) { return m->exists && m->alive; });
    }
    /// Members that are not alive; -1 when no slot holds a member.
    [[nodiscard]] std::int32_t countDead() const
    {
        return countWhere([](const Member& m) { return !m->alive; });
    }

    /// A slot's content between the two indices (an end of 0 or less means the last); may be an empty slot.
    Member getRandom(std::int32_t startIndex = 0, std::int32_t endIndex = 0) const
    {
        if (startIndex < 0)
            startIndex = 0;
        if (endIndex <= 0)
            endIndex = length;
        return GxG::random->getObject(members, nullptr, startIndex, endIndex);
    }

    /// Unlinks every member without destroying it.
    void clear()
    {
        length = 0;
        keepDropped(0, members.size());
        members.clear();
        invalidateIndex();
    }

    [[nodiscard]] GxTypedGroupIterator<T> iterator(Filter filter = nullptr) const
    {
        return GxTypedGroupIterator<T>(members, std::move(filter));
    }

    /// Calls the function on every member (with recurse, a sub-group's members come before the sub-group).
    void forEach(const Walker& function, bool recurse = false)
    {
        walk(function, recurse, [](GxBasic&) { return true; });
    }
    void forEachAlive(const Walker& function, bool recurse = false)
    {
        walk(function, recurse, [](GxBasic& m) { return m.exists && m.alive; });
    }
    void forEachDead(const Walker& function, bool recurse = false)
    {
        walk(function, recurse, [](GxBasic& m) { return !m.alive; });
    }
    void forEachExists(const Walker& function, bool recurse = false)
    {
        walk(function, recurse, [](GxBasic& m) { return m.exists; });
    }
    /// Every member that is an instance of the class; sub-groups are entered whatever their class.
    void forEachOfType(const core::ClassInfo& objectClass, const Walker& function, bool recurse = false)
    {
        walkGroup(*this, function, recurse, [](GxBasic&) { return true; }, &objectClass);
    }

    void update(double elapsed) override
    {
        // A member that removes itself must outlive its own update: the walk keeps what is dropped meanwhile.
        const Walk walk(*this);
        for (std::size_t i = 0; i < static_cast<std::size_t>(length) && i < members.size(); ++i)
        {
            prefetchAhead(i);
            if (T* basic = members[i].get(); basic && basic->exists && basic->active)
                basic->update(elapsed);
        }
    }

    void draw() override
    {
        const Walk walk(*this);
        for (std::size_t i = 0; i < static_cast<std::size_t>(length) && i < members.size(); ++i)
        {
            prefetchAhead(i);
            if (T* basic = members[i].get(); basic && basic->exists && basic->visible)
                basic->draw();
        }
    }

    void kill() override
    {
        for (std::size_t i = 0; i < static_cast<std::size_t>(length) && i < members.size(); ++i)
            if (const Member basic = members[i]; basic && basic->exists)
                basic->kill();
        GxBasic::kill();
    }

    void revive() override
    {
        for (std::size_t i = 0; i < static_cast<std::size_t>(length) && i < members.size(); ++i)
            if (const Member basic = members[i]; basic && !basic->exists)
                basic->revive();
        GxBasic::revive();
    }

    /// The basic destroy, then every member is destroyed and the slots are dropped. A second call only runs
    /// the basic part.
    void destroy() override
    {
        GxBasic::destroy();
        if (_destroyed)
            return;
        _destroyed = true;
        // Held, so a member destroyed here stays valid memory until the walk is past it.
        for (std::size_t i = 0; i < static_cast<std::size_t>(length) && i < members.size(); ++i)
            if (const Member basic = members[i])
                basic->destroy();
        keepDropped(0, members.size());
        members.clear();
        members.shrink_to_fit();
        invalidateIndex();
    }

    [[nodiscard]] bool isDestroyed() const { return _destroyed; }

    // IGxTypedGroup
    [[nodiscard]] std::int32_t get_length() const override { return length; }
    [[nodiscard]] GxBasic* memberAt(std::int32_t index) const override
    {
        return index >= 0 && static_cast<std::size_t>(index) < members.size()
                   ? members[static_cast<std::size_t>(index)].get()
                   : nullptr;
    }
    [[nodiscard]] std::shared_ptr<GxBasic> sharedMemberAt(std::int32_t index) const override
    {
        return index >= 0 && static_cast<std::size_t>(index) < members.size()
                   ? members[static_cast<std::size_t>(index)]
                   : nullptr;
    }
    bool clearSlotAt(std::int32_t index) override
    {
        if (_destroyed || index < 0 || static_cast<std::size_t>(index) >= members.size() ||
            !members[static_cast<std::size_t>(index)])
            return false;
        ensureIndex();
        countOut(members[static_cast<std::size_t>(index)]);
        keepDropped(static_cast<std::size_t>(index), static_cast<std::size_t>(index) + 1);
        members[static_cast<std::size_t>(index)] = nullptr;
        _holes.push(static_cast<std::size_t>(index));
        return true;
    }

    /// The group behind a basic: itself for a group, its members for a sprite group, else nullptr.
    [[nodiscard]] static IGxTypedGroup* resolveGroup(GxBasic* objectOrGroup)
    {
        if (objectOrGroup == nullptr || (objectOrGroup->engineType != 2 && objectOrGroup->engineType != 4))
            return nullptr;
        return dynamic_cast<IGxTypedGroup*>(objectOrGroup);
    }

    /// True at the first member, in slot order, for which the callback is true.
    static bool overlaps(const OverlapCallback& callback, IGxTypedGroup* group, double atX, double atY,
                         bool inScreenSpace, GxCamera* camera)
    {
        if (group == nullptr)
            return false;
        const std::int32_t count = group->get_length();
        for (std::int32_t i = 0; i < count; ++i)
            if (GxBasic* basic = group->memberAt(i); basic != nullptr && callback(basic, atX, atY, inScreenSpace, camera))
                return true;
        return false;
    }

    /// The slots in order; any may be empty. Change them through the group's methods: it keeps an index of
    /// its members and empty slots (rebuilt when the number of slots changed behind its back).
    std::vector<Member> members;
    /// 0: no limit; above 0 the capacity and the size of the recycling ring. Write through set_maxSize.
    std::int32_t maxSize = 0;
    /// The number of slots.
    std::int32_t length = 0;
    /// The next slot a full ring hands out.
    std::int32_t _marker = 0;

private:
    // Update and draw call members through plain pointers, not a share each (two atomic operations per member
    // and walk). Whatever the group lets go of while a walk runs is kept until the outermost walk ends.
    class Walk
    {
    public:
        explicit Walk(GxTypedGroup& group) : _group(group) { ++_group._walks; }
        ~Walk()
        {
            if (--_group._walks == 0 && !_group._dropped.empty())
            {
                // Released outside the list: a destructor that reaches the group finds it consistent.
                std::vector<Member> dropped;
                dropped.swap(_group._dropped);
                dropped.clear();
                if (_group._dropped.empty())
                    _group._dropped.swap(dropped); // keep the capacity
            }
        }
        Walk(const Walk&) = delete;
        Walk& operator=(const Walk&) = delete;

    private:
        GxTypedGroup& _group;
    };

    /// Keeps the members of slots [from, to) alive until the running walk ends; nothing outside a walk.
    void keepDropped(std::size_t from, std::size_t to)
    {
        if (_walks == 0)
            return;
        for (std::size_t i = from; i < to && i < members.size(); ++i)
            if (members[i])
                _dropped.push_back(members[i]);
    }

    // Members live wherever the heap put them: a group too large for the caches spends its update and draw
    // waiting for memory unless the members a few slots on are asked for early. A small one is in the caches
    // already and would only pay for the asking.
    // Inlined by force: out of line, the compiler finds it has no effect and drops the call.
    [[gnu::always_inline]] void prefetchAhead(std::size_t i) const
    {
        constexpr std::size_t AHEAD = 8, LINE = 64, MOST = 2048, LARGE = 2048;
        constexpr std::size_t BYTES = sizeof(T) < MOST ? sizeof(T) : MOST;
        if (members.size() < LARGE || i + AHEAD >= members.size())
            return;
        // A prefetch never faults, so an empty slot needs no test.
        const char* next = reinterpret_cast<const char*>(members[i + AHEAD].get());
        for (std::size_t at = 0; at < BYTES; at += LINE)
            __builtin_prefetch(next + at);
        // Half way there the member itself has come in and can name its parts.
        if (const T* nearer = members[i + AHEAD / 2].get())
            nearer->prefetch();
    }

    // The member index makes add amortised constant time: membership by a count per object, the first empty
    // slot from a min-heap of empty slot numbers whose entries are checked when they come to the top (a slot
    // filled since is dropped then). Rebuilt lazily after anything that moves slots.
    void invalidateIndex()
    {
        _indexValid = false;
    }

    void ensureIndex()
    {
        if (_indexValid && _indexedSize == members.size())
            return;
        _counts.clear();
        _holes = {};
        for (std::size_t i = 0; i < members.size(); ++i)
            if (members[i])
                countIn(members[i], i);
            else
                _holes.push(i);
        _indexedSize = members.size();
        _indexValid = true;
    }

    [[nodiscard]] bool contains(const Member& object)
    {
        ensureIndex();
        return _counts.find(object.get()) != _counts.end();
    }

    void countIn(const Member& object, std::size_t slot)
    {
        Entry& entry = _counts[object.get()];
        if (entry.count++ == 0)
            entry.slot = slot;
    }

    /// The object's slot, or -1: straight from the index for an object held once, else by a scan.
    [[nodiscard]] std::int32_t findIndex(const Member& object)
    {
        if (!object)
            return -1;
        ensureIndex();
        const auto found = _counts.find(object.get());
        if (found == _counts.end())
            return -1;
        const Entry& entry = found->second;
        if (entry.count == 1 && entry.slot < members.size() && members[entry.slot] == object)
            return static_cast<std::int32_t>(entry.slot);
        return indexOf(object);
    }

    void countOut(const Member& object)
    {
        if (!object)
            return;
        const auto found = _counts.find(object.get());
        if (found != _counts.end() && --found->second.count == 0)
            _counts.erase(found);
    }

    /// The first empty slot (left on the heap's top), or SIZE_MAX.
    std::size_t firstHole()
    {
        ensureIndex();
        while (!_holes.empty())
        {
            const std::size_t top = _holes.top();
            if (top < members.size() && !members[top])
                return top;
            _holes.pop();
        }
        return SIZE_MAX;
    }

    [[nodiscard]] std::int32_t indexOf(const Member& object) const
    {
        if (!object)
            return -1;
        for (std::size_t i = 0; i < members.size(); ++i)
            if (members[i] == object)
                return static_cast<std::int32_t>(i);
        return -1;
    }

    template <typename Test>
    [[nodiscard]] Member findFirst(Test test) const
    {
        for (std::size_t i = 0; i < static_cast<std::size_t>(length) && i < members.size(); ++i)
            if (members[i] && test(members[i]))
                return members[i];
        return nullptr;
    }

    template <typename Test>
    [[nodiscard]] std::int32_t countWhere(Test test) const
    {
        std::int32_t count = -1;
        for (std::size_t i = 0; i < static_cast<std::size_t>(length) && i < members.size(); ++i)
        {
            if (!members[i])
                continue;
            if (count < 0)
                count = 0;
            if (test(members[i]))
                ++count;
        }
        return count;
    }

    template <typename Test>
    void walk(const Walker& function, bool recurse, Test test)
    {
        walkGroup(*this, function, recurse, test, nullptr);
    }

    // One walk over any group: the length is re-read at every step, so members appended by the function are
    // visited too. Sub-group members that are no T are passed over.
    template <typename Test>
    static void walkGroup(const IGxTypedGroup& group, const Walker& function, bool recurse, Test test,
                          const core::ClassInfo* ofType)
    {
        for (std::int32_t i = 0; i < group.get_length(); ++i)
        {
            const std::shared_ptr<GxBasic> basic = group.sharedMemberAt(i);
            if (!basic || (ofType == nullptr && !test(*basic)))
                continue;
            if (recurse)
                if (const IGxTypedGroup* sub = resolveGroup(basic.get()))
                    walkGroup(*sub, function, recurse, test, ofType);
            if (ofType != nullptr)
            {
                const core::ClassInfo* own = basic->classInfo();
                if (own == nullptr || !own->isSubclassOf(*ofType))
                    continue;
            }
            const Member member = std::dynamic_pointer_cast<T>(basic);
            if (!member)
                continue;
            if (!function)
                throw core::Error("Null Function Pointer");
            function(member);
        }
    }

    bool _destroyed = false;
    struct Entry
    {
        std::uint32_t count = 0;
        std::size_t slot = 0; // where it was put when it came in
    };
    std::unordered_map<const T*, Entry> _counts;
    std::priority_queue<std::size_t, std::vector<std::size_t>, std::greater<>> _holes;
    std::size_t _indexedSize = 0;
    bool _indexValid = false;
    std::int32_t _walks = 0;
    std::vector<Member> _dropped;
};
