/*
 * Hands updating and destruction straight to GxSprite and names it as the parent class, adding no
 * state or behaviour of its own.
 */
#include "vava/entities/Decoration.h"

namespace vava
{
Decoration::Decoration(double decorationX, double decorationY) : GxSprite(decorationX, decorationY) {}

void Decoration::update(double elapsed)
{
    GxSprite::update(elapsed);
}

void Decoration::destroy()
{
    GxSprite::destroy();
}

const core::ClassInfo& Decoration::CLASS_INFO()
{
    static const core::ClassInfo info("vava.entities.Decoration", &GxSprite::CLASS_INFO(), nullptr);
    return info;
}
} // namespace vava
