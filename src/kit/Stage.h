// The one stage of the process: owns the window and the GL context, runs the main loop (events between
// frames, then "enterFrame" paced at frameRate, then the whole display list is rendered and swapped).
// Created by Lib; no SDL or GL type appears here.
#pragma once
#include "kit/DisplayObjectContainer.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kit
{
class MouseEvent;

enum class StageDisplayState : std::uint8_t
{
    NORMAL,
    FULL_SCREEN,
    FULL_SCREEN_INTERACTIVE
};
enum class StageAlign : std::uint8_t
{
    TOP,
    TOP_LEFT,
    TOP_RIGHT,
    LEFT,
    RIGHT,
    BOTTOM,
    BOTTOM_LEFT,
    BOTTOM_RIGHT
};
enum class StageScaleMode : std::uint8_t
{
    NO_SCALE,
    SHOW_ALL,
    EXACT_FIT,
    NO_BORDER
};

class Stage : public DisplayObjectContainer
{
public:
    /// Opens the window (Lib window flags) with an OpenGL ES 2.0 context; throws core::Error when SDL video or
    /// the context cannot be brought up. Use Lib::create or Lib::createStage rather than this directly.
    Stage(int width, int height, double frameRate, std::uint32_t color, int flags, const std::string& title);
    ~Stage() override;

    [[nodiscard]] Stage* get_stage() const override { return const_cast<Stage*>(this); }

    /// The window's client size in pixels as the window system reports it (stage and pointer share this space).
    [[nodiscard]] int get_stageWidth() const { return _width; }
    [[nodiscard]] int get_stageHeight() const { return _height; }
    /// Frames per second of "enterFrame", whatever the display's refresh rate.
    [[nodiscard]] double get_frameRate() const { return _frameRate; }
    void set_frameRate(double value);
    [[nodiscard]] StageDisplayState get_displayState() const { return _displayState; }
    /// Switching to the current state does nothing; full screen ends with a "resize" of the new size. The value
    /// read back is the one set until the window's own state changes: the state follows the window manager's.
    void set_displayState(StageDisplayState value);
    [[nodiscard]] StageAlign get_align() const { return _align; }
    void set_align(StageAlign value) { _align = value; }
    [[nodiscard]] StageScaleMode get_scaleMode() const { return _scaleMode; }
    void set_scaleMode(StageScaleMode value) { _scaleMode = value; }
    /// Background colour (0xRRGGBB) the frame is cleared to.
    [[nodiscard]] std::uint32_t get_color() const { return _color; }
    void set_color(std::uint32_t rgb) { _color = rgb & 0xFFFFFF; }
    /// Asks for a window size; the "resize" event follows when the window reports its new size. The stage keeps
    /// the size the window has, so a size the window manager refuses changes nothing.
    void resize(int width, int height);
    /// Whether the window has input focus (as last reported by "focusIn"/"focusOut").
    [[nodiscard]] bool hasFocus() const { return _focused; }

    /// The last pointer position in stage pixels; the input layer keeps it current.
    [[nodiscard]] double pointerX() const { return _pointerX; }
    [[nodiscard]] double pointerY() const { return _pointerY; }
    void setPointerPosition(double x, double y)
    {
        _pointerX = x;
        _pointerY = y;
    }
    /// Sends a pointer event to the object under (event.stageX, event.stageY), which becomes the pointer
    /// position: the deepest visible, mouse-enabled object hit, or the stage. It bubbles up to the stage, so
    /// stage listeners hear every pointer event. "mouseOut" and "mouseOver" go first to the objects the
    /// pointer left and entered. The input layer sends every mouse event this way.
    void dispatchPointerEvent(MouseEvent& event);
    /// The pointer left the window: the object it was over gets "mouseOut".
    void dispatchPointerLeave(const MouseEvent& like);

    // --- the main loop and its parts (tests drive the parts one by one) ---

    /// Runs the loop until a quit event or requestExit; returns the exit code.
    int run();
    /// One pass of the loop: polls events, then runs a frame when one is due by Lib's clock. Returns whether a
    /// frame ran.
    bool tick();
    /// Turns every waiting SDL event into kit events (window focus, resize, quit here; input through the
    /// registered SDL event sinks), dispatched now.
    void pumpEvents();
    /// Sends "enterFrame" to every listener of it, on the stage or not.
    void dispatchEnterFrame();
    /// Draws the whole display list into the back buffer.
    void render();
    /// Shows the back buffer (drawn first when the loop kept the last frame instead of drawing it).
    void present();
    /// Asks run() to end after the current pass with code.
    void requestExit(int code = 0);
    /// The code a quit event (the window closed, SIGTERM or SIGINT) ends run() with: 0 unless a program that
    /// can only show why it failed sets another, so closing its window does not report success.
    void setQuitExitCode(int code);
    [[nodiscard]] bool isExitRequested() const { return _exitRequested; }
    [[nodiscard]] int exitCode() const { return _exitCode; }
    /// The last rendered frame as ARGB, top row first, stageWidth * stageHeight values (read before present()).
    /// After a frame the loop kept instead of drawing, the display list is drawn for it first.
    [[nodiscard]] std::vector<std::uint32_t> readPixels() const;
    /// Frames the loop drew and showed. A frame that would draw exactly what the window shows is not drawn
    /// (the picture stays); one holding a GL view, or drawn into a captured framebuffer, always is.
    [[nodiscard]] std::uint64_t framesDrawn() const;
    /// GL draw calls issued by the last render().
    [[nodiscard]] int lastDrawCalls() const;
    /// Texels of bitmaps uploaded as textures in the last frame drawn.
    [[nodiscard]] std::int64_t lastUploadedTexels() const;

private:
    struct Platform;

    void handleWindowSize(int width, int height);
    /// Takes the size and full-screen state the window system reports for the window.
    void followWindow();
    /// The loop's frame: drawn and shown, unless it repeats the picture on screen.
    void drawFrame();
    void swapBuffers();
    void setFocused(bool focused);

    std::unique_ptr<Platform> _platform;
    int _width = 0, _height = 0;
    double _frameRate = 60;
    double _nextFrameMs = 0;
    bool _frameScheduled = false;
    std::uint32_t _color = 0;
    StageDisplayState _displayState = StageDisplayState::NORMAL;
    StageAlign _align = StageAlign::TOP_LEFT;
    StageScaleMode _scaleMode = StageScaleMode::NO_SCALE;
    bool _focused = false;
    bool _exitRequested = false;
    int _exitCode = 0;
    int _quitExitCode = 0;
    double _pointerX = 0, _pointerY = 0;
    int _windowedWidth = 0, _windowedHeight = 0; // window size before going full screen
};
} // namespace kit
