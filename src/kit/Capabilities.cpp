/*
 * Answers questions about display 0 through SDL, each with a fallback value when SDL cannot tell.
 */
#include "kit/Capabilities.h"

#include <SDL2/SDL.h>

namespace kit
{
namespace
{
// Reads the primary display's desktop mode, bringing SDL video up for the question when it is down.
bool desktopMode(SDL_DisplayMode& mode)
{
    // Video that was already up belongs to someone else, so it is shut down below only if this
    // call started it.
    const bool wasUp = SDL_WasInit(SDL_INIT_VIDEO) != 0;
    if (!wasUp && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return false;
    const bool ok = SDL_GetDesktopDisplayMode(0, &mode) == 0;
    if (!wasUp)
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return ok;
}
} // namespace

double Capabilities::screenResolutionX()
{
    SDL_DisplayMode mode{};
    return desktopMode(mode) ? mode.w : 0.0;
}

double Capabilities::screenResolutionY()
{
    SDL_DisplayMode mode{};
    return desktopMode(mode) ? mode.h : 0.0;
}

double Capabilities::screenDPI()
{
    const bool wasUp = SDL_WasInit(SDL_INIT_VIDEO) != 0;
    if (!wasUp && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return 72.0;
    float ddpi = 0, hdpi = 0, vdpi = 0;
    // A reported density of 0 counts as unknown too, so callers can divide by the result.
    const bool ok = SDL_GetDisplayDPI(0, &ddpi, &hdpi, &vdpi) == 0 && ddpi > 0;
    if (!wasUp)
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return ok ? static_cast<double>(ddpi) : 72.0;
}
} // namespace kit
