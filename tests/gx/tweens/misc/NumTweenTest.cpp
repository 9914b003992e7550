/*
 * Runs number tweens through the fixture's manual clock and checks what reaches the caller, either
 * through a callback or through the tween's own value field.
 */
#include "gx/tweens/misc/NumTween.h"

#include "gx/tweens/TweenFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using NumTweenTest = TweenFixture;
} // namespace

TEST_F(NumTweenTest, FunctionReceivesEveryValueAndTheExactEnd)
{
    std::vector<double> values;
    // Five updates give four values: the tween ends at the fourth, so the fifth adds nothing.
    GxTween::num(1, 0, 2, {}, [&values](double v) { values.push_back(v); });
    step(0.5, 5);
    EXPECT_EQ(values, (std::vector<double>{0.75, 0.5, 0.25, 0}));
}

TEST_F(NumTweenTest, StartValueIsHandedOnDuringTheDelay)
{
    std::vector<double> values;
    GxTweenOptions options;
    options.startDelay = 1;
    GxTween::num(4, 8, 1, options, [&values](double v) { values.push_back(v); });
    EXPECT_TRUE(values.empty()) << "not called when made";
    step(0.5, 3);
    EXPECT_EQ(values, (std::vector<double>{4, 4, 6}));
}

TEST_F(NumTweenTest, WithoutAFunctionOnlyTheValueMoves)
{
    auto tween = GxTween::num(0, 10, 1);
    step(0.3);
    EXPECT_DOUBLE_EQ(tween->value, 3);
}

TEST_F(NumTweenTest, FunctionMayCancelItsTween)
{
    int calls = 0;
    // Declared before the call so that the lambda can capture it by reference; it must be assigned
    // before the first update runs the lambda.
    std::shared_ptr<NumTween> tween;
    tween = GxTween::num(0, 1, 1, {},
                         [&](double)
                         {
                             ++calls;
                             tween->cancel();
                         });
    step(0.25, 2);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(tween->isDestroyed());
}
