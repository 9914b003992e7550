/*
 * Exercises tweens that read and write an object's properties by name, mostly against a fake
 * target that records each write. A tween is made first and the clock stepped afterwards, because
 * start values are read and bad properties reported during updates, not at creation. The last test
 * swaps the fake for a real sprite.
 */
#include "gx/tweens/misc/VarTween.h"

#include "gx/tweens/FakeTarget.h"
#include "gx/tweens/TweenFixture.h"
#include "kit/Sprite.h"

#include "core/Error.h"

#include "support/ErrorMessage.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using support::errorMessageOf;

namespace
{
class VarTweenTest : public TweenFixture
{
protected:
    void SetUp() override
    {
        TweenFixture::SetUp();
        target = std::make_shared<FakeTarget>();
        target->values = {{"x", 0}, {"alpha", 1}, {"width", 10}};
        // The property can be read but not written, which lets the error table tell a failed write
        // from a missing name.
        target->readOnly = {"width"};
    }

    std::shared_ptr<FakeTarget> target;
};

} // namespace

TEST_F(VarTweenTest, StartValuesAreReadWhenTheDelayIsOver)
{
    GxTweenOptions options;
    options.startDelay = 0.5;
    GxTween::tween(target, {{"x", 100}}, 1, options);
    step(0.25);
    // Changed in the middle of the delay: a start value read at creation would be 0 and give 25 at
    // the first write, not 62.5.
    target->values["x"] = 50;
    step(0.25);
    EXPECT_TRUE(target->writes.empty()) << "nothing is written in the update in which the delay runs out";
    step(0.25);
    // From 50 (the value after the delay) to 100, a quarter of the way: the first write carries the progress.
    ASSERT_EQ(target->writes.size(), 1u);
    EXPECT_DOUBLE_EQ(target->values["x"], 62.5);
    step(0.75);
    EXPECT_DOUBLE_EQ(target->values["x"], 100);
}

TEST_F(VarTweenTest, EveryNamedPropertyIsWrittenOnEveryUpdate)
{
    GxTween::tween(target, {{"x", -40}, {"alpha", 0}}, 2);
    // A quarter of the two seconds: x goes 0 to -10 and alpha 1 to 0.75, with one write for each
    // property.
    step(0.5);
    EXPECT_DOUBLE_EQ(target->values["x"], -10);
    EXPECT_DOUBLE_EQ(target->values["alpha"], 0.75);
    EXPECT_EQ(target->writes.size(), 2u);
}

TEST_F(VarTweenTest, BackwardAndPingPongRunsEndExactlyOnTheStartValues)
{
    GxTweenOptions options;
    options.type = GxTween::PINGPONG;
    target->values["x"] = 3;
    GxTween::tween(target, {{"x", 10}}, 1, options);
    step(0.5);
    step(0.5);
    EXPECT_DOUBLE_EQ(target->values["x"], 10);
    // The way back starts at 10 and is half done here: 10 - 7 * 0.5 = 6.5.
    step(0.5);
    EXPECT_DOUBLE_EQ(target->values["x"], 6.5);
    step(0.5);
    EXPECT_DOUBLE_EQ(target->values["x"], 3);
}

TEST_F(VarTweenTest, BadPropertiesThrowTheirMessagesAtTheFirstUpdate)
{
    const struct
    {
        const char* label;
        std::string name;
        bool nullObject;
        std::string message;
    } CASES[] = {
        {"missing", "angle", false, "The Object does not have the property \"angle\""},
        {"a dotted name is one name", "scale.x", false, "The Object does not have the property \"scale.x\""},
        {"not a number", "visible", false, "The property \"visible\" is not numeric."},
        {"read-only", "width", false, "Invalid field:width"},
        {"no object", "x", true, "The Object does not have the property \"x\""},
    };
    for (const auto& c : CASES)
    {
        // The framework calls this once per test, so the loop calls it again to give each case a
        // new target.
        SetUp();
        // Stays null for the last case, which must report the same message as a missing property.
        std::shared_ptr<core::NumericProperties> object;
        if (!c.nullObject)
            object = target;
        GxTween::tween(object, {{c.name, 1}}, 1);
        // Only the step is wrapped: making the tween with a bad property must not throw.
        EXPECT_EQ(errorMessageOf([&] { step(0.1); }), c.message) << c.label;
    }
}

TEST_F(VarTweenTest, NaNTargetIsRejected)
{
    GxTween::tween(target, {{"x", std::nan("")}}, 1);
    EXPECT_EQ(errorMessageOf([&] { step(0.1); }), "The target of the property \"x\" is not numeric.");
}

TEST_F(VarTweenTest, FreedOrDestroyedTargetIsWrittenNoMore)
{
    std::weak_ptr<FakeTarget> weak = target;
    GxTweenOptions options;
    options.onComplete = logging("freed target done");
    GxTween::tween(target, {{"x", 10}}, 1, options);
    auto other = std::make_shared<FakeTarget>();
    other->values = {{"x", 0}};
    GxTween::tween(other, {{"x", 10}}, 1);
    step(0.5);
    // Drops the only strong reference the test holds, so the weak pointer expires only if the
    // tween keeps none.
    target.reset();
    ASSERT_TRUE(weak.expired()) << "the tween does not own its object";
    // This object stays in memory and is merely marked destroyed, the second way a target can go
    // away. Its x was 5 at half time and must not reach 10.
    other->destroyed = true;
    step(0.5);
    EXPECT_DOUBLE_EQ(other->values["x"], 5) << "a destroyed object keeps its last value";
    EXPECT_EQ(log, (std::vector<std::string>{"freed target done"})) << "the tween still runs out";
}

TEST_F(VarTweenTest, EmptyRecordRunsItsCourse)
{
    GxTweenOptions options;
    options.onComplete = logging("done");
    // With no property to write, the tween acts as a plain timer and still completes after its
    // duration.
    GxTween::tween(target, {}, 0.5, options);
    step(0.5);
    EXPECT_EQ(log, (std::vector<std::string>{"done"}));
    EXPECT_TRUE(target->writes.empty());
}

TEST_F(VarTweenTest, TheTweenUpdatedLaterWins)
{
    GxTween::tween(target, {{"x", 10}}, 1);
    GxTween::tween(target, {{"x", -10}}, 1);
    step(0.5);
    // The second reads its start value after the first wrote 5: 5 + (-10 - 5) * 0.5.
    EXPECT_DOUBLE_EQ(target->values["x"], -2.5);
}

TEST_F(VarTweenTest, DisplayObjectsAreTweenedByName)
{
    auto sprite = std::make_shared<kit::Sprite>();
    GxTween::tween(sprite, {{"alpha", 0}, {"x", 30}}, 1);
    // No start values are given: 0.5 and 15 follow from the sprite's own alpha of 1 and x of 0.
    step(0.5);
    EXPECT_DOUBLE_EQ(sprite->get_alpha(), 0.5);
    EXPECT_DOUBLE_EQ(sprite->get_x(), 15);
}
