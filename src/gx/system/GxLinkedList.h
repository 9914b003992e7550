// One node of the quad tree's object lists. Nodes are never made directly: recycle() hands out one from a
// static free list (or a new one), and destroy() puts a node and every node after it back there.
#pragma once
#include "gx/util/IGxDestroyable.h"

#include <cstdint>

class GxObject;

class GxLinkedList : public IGxDestroyable
{
public:
    GxLinkedList(const GxLinkedList&) = delete;
    GxLinkedList& operator=(const GxLinkedList&) = delete;

    /// A node holding nothing, in use: from the free list when it has one, else new.
    [[nodiscard]] static GxLinkedList* recycle();
    /// Frees every node waiting on the free list.
    static void clearCache();

    /// This node and all nodes after it go back to the free list; a node already there is passed over.
    void destroy() override;

    /// Not owned: the object belongs to the caller's groups.
    GxObject* object = nullptr;
    /// The following node; on the free list, the following free node.
    GxLinkedList* next = nullptr;
    /// True while in use, false while waiting on the free list.
    bool exists = true;

    /// The top of the free list.
    static inline GxLinkedList* _cachedListsHead = nullptr;
    /// The number of nodes on the free list.
    static inline std::int32_t _NUM_CACHED_GX_LIST = 0;

private:
    GxLinkedList() = default;
};
