#include "support/KitHarness.h"

#include "kit/Lib.h"

#include <SDL2/SDL.h>

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace kit::test
{
namespace
{
void pushWindowEvent(Uint8 kind, Sint32 data1 = 0, Sint32 data2 = 0)
{
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = kind;
    e.window.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
    e.window.data1 = data1;
    e.window.data2 = data2;
    SDL_PushEvent(&e);
}
} // namespace

void PrintTo(const Argb& c, std::ostream* os)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", c.value);
    *os << text;
}

KitHarness::KitHarness(int width, int height, std::uint32_t rgb, int flags)
{
    // Headless unless the caller chose a driver (an Xvfb run sets x11).
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    Lib::setClock([this] { return _nowMs; });
    _stage = Lib::createStage(width, height, 60, rgb, flags, "kit test");
}

KitHarness::~KitHarness()
{
    _stage.reset();
    Lib::closeStage();
    Lib::setClock(nullptr);
}

const std::shared_ptr<Sprite>& KitHarness::root() const
{
    return Lib::current();
}

void KitHarness::frame()
{
    _stage->pumpEvents();
    _stage->dispatchEnterFrame();
    _stage->render();
}

void KitHarness::pumpEvents()
{
    _stage->pumpEvents();
}

bool KitHarness::tick()
{
    return _stage->tick();
}

bool KitHarness::frameUntil(const std::function<bool()>& done)
{
    // Only a server that never answers reaches the limit; a loaded one takes seconds.
    constexpr Uint32 LIMIT_MS = 60000;
    const Uint32 start = SDL_GetTicks();
    frame();
    // The answer of the check that ended the wait: asked again, a state seen between two reports may be gone.
    bool reached = done();
    while (!reached && SDL_GetTicks() - start < LIMIT_MS)
    {
        SDL_Delay(5);
        frame();
        reached = done();
    }
    return reached;
}

void KitHarness::settleWindow()
{
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr || std::string_view(driver) != "x11")
        return;
    // Real time, not the fake clock: the server's events come when a loaded machine gets to them. Settled once
    // the window has been exposed and no window event came for a while.
    struct Seen
    {
        bool exposed = false;
        Uint32 lastMs = 0;
    } seen{false, SDL_GetTicks()};
    const SDL_EventFilter watch = [](void* data, SDL_Event* e) {
        if (e->type == SDL_WINDOWEVENT)
        {
            auto& s = *static_cast<Seen*>(data);
            s.exposed = s.exposed || e->window.event == SDL_WINDOWEVENT_EXPOSED;
            s.lastMs = SDL_GetTicks();
        }
        return 1;
    };
    SDL_AddEventWatch(watch, &seen);
    const Uint32 start = SDL_GetTicks();
    constexpr Uint32 QUIET_MS = 100, LIMIT_MS = 60000;
    while (!(seen.exposed && SDL_GetTicks() - seen.lastMs >= QUIET_MS) && SDL_GetTicks() - start < LIMIT_MS)
    {
        _stage->pumpEvents();
        SDL_Delay(5);
    }
    SDL_DelEventWatch(watch, &seen);
}

std::vector<std::uint32_t> KitHarness::pixels() const
{
    return _stage->readPixels();
}

Argb KitHarness::pixel(int x, int y) const
{
    _lastPixels = _stage->readPixels();
    const int w = _stage->get_stageWidth(), h = _stage->get_stageHeight();
    if (x < 0 || y < 0 || x >= w || y >= h)
        return Argb{0};
    return Argb{_lastPixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)]};
}

void KitHarness::pushFocusGained()
{
    pushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
}

void KitHarness::pushFocusLost()
{
    pushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
}

void KitHarness::pushResize(int width, int height)
{
    SDL_SetWindowSize(SDL_GL_GetCurrentWindow(), width, height);
}

void KitHarness::pushQuit()
{
    SDL_Event e{};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
}

void KitHarness::push(const SDL_Event& event)
{
    SDL_Event copy = event;
    SDL_PushEvent(&copy);
}
} // namespace kit::test
