// Release helpers that return null, so a field is released and cleared in one statement:
// `_timer = GxDestroyUtil::destroy(_timer);`. Lists given by reference are emptied in place.
#pragma once
#include <cstddef>
#include <memory>
#include <vector>

class GxDestroyUtil
{
public:
    /// Calls destroy() on obj unless it is null; returns null.
    template <typename T> static T* destroy(T* obj)
    {
        if (obj != nullptr)
            obj->destroy();
        return nullptr;
    }
    template <typename T> static std::shared_ptr<T> destroy(const std::shared_ptr<T>& obj)
    {
        destroy(obj.get());
        return nullptr;
    }

    /// Destroys every non-null entry from the front (re-reading the length each time), then empties the list.
    template <typename E> static void destroyArray(std::vector<E>& list)
    {
        for (std::size_t i = 0; i < list.size(); ++i)
            if (list[i] != nullptr)
                list[i]->destroy();
        list.clear();
    }
    /// As above for a list that may be absent; returns null.
    template <typename E> static std::vector<E>* destroyArray(std::vector<E>* list)
    {
        if (list != nullptr)
            destroyArray(*list);
        return nullptr;
    }

    /// Returns obj to its pool unless it is null; returns null.
    template <typename T> static T* put(T* obj)
    {
        if (obj != nullptr)
            obj->put();
        return nullptr;
    }

    /// Puts every non-null entry back from the front (re-reading the length each time), then empties the list.
    template <typename E> static void putArray(std::vector<E>& list)
    {
        for (std::size_t i = 0; i < list.size(); ++i)
            if (list[i] != nullptr)
                list[i]->put();
        list.clear();
    }
    template <typename E> static std::vector<E>* putArray(std::vector<E>* list)
    {
        if (list != nullptr)
            putArray(*list);
        return nullptr;
    }

    /// Frees the bitmap's pixels unless it is null; returns null.
    template <typename B> static B* dispose(B* bitmap)
    {
        if (bitmap != nullptr)
            bitmap->dispose();
        return nullptr;
    }
    template <typename B> static std::shared_ptr<B> dispose(const std::shared_ptr<B>& bitmap)
    {
        dispose(bitmap.get());
        return nullptr;
    }

    /// Disposes the bitmap and returns null when its size differs from width x height; otherwise returns it.
    template <typename B> static B* disposeIfNotEqual(B* bitmap, double width, double height)
    {
        if (bitmap == nullptr)
            return nullptr;
        if (static_cast<double>(widthOf(*bitmap)) != width || static_cast<double>(heightOf(*bitmap)) != height)
        {
            bitmap->dispose();
            return nullptr;
        }
        return bitmap;
    }
    template <typename B>
    static std::shared_ptr<B> disposeIfNotEqual(const std::shared_ptr<B>& bitmap, double width, double height)
    {
        return disposeIfNotEqual(bitmap.get(), width, height) != nullptr ? bitmap : nullptr;
    }

    /// Takes child out of container when it is a direct child of it (a deeper descendant is left alone, since
    /// the container could not remove it); returns null.
    template <typename C, typename D> static D* removeChild(C* container, D* child)
    {
        if (container != nullptr && child != nullptr && child->get_parent() == container)
            container->removeChild(child);
        return nullptr;
    }
    template <typename C, typename D>
    static std::shared_ptr<D> removeChild(const std::shared_ptr<C>& container, const std::shared_ptr<D>& child)
    {
        removeChild(container.get(), child.get());
        return nullptr;
    }
    template <typename C, typename D>
    static std::shared_ptr<D> removeChild(C* container, const std::shared_ptr<D>& child)
    {
        removeChild(container, child.get());
        return nullptr;
    }

private:
    template <typename B> static auto widthOf(const B& b)
    {
        if constexpr (requires { b.get_width(); })
            return b.get_width();
        else if constexpr (requires { b.width(); })
            return b.width();
        else
            return b.width;
    }
    template <typename B> static auto heightOf(const B& b)
    {
        if constexpr (requires { b.get_height(); })
            return b.get_height();
        else if constexpr (requires { b.height(); })
            return b.height();
        else
            return b.height;
    }
};
