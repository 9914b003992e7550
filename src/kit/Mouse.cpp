/*
 * Keeps the wanted cursor state in one process-wide flag and passes it on to SDL.
 */
#include "kit/Mouse.h"

#include <SDL2/SDL.h>

namespace kit
{
namespace
{
bool& cursorVisible()
{
    static bool visible = true;
    return visible;
}
void apply()
{
    // Until SDL video is initialised only the flag changes.
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0)
        SDL_ShowCursor(cursorVisible() ? SDL_ENABLE : SDL_DISABLE);
}
} // namespace

void Mouse::show()
{
    cursorVisible() = true;
    apply();
}

void Mouse::hide()
{
    cursorVisible() = false;
    apply();
}

bool Mouse::isVisible()
{
    return cursorVisible();
}
} // namespace kit
