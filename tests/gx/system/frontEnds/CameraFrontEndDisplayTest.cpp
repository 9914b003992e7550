// The cameras' display sprites in a running game: each new camera lies directly below the input container.
#include "gx/system/frontEnds/CameraFrontEnd.h"

#include "../../GameFixture.h"

#include "gx/GxCamera.h"
#include "gx/GxSprite.h"
#include "gx/graphics/tile/GxDrawBaseItem.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
/// A state holding one red square, drawn through every camera.
class SquareState : public GxState
{
public:
    // The square is opaque, lies within the 200x200 area of the cameras added below, and is the
    // state's only content.
    void create() override
    {
        auto square = std::make_shared<GxSprite>(100, 100);
        square->makeGraphic(50, 50, 0xFFFF0000);
        add(square);
    }
    // The game is started from this class info rather than from an instance. The function-local
    // static gives the same address on every call.
    static const core::ClassInfo& CLASS_INFO()
    {
        static const core::ClassInfo info = core::makeClassInfo<SquareState>("test.SquareState", &GxState::CLASS_INFO());
        return info;
    }
    const core::ClassInfo* classInfo() const override { return &CLASS_INFO(); }
};

class CameraFrontEndDisplayTest : public GameFixture
{
protected:
    // Finds a camera by the position of its flashSprite among the game's children. A destroyed
    // camera has a null flashSprite, so ask only about live ones.
    [[nodiscard]] int indexOf(const std::shared_ptr<GxCamera>& camera) const
    {
        return game->getChildIndex(camera->flashSprite);
    }
};
} // namespace

TEST_F(CameraFrontEndDisplayTest, NewCamerasGoDirectlyBelowTheInputContainer)
{
    startGame(&SquareState::CLASS_INFO());
    frame(17);
    const std::shared_ptr<GxCamera> a = GxG::camera;
    const auto b = GxG::cameras->add(std::make_shared<GxCamera>(0, 0, 200, 200));
    const auto c = GxG::cameras->add(std::make_shared<GxCamera>(200, 0, 200, 200));
    // Read after both cameras are in, since each insertion below the container raises its index by
    // one.
    const int input = game->getChildIndex(game->_inputContainer);
    EXPECT_EQ(indexOf(c), input - 1);
    EXPECT_EQ(indexOf(b), input - 2);
    EXPECT_EQ(indexOf(a), input - 3);
    GxG::cameras->remove(b);
    EXPECT_EQ(b->flashSprite, nullptr) << "destroyed";
    // Removing b closes the gap in the list, so the ID of c drops from 2 to 1.
    EXPECT_EQ(c->ID, 1);
    // The container's index is asked for again because the removal shifted it too.
    EXPECT_EQ(indexOf(c), game->getChildIndex(game->_inputContainer) - 1);
}

TEST_F(CameraFrontEndDisplayTest, EveryCameraDrawsTheStateOnceAFrame)
{
    startGame(&SquareState::CLASS_INFO());
    frame(17);
    (void)GxG::cameras->add(std::make_shared<GxCamera>(0, 0, 200, 200));
    // The added camera missed the first frame, so it needs one of its own to have a draw stack.
    frame(17);
    ASSERT_EQ(GxG::cameras->list->size(), 2u);
    for (const auto& camera : *GxG::cameras->list)
    {
        ASSERT_NE(camera->get_headOfDrawStack(), nullptr);
        // The head of the stack with nothing after it means the square was drawn once; batches
        // left over from the first frame would show up here.
        EXPECT_EQ(camera->get_headOfDrawStack()->next, nullptr) << "one batch";
    }
}
