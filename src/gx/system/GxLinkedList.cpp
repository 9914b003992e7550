#include "gx/system/GxLinkedList.h"

GxLinkedList* GxLinkedList::recycle()
{
    if (_cachedListsHead == nullptr)
        return new GxLinkedList();
    GxLinkedList* node = _cachedListsHead;
    _cachedListsHead = node->next;
    --_NUM_CACHED_GX_LIST;
    node->exists = true;
    node->next = nullptr;
    return node;
}

void GxLinkedList::clearCache()
{
    // Nodes on the free list belong to nobody else, so they can be freed here.
    GxLinkedList* node = _cachedListsHead;
    while (node != nullptr)
    {
        GxLinkedList* following = node->next;
        delete node;
        node = following;
    }
    _cachedListsHead = nullptr;
    _NUM_CACHED_GX_LIST = 0;
}

void GxLinkedList::destroy()
{
    // A loop rather than recursion, so a long list cannot exhaust the stack. The used part of the list is
    // reversed, then pushed from its last node to its first, so the first node ends on top of the free list.
    GxLinkedList* reversed = nullptr;
    GxLinkedList* node = this;
    while (node != nullptr && node->exists)
    {
        GxLinkedList* following = node->next;
        node->next = reversed;
        reversed = node;
        node = following;
    }
    while (reversed != nullptr)
    {
        GxLinkedList* following = reversed->next;
        reversed->object = nullptr;
        reversed->exists = false;
        reversed->next = _cachedListsHead;
        _cachedListsHead = reversed;
        ++_NUM_CACHED_GX_LIST;
        reversed = following;
    }
}
