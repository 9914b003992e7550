/*
 * Fills the byte array with an embedded resource found by name.
 */
#include "gx/system/VirtualInputData.h"

#include "kit/EmbeddedResources.h"

VirtualInputData::VirtualInputData()
{
    if (const auto bytes = kit::EmbeddedResources::find(resourceName))
        assign(*bytes);
}
