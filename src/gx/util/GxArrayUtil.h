// Helpers on the engine's growable lists. Each takes the list itself and returns it for chaining.
// Removal by swap-and-pop is constant time and does not keep the order.
#pragma once
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

class GxArrayUtil
{
public:
    /// Shortens the list to newLength; a negative length or one not below the current length changes nothing.
    template <typename T> static std::vector<T>& setLength(std::vector<T>& list, std::int32_t newLength)
    {
        if (newLength >= 0 && static_cast<std::size_t>(newLength) < list.size())
            list.resize(static_cast<std::size_t>(newLength));
        return list;
    }

    /// The rows' elements in order, in a new list.
    template <typename T> [[nodiscard]] static std::vector<T> flatten2DArray(const std::vector<std::vector<T>>& rows)
    {
        std::vector<T> out;
        for (const auto& row : rows)
            out.insert(out.end(), row.begin(), row.end());
        return out;
    }

    /// Removes the first entry equal to element by swap-and-pop; an absent element changes nothing.
    template <typename T, typename E> static std::vector<T>& fastSplice(std::vector<T>& list, const E& element)
    {
        for (std::size_t i = 0; i < list.size(); ++i)
            if (list[i] == element)
                return swapAndPop(list, static_cast<std::int32_t>(i));
        return list;
    }

    /// Moves the last element into index and drops the last place; an index outside the list changes nothing.
    template <typename T> static std::vector<T>& swapAndPop(std::vector<T>& list, std::int32_t index)
    {
        if (index < 0 || static_cast<std::size_t>(index) >= list.size())
            return list;
        const auto i = static_cast<std::size_t>(index);
        if (i != list.size() - 1)
            list[i] = std::move(list.back());
        list.pop_back();
        return list;
    }

    /// Removes every element from the end; with recursive, nested lists are emptied the same way as they go.
    template <typename T> static std::vector<T>& clearArray(std::vector<T>& list, bool recursive = false)
    {
        while (!list.empty())
        {
            if constexpr (requires(T & e) { clearNested(e, true); })
                if (recursive)
                    clearNested(list.back(), true);
            list.pop_back();
        }
        return list;
    }
    /// As above for a list that may be absent; a null list comes back null.
    template <typename T> static std::vector<T>* clearArray(std::vector<T>* list, bool recursive = false)
    {
        if (list != nullptr)
            clearArray(*list, recursive);
        return list;
    }

    /// Both null, or the same length with equal elements at every place.
    template <typename T> [[nodiscard]] static bool equals(const std::vector<T>* a, const std::vector<T>* b)
    {
        if (a == nullptr || b == nullptr)
            return a == b;
        return *a == *b;
    }
    template <typename T> [[nodiscard]] static bool equals(const std::vector<T>& a, const std::vector<T>& b)
    {
        return a == b;
    }

    /// The element at index, or fallback when the index is outside the list (reads past the end count as empty).
    template <typename T> [[nodiscard]] static T getOr(const std::vector<T>& list, std::int32_t index, T fallback)
    {
        if (index < 0 || static_cast<std::size_t>(index) >= list.size())
            return fallback;
        return list[static_cast<std::size_t>(index)];
    }
    /// The last element, or an empty value (null) for a null or empty list.
    template <typename T> [[nodiscard]] static T last(const std::vector<T>* list)
    {
        return list == nullptr || list->empty() ? T{} : list->back();
    }
    template <typename T> [[nodiscard]] static T last(const std::vector<T>& list)
    {
        return list.empty() ? T{} : list.back();
    }

    /// Whether some entry equals element.
    template <typename T, typename E> [[nodiscard]] static bool contains(const std::vector<T>& list, const E& element)
    {
        for (const auto& entry : list)
            if (entry == element)
                return true;
        return false;
    }

private:
    template <typename T> static void clearNested(std::vector<T>& nested, bool recursive)
    {
        clearArray(nested, recursive);
    }
    template <typename D>
    requires requires(D& d)
    {
        d.isArray();
        d.mutableElements();
    }
    static void clearNested(D& nested, bool recursive)
    {
        if (nested.isArray())
            clearArray(nested.mutableElements(), recursive);
    }
};
