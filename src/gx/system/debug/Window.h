// The base of the debugger's windows: a header strip with a title (and an optional icon) over a translucent
// body with a shadow line, moved by its header, resized by an optional grip, kept inside optional bounds and
// closed by an optional close button. Whether each window that cannot be closed is shown is remembered in the
// engine's save slot under "windowSettings", indexed by the window's number.
#pragma once
#include "kit/Point.h"
#include "kit/Rectangle.h"
#include "kit/Sprite.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace kit
{
class Bitmap;
class BitmapData;
class Event;
class TextField;
} // namespace kit
class GxSystemButton;

class Window : public kit::Sprite
{
public:
    static constexpr std::uint32_t BG_COLOR = 0xDD5F5F5F;
    static constexpr std::uint32_t HEADER_COLOR = 0xBB000000;
    static constexpr double HEADER_ALPHA = 0.8;
    static constexpr std::int32_t HEADER_HEIGHT = 15;
    /// How many numbered windows have been made; the next one takes this number.
    static inline std::int32_t WINDOW_AMOUNT = 0;

    /// A window of that size (absolute values, truncated); one that cannot be closed is numbered and starts
    /// shown or hidden as its saved entry says. It waits for the stage before it follows the pointer.
    explicit Window(const std::string& title, const std::shared_ptr<kit::BitmapData>& icon = nullptr, double width = 0,
                    double height = 0, bool resizable = true, std::optional<kit::Rectangle> bounds = std::nullopt,
                    bool closable = false);
    ~Window() override;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// The new size (absolute values, truncated) within minSize..maxSize.
    void resize(double width, double height);
    /// Moves the window, then keeps it inside its bounds.
    void reposition(double x, double y);
    /// New bounds (none: unbounded); maxSize becomes their size. Neither size nor position changes here.
    void updateBounds(std::optional<kit::Rectangle> bounds);
    /// Shows or hides the window, saves the choice of a numbered window and mirrors it on toggleButton.
    void setVisible(bool value);
    virtual void toggleVisible();
    /// Moves the window above its siblings.
    void putOnTop();
    /// Called by the window's owner once per frame; nothing in the base.
    virtual void update();
    /// Removes the window's parts and every listener; the empty window stays in its parent.
    virtual void destroy();
    /// destroy(), through the virtual table; the close button calls it.
    void close();

    [[nodiscard]] std::int32_t get_windowWidth() const { return _width; }
    [[nodiscard]] std::int32_t get_windowHeight() const { return _height; }

    /// Smallest and largest size (x width, y height); none after destroy.
    std::optional<kit::Point> minSize;
    std::optional<kit::Point> maxSize;
    /// A button elsewhere that mirrors the window's visibility: toggled while the window is hidden.
    std::shared_ptr<GxSystemButton> toggleButton;

protected:
    void loadSaveData();
    void initSaveData();
    void init(kit::Event& event);
    void onMouseMove(kit::Event& event);
    void onMouseDown(kit::Event& event);
    void onMouseUp(kit::Event& event);
    void bound();
    void updateSize();

    std::int32_t _width = 0;
    std::int32_t _height = 0;
    std::optional<kit::Rectangle> _bounds;
    std::shared_ptr<kit::Bitmap> _background;
    std::shared_ptr<kit::Bitmap> _header;
    std::shared_ptr<kit::Bitmap> _shadow;
    std::shared_ptr<kit::TextField> _title;
    std::shared_ptr<kit::Bitmap> _handle;
    std::shared_ptr<GxSystemButton> _closeButton;
    bool _overHeader = false;
    bool _overHandle = false;
    std::optional<kit::Point> _drag;
    bool _dragging = false;
    bool _resizing = false;
    bool _resizable = true;
    bool _closable = false;
    std::int32_t _id = 0;

private:
    void removeListeners();

    std::weak_ptr<kit::EventDispatcher> _listenedStage; // where the pointer listeners went
};
