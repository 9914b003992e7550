// The debugger overlay as this program carries it: an empty sprite. Nothing creates one.
#pragma once
#include "kit/Sprite.h"

class GxDebugger : public kit::Sprite
{
public:
    GxDebugger() = default;
};
