/*
 * Makes a bitmap out of an embedded image and describes the class so that instances can be created
 * at run time.
 */
#include "gx/system/debug/GraphicArrowRight.h"

#include "gx/graphics/GxImageSource.h"

#include "kit/EmbeddedResources.h"

#include <memory>

GraphicArrowRight::GraphicArrowRight(int width, int height, std::optional<bool> transparent,
                                     std::optional<std::uint32_t> fillArgb)
    : kit::BitmapData(width, height, transparent.value_or(true), fillArgb.value_or(0xFFFFFFFF))
{
    // Without the embedded block the bitmap keeps the size and fill given to the base.
    if (const auto bytes = kit::EmbeddedResources::find(resourceName))
        decode(*bytes, resourceName);
}

const core::ClassInfo& GraphicArrowRight::CLASS_INFO()
{
    static const core::ClassInfo info("gx.system.debug.GraphicArrowRight", &GxImageSource::IMAGE_CLASS(),
                                      []
                                      {
                                          // Converted to BitmapData before the type is erased, so
                                          // the pointer must be cast back to BitmapData.
                                          return std::static_pointer_cast<void>(std::shared_ptr<kit::BitmapData>(
                                              std::make_shared<GraphicArrowRight>(0, 0)));
                                      });
    return info;
}
