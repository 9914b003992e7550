// What a program keeps past the kit's close: a run through Lib::create in a child process that ends as main ends,
// with a picture or a sprite held by a static. Its destructor runs in the exit handlers, after everything the kit
// made during the run; the sanitized build reports any touch of what the kit has let go of.
#include "kit/Lib.h"
#include "kit/Bitmap.h"
#include "kit/BitmapData.h"
#include "kit/Event.h"
#include "kit/EventDispatcher.h"
#include "kit/Sprite.h"
#include "kit/Stage.h"
#include "kit/System.h"

#include "support/ChildProcess.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

namespace
{
using kit::Event;
using kit::EventDispatcher;

// Held as a program's statics are: made before main, so they are destroyed after every static the kit makes
// once the run has begun.
std::shared_ptr<kit::BitmapData> heldPicture;
std::shared_ptr<kit::Sprite> heldSprite;

enum class Held
{
    DrawnBitmap,          // shown on the stage: its texture is on the kit's list of textured bitmaps
    PictureMadeAhead,     // a large picture whose texture is still being made ahead at the close
    DrawnVectorGraphics,  // a sprite's vector run, rasterised into a texture of its own
    SpriteAwaitingFrames, // a sprite with a frame listener, on the kit's list of those the frame reaches
};

void hold(Held held)
{
    const std::shared_ptr<kit::Sprite>& root = kit::Lib::current();
    switch (held)
    {
    case Held::DrawnBitmap:
        heldPicture = std::make_shared<kit::BitmapData>(64, 32, true, 0xFF336699);
        root->addChild(std::make_shared<kit::Bitmap>(heldPicture));
        return;
    case Held::PictureMadeAhead:
        // 16 MB of texture storage goes up at most 1 MB a frame, so it is far from done at the third.
        heldPicture = std::make_shared<kit::BitmapData>(2048, 2048, true, 0xFF336699);
        heldPicture->setPixel32(0, 0, 0xFFFFFFFF);
        heldPicture->prepareTexture();
        return;
    case Held::DrawnVectorGraphics:
        heldSprite = std::make_shared<kit::Sprite>();
        heldSprite->get_graphics().beginFill(0x336699);
        heldSprite->get_graphics().drawCircle(40, 40, 30);
        root->addChild(heldSprite);
        return;
    case Held::SpriteAwaitingFrames:
        heldSprite = std::make_shared<kit::Sprite>();
        heldSprite->addEventListener(Event::ENTER_FRAME, EventDispatcher::Listener([](Event&) {}));
        return;
    }
}

/// A run of three frames on a 320x200 stage, ended by System::exit(0), with the object held.
int runHolding(Held held)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    int frames = 0;
    return kit::Lib::create(
        [&]
        {
            hold(held);
            kit::Lib::stage()->addEventListener(Event::ENTER_FRAME, EventDispatcher::Listener(
                                                                        [&](Event&)
                                                                        {
                                                                            if (++frames == 3)
                                                                                kit::System::exit(0);
                                                                        }));
        },
        320, 200, 60, 0x000000, 0, "The Marrowick");
}

TEST(Lib, WhatAProgramHoldsPastTheCloseGoesAtTheExitTouchingNothingTheKitLetGoOf)
{
    const struct
    {
        const char* label;
        Held held;
    } CASES[] = {
        {"a bitmap drawn", Held::DrawnBitmap},
        {"a picture made ahead", Held::PictureMadeAhead},
        {"vector graphics drawn", Held::DrawnVectorGraphics},
        {"a sprite awaiting frames", Held::SpriteAwaitingFrames},
    };
    for (const auto& c : CASES)
    {
        // A sanitized run on a loaded machine takes seconds; one past two minutes is a hang.
        const support::ChildEnding ending =
            support::runInChild([&] { return runHolding(c.held); }, std::chrono::seconds(120));
        const std::string fault = support::faultOfEnding(ending, 0);
        EXPECT_TRUE(fault.empty()) << c.label << ": " << fault;
    }
}
} // namespace
