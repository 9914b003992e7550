/*
 * Checks the flags and camera lists of the engine's basic object. The fixture puts one known
 * camera in the shared default list before each test, so a test can tell whether an answer came
 * from the object's own list or from the defaults. A spy subclass logs calls to two virtual
 * setters and passes them on, so the order of calls and the state they leave can both be checked.
 */
#include "gx/GxBasic.h"

#include "gx/GxCamera.h"
#include "gx/GxG.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
/// Records the setters' calls, so the order of kill and revive shows.
class SetterSpy : public GxBasic
{
public:
    bool set_exists(bool value) override
    {
        calls.push_back(std::string("exists=") + (value ? "true" : "false"));
        return GxBasic::set_exists(value);
    }
    bool set_alive(bool value) override
    {
        calls.push_back(std::string("alive=") + (value ? "true" : "false"));
        return GxBasic::set_alive(value);
    }
    std::vector<std::string> calls;
};

class GxBasicTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        GxG::initStatics();
        defaults = std::make_shared<GxCamera>(0, 0, 10, 10);
        other = std::make_shared<GxCamera>(0, 0, 10, 10);
        // The default list is static and outlives a test, so it is built anew here; the last test
        // swaps it for an empty one.
        GxCamera::defaultCameras = std::make_shared<GxCameraList>(GxCameraList{defaults});
    }

    std::shared_ptr<GxCamera> defaults, other;
};
} // namespace

TEST_F(GxBasicTest, NewObjectHasItsDefaults)
{
    GxBasic basic;
    EXPECT_EQ(basic.ID, -1);
    EXPECT_TRUE(basic.active && basic.visible && basic.alive && basic.exists);
    EXPECT_EQ(basic.engineType, 0);
    EXPECT_EQ(basic.get_cameras(), GxCamera::defaultCameras) << "the shared list itself";
    EXPECT_EQ(basic.get_camera(), defaults);
    EXPECT_EQ(basic.toString(), "(active: true | visible: true | alive: true | exists: true)");
}

TEST_F(GxBasicTest, KillAndReviveGoThroughTheSettersAliveFirst)
{
    SetterSpy spy;
    spy.active = false;
    spy.kill();
    spy.revive();
    // The whole log is compared, so a flag written past its setter, or an extra call, fails too.
    EXPECT_EQ(spy.calls, (std::vector<std::string>{"alive=false", "exists=false", "alive=true", "exists=true"}));
    EXPECT_FALSE(spy.active);
    EXPECT_TRUE(spy.visible);
}

TEST_F(GxBasicTest, DestroyClearsOnlyExistsAndTheOwnCameras)
{
    GxBasic basic;
    basic.set_cameras(std::make_shared<GxCameraList>(GxCameraList{other}));
    // Cleared by hand first, to show that destroy leaves alive as it finds it.
    basic.alive = false;
    basic.destroy();
    EXPECT_FALSE(basic.exists);
    EXPECT_FALSE(basic.alive);
    EXPECT_TRUE(basic.active);
    EXPECT_TRUE(basic.visible);
    EXPECT_EQ(basic.get_cameras(), GxCamera::defaultCameras);
}

TEST_F(GxBasicTest, SetCameraReplacesTheFirstOfTheOwnList)
{
    auto a = std::make_shared<GxCamera>(0, 0, 1, 1);
    auto b = std::make_shared<GxCamera>(0, 0, 1, 1);
    const struct
    {
        const char* label;
        std::shared_ptr<GxCameraList> own;
        GxCameraList expected;
    } CASES[] = {
        {"no own list", nullptr, {other}},
        {"[A, B]", std::make_shared<GxCameraList>(GxCameraList{a, b}), {other, b}},
        {"empty own list", std::make_shared<GxCameraList>(), {other}},
    };
    for (const auto& c : CASES)
    {
        GxBasic basic;
        basic.set_cameras(c.own);
        EXPECT_EQ(basic.set_camera(other), other);
        EXPECT_EQ(*basic.get_cameras(), c.expected) << c.label;
    }
}

TEST_F(GxBasicTest, CameraFallsBackToTheDefaultsOrNull)
{
    GxBasic basic;
    basic.set_cameras(std::make_shared<GxCameraList>());
    EXPECT_EQ(basic.get_camera(), defaults) << "an empty own list reads the default list's first camera";
    // With the default list empty as well, there is no camera left to give, and the answer is
    // null.
    GxCamera::defaultCameras = std::make_shared<GxCameraList>();
    EXPECT_EQ(basic.get_camera(), nullptr);
}
