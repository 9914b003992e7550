#include "kit/Stage.h"

#include "kit/DefaultAssetLibrary.h"
#include "kit/FocusEvent.h"
#include "kit/FrameBroadcast.h"
#include "kit/FrameSignature.h"
#include "kit/GL.h"
#include "kit/ImageDecoder.h"
#include "kit/Lib.h"
#include "kit/Mouse.h"
#include "kit/MouseEvent.h"
#include "kit/QuitSignal.h"
#include "kit/Renderer.h"
#include "kit/SdlEventSink.h"
#include "kit/TextureRelease.h"
#include "kit/WindowSystemState.h"
#include "kit/audio/SoundMixer.h"
#include "kit/input/PointerRouter.h"
#include "kit/input/SdlInputTranslator.h"
#include "kit/input/SdlJoystickTranslator.h"

#include "core/Error.h"

#include <GLES2/gl2.h>
#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace kit
{
struct Stage::Platform
{
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool videoUp = false;
    std::unique_ptr<Renderer> renderer;
    std::unique_ptr<SdlInputTranslator> input;        // keys, buttons, wheel and touch as stage events
    std::unique_ptr<PointerRouter> pointer;           // mouse events to the object under the pointer
    std::unique_ptr<SdlJoystickTranslator> joysticks; // game controllers as stage joystick events
    std::unique_ptr<WindowSystemState> windowSystem;  // the size and full-screen state the window has
    bool windowFull = false;                          // the window's full-screen state last reported
    Event enterFrame{Event::ENTER_FRAME};
    Event resize{Event::RESIZE};
    FocusEvent focusIn{FocusEvent::FOCUS_IN, false};
    FocusEvent focusOut{FocusEvent::FOCUS_OUT, false};
    FrameSignature shown;      // what the window shows, when the loop drew it
    bool frameSkipped = false; // the last frame kept the shown picture; the back buffer does not hold it
    std::uint64_t framesDrawn = 0;

    Platform() = default;
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;
    ~Platform()
    {
        windowSystem.reset();
        renderer.reset();
        detail::dropReleasedTextures();
        if (context)
            SDL_GL_DeleteContext(context);
        if (window)
            SDL_DestroyWindow(window);
        if (videoUp)
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

namespace
{
std::string environmentValue(const char* name)
{
    const char* value = SDL_getenv(name);
    return value != nullptr ? value : "";
}

bool driverAsked()
{
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    return asked != nullptr && *asked != '\0';
}

[[noreturn]] void throwNoDisplay(const std::string& why)
{
    throw core::Error("kit: no display to open the window on (" + why + ")");
}

// With no display named, SDL's probing lets a window system's client library speak first (Wayland's about
// XDG_RUNTIME_DIR), and a reader takes its line for the cause: say so before SDL probes.
void throwWithoutDisplayNamed()
{
    if (!driverAsked() && environmentValue("DISPLAY").empty() && environmentValue("WAYLAND_DISPLAY").empty())
        throwNoDisplay("DISPLAY and WAYLAND_DISPLAY are unset");
}

// Where no display opens, SDL falls back to a driver that shows nothing, and a game would run unseen for ever.
// Those drivers run only where SDL_VIDEODRIVER asks for them.
void throwWithoutDisplay()
{
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool showsNothing =
        driver != nullptr && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
    if (!showsNothing || driverAsked())
        return;
    if (const std::string x11 = environmentValue("DISPLAY"); !x11.empty())
        throwNoDisplay("cannot reach DISPLAY " + x11);
    throwNoDisplay("cannot reach WAYLAND_DISPLAY " + environmentValue("WAYLAND_DISPLAY"));
}

void setGlAttributes(int flags, bool multisample)
{
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, (flags & Lib::DEPTH_BUFFER) ? 16 : 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, (flags & Lib::STENCIL_BUFFER) ? 8 : 0);
    const bool aa = multisample && (flags & Lib::HW_AA) != 0;
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, aa ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, aa ? ((flags & Lib::HW_AA_HIRES) == Lib::HW_AA_HIRES ? 4 : 2) : 0);
}
} // namespace

Stage::Stage(int width, int height, double frameRate, std::uint32_t color, int flags, const std::string& title)
    : _platform(std::make_unique<Platform>()), _frameRate(frameRate > 0 ? frameRate : 60), _color(color & 0xFFFFFF)
{
    DisplayObject::_stage = this;
    throwWithoutDisplayNamed();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        throw core::Error(std::string("kit: cannot start SDL video: ") + SDL_GetError());
    _platform->videoUp = true;
    throwWithoutDisplay();
    Uint32 windowFlags = SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN;
    if (flags & Lib::RESIZABLE)
        windowFlags |= SDL_WINDOW_RESIZABLE;
    if (flags & Lib::BORDERLESS)
        windowFlags |= SDL_WINDOW_BORDERLESS;
    if (flags & Lib::FULLSCREEN)
    {
        windowFlags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        _displayState = StageDisplayState::FULL_SCREEN;
    }
    width = std::max(width, 1);
    height = std::max(height, 1);
    setGlAttributes(flags, true);
    _platform->window =
        SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, windowFlags);
    if (!_platform->window && (flags & Lib::HW_AA))
    {
        // No multisampled visual: carry on without anti-aliasing.
        setGlAttributes(flags, false);
        _platform->window =
            SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, windowFlags);
    }
    if (!_platform->window)
        throw core::Error(std::string("kit: cannot open the window: ") + SDL_GetError());
    _platform->context = SDL_GL_CreateContext(_platform->window);
    if (!_platform->context)
        throw core::Error(std::string("kit: cannot create an OpenGL ES 2.0 context: ") + SDL_GetError());
    SDL_GL_MakeCurrent(_platform->window, _platform->context);
    SDL_GL_SetSwapInterval((flags & Lib::VSYNC) ? 1 : 0);
    _platform->windowSystem = std::make_unique<WindowSystemState>(_platform->window);
    _platform->windowFull = _platform->windowSystem->isFullScreen();
    int w = 0, h = 0;
    _platform->windowSystem->size(w, h);
    _width = w > 0 ? w : width;
    _height = h > 0 ? h : height;
    _platform->renderer = std::make_unique<Renderer>();
    // A picture larger than a texture of this context takes is refused when decoded, rather than drawn wrong.
    ImageDecoder::setTextureSideLimit(GL::getParameter(GL::MAX_TEXTURE_SIZE));
    _platform->pointer = std::make_unique<PointerRouter>(*this);
    _platform->input = std::make_unique<SdlInputTranslator>(*this);
    _platform->joysticks = std::make_unique<SdlJoystickTranslator>(*this);
    SDL_ShowCursor(Mouse::isVisible() ? SDL_ENABLE : SDL_DISABLE);
}

Stage::~Stage()
{
    // The children may outlive the stage; they must not point at it. No events: the stage is half gone.
    forgetStage();
}

void Stage::set_frameRate(double value)
{
    if (value > 0 && std::isfinite(value))
        _frameRate = value;
}

void Stage::set_displayState(StageDisplayState value)
{
    const bool wantFull = value != StageDisplayState::NORMAL;
    const bool isFull = _displayState != StageDisplayState::NORMAL;
    _displayState = value;
    if (wantFull == isFull)
        return;
    if (wantFull)
    {
        _platform->windowSystem->size(_windowedWidth, _windowedHeight);
        _platform->windowSystem->requestFullScreen(true);
        return;
    }
    _platform->windowSystem->requestFullScreen(false);
    // Not every video driver gives the window its old size back by itself.
    if (_windowedWidth > 0 && _windowedHeight > 0)
        SDL_SetWindowSize(_platform->window, _windowedWidth, _windowedHeight);
}

void Stage::resize(int width, int height)
{
    if (width < 1 || height < 1)
        return;
    SDL_SetWindowSize(_platform->window, width, height);
}

void Stage::handleWindowSize(int width, int height)
{
    // A minimised window may report 0 x 0: keep the last real size rather than a size nothing can use.
    if (width <= 0 || height <= 0 || (width == _width && height == _height))
        return;
    _width = width;
    _height = height;
    dispatchEvent(_platform->resize);
}

void Stage::followWindow()
{
    int w = 0, h = 0;
    _platform->windowSystem->size(w, h);
    handleWindowSize(w, h);
    // Only a change of the window's own state counts: a report that the window is still as it was, before the
    // window manager has answered the game's last request, leaves the state the game set.
    const bool full = _platform->windowSystem->isFullScreen();
    if (full == _platform->windowFull)
        return;
    _platform->windowFull = full;
    if (!full)
        _displayState = StageDisplayState::NORMAL;
    else if (_displayState == StageDisplayState::NORMAL)
    {
        // Full screen as a desktop makes it takes every key; the window manager gives the old size back itself.
        _displayState = StageDisplayState::FULL_SCREEN_INTERACTIVE;
        _windowedWidth = _windowedHeight = 0;
    }
}

void Stage::setFocused(bool focused)
{
    if (focused == _focused)
        return;
    _focused = focused;
    dispatchEvent(focused ? _platform->focusIn : _platform->focusOut);
}

void Stage::pumpEvents()
{
    SDL_Event e;
    while (SDL_PollEvent(&e))
    {
        if (e.type == SDL_QUIT)
            requestExit(_quitExitCode);
        else if (e.type == SDL_WINDOWEVENT && e.window.windowID == SDL_GetWindowID(_platform->window))
        {
            switch (e.window.event)
            {
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                setFocused(true);
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                setFocused(false);
                break;
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                _platform->shown.forget();
                break;
            case SDL_WINDOWEVENT_EXPOSED:
            case SDL_WINDOWEVENT_SHOWN:
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_MAXIMIZED:
                // The window system may have lost the picture: the next frame is drawn whatever it holds.
                _platform->shown.forget();
                break;
            default:
                break;
            }
        }
        if (_platform->windowSystem->observe(e))
            followWindow();
        forwardSdlEvent(e);
    }
    _platform->windowSystem->settle();
    // SDL leaves the quit signals to the kit's own handlers (they were in place first).
    if (QuitSignal::isRaised())
        requestExit(_quitExitCode);
    // Sound completions and finished asset loads reach the main thread here, between frames.
    SoundMixer::pumpEvents();
    DefaultAssetLibrary::poll();
}

void Stage::dispatchPointerEvent(MouseEvent& event)
{
    setPointerPosition(event.stageX, event.stageY);
    _platform->pointer->dispatch(event);
}

void Stage::dispatchPointerLeave(const MouseEvent& like)
{
    _platform->pointer->leave(like);
}

void Stage::dispatchEnterFrame()
{
    detail::broadcastFrameEvent(_platform->enterFrame);
}

void Stage::render()
{
    SDL_GL_MakeCurrent(_platform->window, _platform->context);
    _platform->renderer->renderFrame(*this, _width, _height, _color);
    _platform->frameSkipped = false;
}

void Stage::present()
{
    // Whatever is shown now, the loop no longer knows it.
    _platform->shown.forget();
    if (_platform->frameSkipped)
        render();
    swapBuffers();
}

void Stage::swapBuffers()
{
    // Headless drivers may not submit on swap; flushing here keeps the work per frame instead of in bursts.
    glFlush();
    SDL_GL_SwapWindow(_platform->window);
}

void Stage::drawFrame()
{
    // A frame that would draw what the window already shows is not drawn: an idle screen then costs no GL work.
    if (_platform->shown.repeatsLast(*this, _width, _height, _color))
    {
        SDL_GL_MakeCurrent(_platform->window, _platform->context);
        _platform->renderer->keepFrame();
        _platform->frameSkipped = true;
        return;
    }
    render();
    swapBuffers();
    ++_platform->framesDrawn;
}

bool Stage::tick()
{
    pumpEvents();
    if (_exitRequested)
        return false;
    const double now = Lib::clockMs();
    const double interval = 1000.0 / _frameRate;
    if (!_frameScheduled)
    {
        _nextFrameMs = now;
        _frameScheduled = true;
    }
    if (now < _nextFrameMs)
        return false;
    // The next frame is due one interval after this one was due; a late frame does not cause a burst.
    _nextFrameMs += interval;
    if (_nextFrameMs <= now)
        _nextFrameMs = now + interval;
    dispatchEnterFrame();
    const Uint32 windowFlags = SDL_GetWindowFlags(_platform->window);
    if ((windowFlags & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) == 0)
        drawFrame();
    return true;
}

int Stage::run()
{
    while (!_exitRequested)
    {
        if (tick() || _exitRequested)
            continue;
        const double wait = _nextFrameMs - Lib::clockMs();
        // Sleep until the frame is due (rounded up to the next millisecond) instead of waking every millisecond
        // to poll: without a driver that can wait, SDL's timed event wait polls at 1 ms. The schedule stays on
        // its due times, so the rounding never accumulates; events wait at most one frame, when they are read.
        if (wait > 0)
            SDL_Delay(static_cast<Uint32>(std::ceil(wait)));
    }
    return _exitCode;
}

void Stage::setQuitExitCode(int code)
{
    _quitExitCode = code;
    // The status of a process a quit signal ends while the loop is busy.
    QuitSignal::setExitCode(code);
}

void Stage::requestExit(int code)
{
    if (_exitRequested)
        return;
    _exitRequested = true;
    _exitCode = code;
}

std::vector<std::uint32_t> Stage::readPixels() const
{
    // A kept frame is on screen but not in the back buffer: a frame that is read back is drawn.
    if (_platform->frameSkipped)
        const_cast<Stage*>(this)->render();
    return _platform->renderer->readPixels(_width, _height);
}

std::uint64_t Stage::framesDrawn() const
{
    return _platform->framesDrawn;
}

int Stage::lastDrawCalls() const
{
    return _platform->renderer->drawCalls();
}

std::int64_t Stage::lastUploadedTexels() const
{
    return _platform->renderer->uploadedTexels();
}
} // namespace kit
