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
#include "support/TestImages.h"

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
// Made after the sprite, so destroyed before it: a destructor that starts listening for frames once the kit's list
// of those is gone.
bool listenAtTheExit = false;
struct ListensAtTheExit
{
    ~ListensAtTheExit()
    {
        if (listenAtTheExit && heldSprite)
            heldSprite->addEventListener(Event::ENTER_FRAME, EventDispatcher::Listener([](Event&) {}));
    }
} listensAtTheExit;
// The kit clock of the run, moved on at will: a picture left unseen gives its texture back after 10 s of it.
double clockOffsetMs = 0;

enum class Held
{
    DrawnBitmap,          // shown on the stage: its texture is on the kit's list of textured bitmaps
    PictureMadeAhead,     // a large picture whose texture is still being made ahead at the close
    DrawnVectorGraphics,  // a sprite's vector run, rasterised into a texture of its own
    SpriteAwaitingFrames, // a sprite with a frame listener, on the kit's list of those the frame reaches
    PictureDecodingAgain, // a picture drawn, let go of and being decoded again on the background decoder at the close
    ListenerAtTheExit,    // a sprite a destructor in the exit handlers gives a frame listener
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
    case Held::PictureDecodingAgain:
        // Drawn in the first frame, its pixels let go of once uploaded.
        heldPicture = kit::BitmapData::fromBytes(kit::test::variedPng(1024, 1024), "varied.png");
        root->addChild(std::make_shared<kit::Bitmap>(heldPicture));
        return;
    case Held::ListenerAtTheExit:
        heldSprite = std::make_shared<kit::Sprite>();
        listenAtTheExit = true;
        return;
    }
}

/// What the held object goes through in each frame before it is drawn, the last being the frame the run ends in;
/// false when it did not get where the case needs it.
bool atFrame(Held held, int frame)
{
    if (held != Held::PictureDecodingAgain)
        return true;
    if (frame == 2)
    {
        // Unseen for 11 s: the frame gives its texture back.
        kit::Lib::current()->removeChildren();
        clockOffsetMs += 11000;
    }
    else if (frame == 3)
    {
        if (!heldPicture->pixelsReleased() || heldPicture->hasTexture())
            return false;
        // Its pixels are decoded again ahead of a draw, still under way as the run ends.
        heldPicture->prepareTexture();
    }
    return true;
}

/// A run of three frames on a 320x200 stage, ended by System::exit(0), with the object held.
int runHolding(Held held)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    const auto start = std::chrono::steady_clock::now();
    kit::Lib::setClock(
        [start]
        {
            return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() +
                   clockOffsetMs;
        });
    int frames = 0;
    return kit::Lib::create(
        [&]
        {
            hold(held);
            kit::Lib::stage()->addEventListener(Event::ENTER_FRAME, EventDispatcher::Listener(
                                                                        [&](Event&)
                                                                        {
                                                                            if (!atFrame(held, ++frames))
                                                                                kit::System::exit(2);
                                                                            else if (frames == 3)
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
        {"a picture being decoded again", Held::PictureDecodingAgain},
        {"a frame listener added in the exit handlers", Held::ListenerAtTheExit},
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
