// What code that does not know a group's member type may read of it: its slots, as plain GxBasic. The quad
// tree, the overlap tests and the recursive walks reach every group, typed or not, through this view.
#pragma once
#include <cstdint>
#include <memory>

class GxBasic;

class IGxTypedGroup
{
public:
    virtual ~IGxTypedGroup() = default;

    /// The number of slots, empty ones included.
    [[nodiscard]] virtual std::int32_t get_length() const = 0;
    /// The member of slot index, or nullptr for an empty slot or an index outside the slots.
    [[nodiscard]] virtual GxBasic* memberAt(std::int32_t index) const = 0;
    /// The same member, shared; nullptr where memberAt gives nullptr.
    [[nodiscard]] virtual std::shared_ptr<GxBasic> sharedMemberAt(std::int32_t index) const = 0;
    /// Empties slot index without closing it up (the length stays); false when it held no member or the view
    /// cannot write.
    virtual bool clearSlotAt(std::int32_t /*index*/) { return false; }
};
