// The debugger's tracker window: a watch window that adds nothing of its own here.
#pragma once
#include "gx/system/debug/watch/Watch.h"

class Tracker : public Watch
{
public:
    explicit Tracker(const std::string& title, const std::shared_ptr<kit::BitmapData>& icon = nullptr, double width = 0,
                     double height = 0, bool resizable = true, std::optional<kit::Rectangle> bounds = std::nullopt,
                     bool closable = false)
        : Watch(title, icon, width, height, resizable, bounds, closable)
    {
    }
};
