/*
 * A bitmap that takes its pixels from an embedded resource, with a class record through which it
 * can be created without naming its type.
 */
#include "gx/system/debug/interaction/tools/GraphicEraserTool.h"

#include "gx/graphics/GxImageSource.h"

#include "kit/EmbeddedResources.h"

#include <memory>

GraphicEraserTool::GraphicEraserTool(int width, int height, std::optional<bool> transparent,
                                     std::optional<std::uint32_t> fillArgb)
    : kit::BitmapData(width, height, transparent.value_or(true), fillArgb.value_or(0xFFFFFFFF))
{
    // If the resource is not found, the bitmap stays as the base constructor made it, by default
    // transparent-capable and filled with 0xFFFFFFFF.
    if (const auto bytes = kit::EmbeddedResources::find(resourceName))
        decode(*bytes, resourceName);
}

const core::ClassInfo& GraphicEraserTool::CLASS_INFO()
{
    static const core::ClassInfo info("gx.system.debug.interaction.tools.GraphicEraserTool",
                                      &GxImageSource::IMAGE_CLASS(),
                                      []
                                      {
                                          // The pointer is converted to BitmapData before its type
                                          // is erased, so the void pointer holds the address of
                                          // that base.
                                          return std::static_pointer_cast<void>(std::shared_ptr<kit::BitmapData>(
                                              std::make_shared<GraphicEraserTool>(0, 0)));
                                      });
    return info;
}
