#include "gx/system/GxBGSprite.h"

#include "gx/GxCamera.h"
#include "gx/GxG.h"
#include "gx/math/GxPoint.h"
#include "gx/system/frontEnds/BitmapFrontEnd.h"
#include "gx/util/GxColorTransformUtil.h"

#include "kit/BitmapData.h"

GxBGSprite::GxBGSprite()
{
    makeGraphic(1, 1, 0xFFFFFFFF, true, GxG::bitmap->getUniqueKey("bg_graphic_"));
    scrollFactor->set(0, 0);
}

void GxBGSprite::draw()
{
    const std::shared_ptr<GxCameraList> cameras = get_cameras();
    if (!cameras)
        return;
    // The default colour 0 is a transparent pixel: stretched over the whole frame it would fill every pixel
    // and change none (offsets aside, which can light it).
    const std::shared_ptr<kit::BitmapData> pixels = get_pixels();
    if (pixels && (pixels->getPixel32(0, 0) >> 24) == 0 && !GxColorTransformUtil::hasRGBAOffsets(colorTransform))
        return;
    for (std::size_t i = 0; i < cameras->size(); ++i)
    {
        const std::shared_ptr<GxCamera> camera = (*cameras)[i];
        if (!camera || !camera->visible || !camera->exists)
            continue;
        _matrix.identity();
        _matrix.scale(camera->width, camera->height);
        camera->drawPixels(frame.get(), nullptr, _matrix, &colorTransform);
    }
}
