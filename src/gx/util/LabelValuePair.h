// A pooled label and value that describes one field of an object in a debug string.
#pragma once
#include "gx/util/GxPool.h"
#include "gx/util/IGxDestroyable.h"

#include "core/Dynamic.h"

#include <optional>
#include <string>

class LabelValuePair : public IGxDestroyable
{
public:
    /// A pair from the pool holding label and value; GxStringUtil::getDebugString puts it back.
    [[nodiscard]] static LabelValuePair* weak(std::string label, core::Dynamic value);
    /// The pool every pair comes from; it lives for the whole run.
    [[nodiscard]] static GxPool<LabelValuePair>& get_pool();

    /// Sets both fields; returns this pair.
    LabelValuePair* create(std::string label, core::Dynamic value);
    /// Returns this pair to the pool (ignored when it is already there).
    void put();
    /// Clears label and value to null.
    void destroy() override;

    std::optional<std::string> label; // null once the pair is back in the pool
    core::Dynamic value;
};
