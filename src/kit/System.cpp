#include "kit/System.h"

#include "kit/Lib.h"

#include <SDL2/SDL.h>

#include <cstdio>
#include <cstdlib>

namespace kit
{
void System::exit(int code)
{
    std::fflush(stdout);
    Lib::closeStage();
    SDL_Quit();
    std::exit(code);
}
} // namespace kit
