#include "gx/util/LabelValuePair.h"

LabelValuePair* LabelValuePair::weak(std::string label, core::Dynamic value)
{
    return get_pool().get()->create(std::move(label), std::move(value));
}

GxPool<LabelValuePair>& LabelValuePair::get_pool()
{
    // Never destroyed, so objects that still hold pairs at exit never reach a dead pool.
    static auto* pool = new GxPool<LabelValuePair>();
    return *pool;
}

LabelValuePair* LabelValuePair::create(std::string newLabel, core::Dynamic newValue)
{
    label = std::move(newLabel);
    value = std::move(newValue);
    return this;
}

void LabelValuePair::put()
{
    get_pool().put(this);
}

void LabelValuePair::destroy()
{
    label.reset();
    value = nullptr;
}
