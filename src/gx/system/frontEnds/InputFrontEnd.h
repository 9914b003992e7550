// The engine's input managers in update order, and the operations applied to all of them at once.
#pragma once
#include "gx/input/IGxInputManager.h"
#include "gx/util/GxStringUtil.h"

#include <memory>
#include <vector>

class InputFrontEnd
{
public:
    InputFrontEnd() = default;
    InputFrontEnd(const InputFrontEnd&) = delete;
    InputFrontEnd& operator=(const InputFrontEnd&) = delete;

    /// Appends the manager unless one of the same simple class name is listed already. Returns the manager that
    /// is installed: the argument, or the one already listed (nullptr when that one is not a T).
    template <typename T>
    std::shared_ptr<T> add(std::shared_ptr<T> input)
    {
        if (!input)
            return nullptr;
        for (const auto& existing : list)
            if (GxStringUtil::sameClassName(*existing, *input))
                return std::dynamic_pointer_cast<T>(existing);
        list.push_back(input);
        return input;
    }

    /// Puts newInput in the place of the very object oldInput and returns it; nullptr (and no change) when
    /// oldInput is not listed. Neither manager is destroyed or reset.
    template <typename T>
    std::shared_ptr<T> replace(const std::shared_ptr<T>& oldInput, std::shared_ptr<T> newInput)
    {
        for (auto& entry : list)
        {
            if (entry != oldInput)
                continue;
            entry = newInput;
            return newInput;
        }
        return nullptr;
    }

    /// reset() on every manager, in list order.
    void reset();
    /// update() on every manager, in list order.
    void update();
    void onFocus();
    void onFocusLost();
    /// reset() on every manager while resetOnStateSwitch is on.
    void onStateSwitch();
    /// Destroys every manager; the list keeps its entries.
    void destroy();

    /// In the order added, which is the order of every operation.
    std::vector<std::shared_ptr<IGxInputManager>> list;
    bool resetOnStateSwitch = true;
};
