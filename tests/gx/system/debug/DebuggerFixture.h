// A running offscreen game for the debugger suites, with the engine's slot "gx" in a temporary folder and
// pointer and key events injected through the kit, which sends them to the object under the pointer.
#pragma once
#include "gx/input/InputFixture.h"

#include "gx/GxG.h"
#include "gx/system/debug/Window.h"
#include "gx/util/GxSave.h"

#include "kit/KeyboardEvent.h"
#include "kit/Lib.h"
#include "kit/MouseEvent.h"
#include "kit/Stage.h"

#include "support/TempFolder.h"

#include <cstdlib>
#include <filesystem>
#include <string>

class DebuggerFixture : public InputFixture
{
protected:
    void SetUp() override
    {
        home = scratch.path() / "home";
        ::setenv("XDG_DATA_HOME", home.c_str(), 1);
        kit::Lib::setPackage("The Makers", "Marrowick", "org.makers.marrowick.debugger", "1.0.0");
        Window::WINDOW_AMOUNT = 0;
        InputFixture::SetUp();
        ASSERT_TRUE(GxG::save && GxG::save->isBound());
    }

    /// A pointer event at the stage point, sent as the kit sends the mouse's.
    void pointer(const char* type, double x, double y)
    {
        kit::MouseEvent event(type);
        event.stageX = x;
        event.stageY = y;
        stage().dispatchPointerEvent(event);
    }
    void click(double x, double y)
    {
        pointer(kit::MouseEvent::MOUSE_MOVE, x, y);
        pointer(kit::MouseEvent::MOUSE_DOWN, x, y);
        pointer(kit::MouseEvent::MOUSE_UP, x, y);
    }
    void key(const char* type, int keyCode)
    {
        kit::KeyboardEvent event(type, true, false, 0, keyCode);
        stage().dispatchEvent(event);
    }

    /// The slot's "windowSettings" as a new binding reads it back from its file.
    static core::Dynamic savedSettings()
    {
        GxSave reread;
        EXPECT_TRUE(reread.bind("gx"));
        return reread.data["windowSettings"];
    }

    const support::TempFolder scratch{"gx-debugger-"};
    std::filesystem::path home; // made by the store when it first writes
};
