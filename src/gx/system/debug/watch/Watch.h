// The debugger's watch window: a debugger window that adds nothing of its own here.
#pragma once
#include "gx/system/debug/Window.h"

class Watch : public Window
{
public:
    explicit Watch(const std::string& title, const std::shared_ptr<kit::BitmapData>& icon = nullptr, double width = 0,
                   double height = 0, bool resizable = true, std::optional<kit::Rectangle> bounds = std::nullopt,
                   bool closable = false)
        : Window(title, icon, width, height, resizable, bounds, closable)
    {
    }
};
