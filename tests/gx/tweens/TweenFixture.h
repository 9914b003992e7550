// A tween manager of its own, installed as the global one, and helpers that drive it step by step.
#pragma once
#include "gx/GxG.h"
#include "gx/system/frontEnds/SignalFrontEnd.h"
#include "gx/tweens/GxTween.h"
#include "gx/tweens/GxTweenManager.h"
#include "gx/tweens/misc/NumTween.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

class TweenFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        GxG::signals = std::make_shared<SignalFrontEnd>();
        manager = std::make_shared<GxTweenManager>();
        GxTween::globalManager = manager;
    }
    void TearDown() override { GxTween::globalManager = nullptr; }

    /// A number tween from 0 to 1 on the fixture's manager.
    std::shared_ptr<NumTween> num(double duration, GxTweenOptions options = {})
    {
        return manager->num(0, 1, duration, std::move(options));
    }
    void step(double elapsed, int times = 1)
    {
        for (int i = 0; i < times; ++i)
            manager->update(elapsed);
    }
    /// A callback that appends name to the log.
    GxTweenCallback logging(const std::string& name)
    {
        return [this, name](GxTween&) { log.push_back(name); };
    }
    [[nodiscard]] bool listed(const GxTween& tween) const
    {
        for (const auto& t : manager->tweens())
            if (t.get() == &tween)
                return true;
        return false;
    }

    std::shared_ptr<GxTweenManager> manager;
    std::vector<std::string> log;
};
