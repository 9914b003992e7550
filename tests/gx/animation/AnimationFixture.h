// A sprite with a strip of named 8x8 frames, and a recorder of its controller's callbacks, for the animation
// suites.
#pragma once
#include "gx/GxG.h"
#include "gx/GxSprite.h"
#include "gx/animation/GxAnimationController.h"
#include "gx/graphics/GxGraphic.h"
#include "gx/graphics/frames/GxFrame.h"
#include "gx/graphics/frames/GxFrameCollectionType.h"
#include "gx/graphics/frames/GxFramesCollection.h"

#include "kit/BitmapData.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

class AnimationFixture : public ::testing::Test
{
public:
    struct Call
    {
        std::optional<std::string> name;
        std::int32_t frameNumber = 0;
        std::int32_t frameIndex = 0;
        [[nodiscard]] bool operator==(const Call&) const = default;
    };

protected:
    void SetUp() override { GxG::initStatics(); }

    /// The frames of a new strip, unnamed when a name is empty.
    std::shared_ptr<GxFramesCollection> strip(const std::vector<std::string>& names)
    {
        const auto count = static_cast<int>(names.size());
        auto bitmap = std::make_shared<kit::BitmapData>(count > 0 ? 8 * count : 1, 8, true, 0);
        auto graphic = GxGraphic::createGraphic(bitmap, std::nullopt, false, false);
        auto collection = GxFramesCollection::create<GxFramesCollection>(graphic, GxFrameCollectionType::USER("test"));
        for (int i = 0; i < count; ++i)
        {
            auto frame = std::make_shared<GxFrame>(graphic, 8.0 * i, 0.0, 8.0, 8.0);
            if (!names[static_cast<std::size_t>(i)].empty())
                frame->name = names[static_cast<std::size_t>(i)];
            collection->pushFrame(frame);
        }
        _keep.push_back(graphic);
        return collection;
    }

    /// A sprite showing a strip of count unnamed frames (or of the named ones).
    std::shared_ptr<GxSprite> spriteWith(std::int32_t count)
    {
        return spriteWith(std::vector<std::string>(static_cast<std::size_t>(count)));
    }
    std::shared_ptr<GxSprite> spriteWith(const std::vector<std::string>& names)
    {
        auto sprite = std::make_shared<GxSprite>();
        sprite->set_frames(strip(names));
        return sprite;
    }

    /// Records the sprite's frame and finish callbacks from now on.
    void record(GxSprite& sprite)
    {
        calls.clear();
        finishes.clear();
        sprite.animation->callback = [this](const std::optional<std::string>& name, std::int32_t number,
                                            std::int32_t index) {
            calls.push_back({name, number, index});
        };
        sprite.animation->finishCallback = [this](const std::string& name) { finishes.push_back(name); };
    }

    /// The frame indices the callback saw.
    [[nodiscard]] std::vector<std::int32_t> shown() const
    {
        std::vector<std::int32_t> out;
        for (const Call& c : calls)
            out.push_back(c.frameIndex);
        return out;
    }

    std::vector<Call> calls;
    std::vector<std::string> finishes;

private:
    std::vector<std::shared_ptr<GxGraphic>> _keep;
};

inline void PrintTo(const AnimationFixture::Call& c, std::ostream* os)
{
    *os << '(' << c.name.value_or("null") << ", " << c.frameNumber << ", " << c.frameIndex << ')';
}
