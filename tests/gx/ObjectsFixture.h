// Engine statics for the object, sprite, group and camera suites: a 1920x1080 game at 60 updates per second
// rendered by tiles, with one camera of the game's size and no stage.
#pragma once
#include "gx/GxCamera.h"
#include "gx/GxG.h"
#include "gx/graphics/GxGraphic.h"
#include "gx/system/frontEnds/BitmapFrontEnd.h"
#include "gx/system/frontEnds/CameraFrontEnd.h"
#include "gx/system/scaleModes/BaseScaleMode.h"
#include "gx/math/GxPoint.h"

#include "kit/BitmapData.h"

#include "support/EngineSetup.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

class ObjectsFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        support::setUpEngine();
        camera = GxG::camera;
    }

    /// A bitmap of that size filled with argb, cached under key.
    static std::shared_ptr<kit::BitmapData> cacheBitmap(const std::string& key, int width, int height,
                                                        std::uint32_t argb = 0xFFFFFFFF)
    {
        auto bitmap = std::make_shared<kit::BitmapData>(width, height, true, argb);
        (void)GxG::bitmap->add(bitmap, false, key);
        return bitmap;
    }

    std::shared_ptr<GxCamera> camera;
};
