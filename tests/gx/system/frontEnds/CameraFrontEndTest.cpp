/*
 * Exercises the camera list behind GxG::cameras: adding, removing and resetting cameras, their
 * IDs, the shared background colour, and the lock and update passes. The tests act on the engine's
 * statics, which the fixture has ready with one camera in GxG::camera. RemovalLog subscribes to
 * the removal signal, so it has to listen before the call under test. Cameras are held by shared
 * pointers so that their state can still be read after they leave the list.
 */
#include "gx/system/frontEnds/CameraFrontEnd.h"

#include "../../ObjectsFixture.h"

#include "gx/GxCamera.h"

#include "kit/Graphics.h"
#include "kit/Sprite.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
class CameraFrontEndTest : public ObjectsFixture
{
};

/// Records whether the camera was destroyed when its removal was signalled.
struct RemovalLog
{
    std::vector<GxCamera*> cameras;
    std::vector<bool> destroyed;
    // The handler captures this, so a log must not be copied or moved once it listens. The
    // destroyed flag is sampled during the signal, which lets a test tell the order of destruction
    // and signalling.
    void listen()
    {
        GxG::cameras->cameraRemoved.add([this](GxCamera* c) {
            cameras.push_back(c);
            destroyed.push_back(c->isDestroyed());
        });
    }
};
} // namespace

TEST_F(CameraFrontEndTest, ResetLeavesOneCameraOfTheGameSize)
{
    const std::shared_ptr<GxCamera> old = GxG::camera;
    RemovalLog log;
    log.listen();
    GxG::cameras->reset();
    ASSERT_EQ(GxG::cameras->list->size(), 1u);
    const std::shared_ptr<GxCamera> fresh = GxG::cameras->list->front();
    EXPECT_EQ(fresh, GxG::camera);
    EXPECT_NE(fresh, old);
    EXPECT_EQ(fresh->ID, 0);
    EXPECT_EQ(fresh->width, 1920);
    EXPECT_EQ(fresh->height, 1080);
    EXPECT_TRUE(old->isDestroyed());
    EXPECT_EQ(log.cameras, (std::vector<GxCamera*>{old.get()}));
    // The camera is already destroyed when the signal goes out, so a handler may compare the
    // pointer but not count on a working camera.
    EXPECT_EQ(log.destroyed, (std::vector<bool>{true}));
    // Both names refer to the same list object, and a reset must not separate them.
    EXPECT_EQ(GxCamera::defaultCameras, GxG::cameras->list);
}

TEST_F(CameraFrontEndTest, ResetRemovesEveryCameraInOrder)
{
    auto b = GxG::cameras->add(std::make_shared<GxCamera>());
    auto c = GxG::cameras->add(std::make_shared<GxCamera>());
    // Adding cameras does not change GxG::camera, which is still the first one here.
    const std::shared_ptr<GxCamera> a = GxG::camera;
    RemovalLog log;
    log.listen();
    auto mine = std::make_shared<GxCamera>(0, 0, 10, 10);
    // A camera passed to reset becomes the only one, with ID 0, instead of a fresh camera of the
    // game's size.
    GxG::cameras->reset(mine);
    EXPECT_EQ(log.cameras, (std::vector<GxCamera*>{a.get(), b.get(), c.get()}));
    EXPECT_EQ(GxG::camera, mine);
    EXPECT_EQ(mine->ID, 0);
    ASSERT_EQ(GxG::cameras->list->size(), 1u);
}

TEST_F(CameraFrontEndTest, IdsFollowTheListPositions)
{
    auto a = GxG::camera;
    auto b = GxG::cameras->add(std::make_shared<GxCamera>());
    auto c = GxG::cameras->add(std::make_shared<GxCamera>());
    EXPECT_EQ(a->ID, 0);
    EXPECT_EQ(b->ID, 1);
    EXPECT_EQ(c->ID, 2);
    RemovalLog log;
    log.listen();
    // With false as second argument the camera leaves the list undestroyed, for use elsewhere.
    GxG::cameras->remove(b, false);
    EXPECT_EQ(c->ID, 1);
    EXPECT_EQ(a->ID, 0);
    EXPECT_FALSE(b->isDestroyed());
    EXPECT_EQ(log.cameras.size(), 1u) << "signalled although kept";
    // Here b is no longer listed, so neither this call nor the one with null sends a signal.
    GxG::cameras->remove(b);
    GxG::cameras->remove(nullptr);
    EXPECT_EQ(log.cameras.size(), 1u) << "a camera not in the list is left alone";
}

TEST_F(CameraFrontEndTest, TheBackgroundColourCarriesOverResets)
{
    GxG::cameras->set_bgColor(0xFF336699);
    GxG::cameras->reset();
    EXPECT_EQ(GxG::camera->bgColor, 0xFF336699u);
    EXPECT_EQ(GxG::cameras->get_bgColor(), 0xFF336699u);

    GxG::initStatics();
    // With fresh statics the getter falls back to opaque black, and the setter still returns the
    // colour it was given.
    EXPECT_EQ(GxG::cameras->get_bgColor(), 0xFF000000u) << "before the first switch";
    EXPECT_EQ(GxG::cameras->set_bgColor(0xFF123456), 0xFF123456u);
}

TEST_F(CameraFrontEndTest, LockSkipsHiddenCamerasAndUpdateSkipsInactiveOnes)
{
    auto hidden = GxG::cameras->add(std::make_shared<GxCamera>());
    auto idle = GxG::cameras->add(std::make_shared<GxCamera>());
    hidden->set_visible(false);
    idle->set_active(false);
    // The alpha of 0x80 is above zero, so lock has a background to draw. Whether the canvas is
    // empty then tells which cameras it visited.
    GxG::cameras->set_bgColor(0x80FF0000);
    GxG::cameras->lock();
    EXPECT_FALSE(GxG::camera->canvas->get_graphics().isEmpty());
    EXPECT_TRUE(hidden->canvas->get_graphics().isEmpty());
    EXPECT_FALSE(idle->canvas->get_graphics().isEmpty()) << "drawn though not updated";

    GxG::cameras->flash();
    GxG::cameras->update(0.5);
    // The default flash lasts one second, so half a second takes the alpha from 1 to 0.5. The idle
    // camera received the flash as well, but its alpha does not fade.
    EXPECT_DOUBLE_EQ(GxG::camera->_fxFlashAlpha, 0.5);
    EXPECT_EQ(idle->_fxFlashAlpha, 1);
    EXPECT_EQ(idle->_fxFlashDuration, 1);
    EXPECT_EQ(idle->_fxFlashColor, 0xFFFFFFFFu);

    // Effects are started on hidden cameras too; the defaults are an intensity of 0.05 for 0.5
    // seconds.
    GxG::cameras->shake();
    EXPECT_DOUBLE_EQ(hidden->_fxShakeIntensity, 0.05);
    EXPECT_DOUBLE_EQ(hidden->_fxShakeDuration, 0.5);
}

TEST_F(CameraFrontEndTest, ATransparentBackgroundDrawsNothing)
{
    // The colour is red, but its alpha is zero, and that alone decides that nothing is filled.
    GxG::cameras->set_bgColor(0x00FF0000);
    GxG::cameras->lock();
    EXPECT_TRUE(GxG::camera->canvas->get_graphics().isEmpty());
}
