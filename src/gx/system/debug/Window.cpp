/*
 * Assembles a window from stretched bitmaps, a title and optional controls, and lets the pointer
 * move or resize it. The constructor stacks the parts and then waits, frame by frame, until init
 * finds a stage and attaches the pointer listeners. From then on onMouseMove sets the hover flags,
 * onMouseDown turns them into a drag or a resize, further moves carry it out and onMouseUp ends
 * it. Windows that cannot be closed also keep their visibility in the save record. After destroy
 * the emptied members make the pointer handlers and updateSize return early.
 */
#include "gx/system/debug/Window.h"

#include "gx/GxG.h"
#include "gx/system/debug/DebuggerUtil.h"
#include "gx/system/debug/GraphicCloseButton.h"
#include "gx/system/debug/GraphicWindowHandle.h"
#include "gx/system/ui/GxSystemButton.h"
#include "gx/util/GxDestroyUtil.h"
#include "gx/util/GxSave.h"

#include "kit/Bitmap.h"
#include "kit/BitmapData.h"
#include "kit/Event.h"
#include "kit/Lib.h"
#include "kit/MouseEvent.h"
#include "kit/Stage.h"
#include "kit/TextField.h"

#include <algorithm>
#include <cmath>

namespace
{
using Listener = kit::EventDispatcher::Listener;

constexpr const char* SETTINGS = "windowSettings";
constexpr std::size_t SETTINGS_ENTRIES = 10;

// Drops the sign and the fraction, so -120.9 becomes 120. Values too large for the integer type,
// infinity included, become 2147483647, because converting them directly would be undefined.
std::int32_t truncatedMagnitude(double value)
{
    const double magnitude = std::fabs(value);
    if (!(magnitude < 2147483647.0))
        return magnitude > 0 ? 2147483647 : 0; // NaN counts as 0
    return static_cast<std::int32_t>(magnitude);
}

// The window's strips are made one pixel wide, so updateSize can use the wanted width in pixels
// directly as the horizontal scale.
std::shared_ptr<kit::Bitmap> solidBitmap(int width, int height, std::uint32_t argb)
{
    return std::make_shared<kit::Bitmap>(std::make_shared<kit::BitmapData>(width, height, true, argb));
}

// The save record of the engine's slot, or null when there is no slot to write to.
core::Dynamic* saveData()
{
    // The pointer leads into the live save record, so what is set through it is what the next
    // flush writes.
    if (!GxG::save || !GxG::save->data.isObject())
        return nullptr;
    return &GxG::save->data;
}
} // namespace

Window::Window(const std::string& title, const std::shared_ptr<kit::BitmapData>& icon, double width, double height,
               bool resizable, std::optional<kit::Rectangle> bounds, bool closable)
{
    // The limits must be in place before updateSize runs below, since it does nothing without
    // them.
    minSize = kit::Point{50, 30};
    _width = truncatedMagnitude(width);
    _height = truncatedMagnitude(height);
    updateBounds(bounds);
    _drag = kit::Point{0, 0};
    _resizable = resizable;
    _closable = closable;

    _shadow = solidBitmap(1, 2, 0xFF000000);
    _background = solidBitmap(1, 1, BG_COLOR);
    _header = solidBitmap(1, HEADER_HEIGHT, HEADER_COLOR);
    // The body starts under the header rather than behind it, as both are translucent and would
    // otherwise blend.
    _background->set_y(_header->get_height());
    _title = DebuggerUtil::createTextField(2, -1);
    _title->set_alpha(HEADER_ALPHA);
    _title->set_text(title);
    addChild(_shadow);
    addChild(_background);
    addChild(_header);
    addChild(_title);

    if (icon)
    {
        auto iconBitmap = std::make_shared<kit::Bitmap>(DebuggerUtil::fixSize(icon));
        iconBitmap->set_x(5);
        iconBitmap->set_y(2);
        iconBitmap->set_alpha(HEADER_ALPHA);
        // The title moves right of the icon: one 11 pixels wide puts it at 5 + 11 + 2 = 18.
        _title->set_x(iconBitmap->get_x() + iconBitmap->get_width() + 2);
        addChild(iconBitmap);
    }
    if (_resizable)
    {
        _handle = std::make_shared<kit::Bitmap>(DebuggerUtil::fixSize(std::make_shared<GraphicWindowHandle>(0, 0)));
        addChild(_handle);
    }
    if (_closable)
    {
        _closeButton =
            std::make_shared<GxSystemButton>(std::make_shared<GraphicCloseButton>(0, 0), [this] { close(); });
        _closeButton->set_alpha(HEADER_ALPHA);
        addChild(_closeButton);
    }
    else
    {
        // The number is taken before loading because it is the index of the window's saved entry.
        // Windows that can be closed take no number and are not saved.
        _id = WINDOW_AMOUNT;
        loadSaveData();
        ++WINDOW_AMOUNT;
    }
    // A size of 0 by 0 leaves the parts unarranged until resize is called. If just one side is 0
    // it is raised to its minimum, so 200 by 0 becomes 200 by 30.
    if (_width != 0 || _height != 0)
        updateSize();
    bound();
    addEventListener(kit::Event::ENTER_FRAME, Listener::bind(this, &Window::init));
}

Window::~Window()
{
    // The stage may outlive the window, and its listeners are bound to this object.
    removeListeners();
}

void Window::resize(double width, double height)
{
    _width = truncatedMagnitude(width);
    _height = truncatedMagnitude(height);
    updateSize();
}

void Window::reposition(double x, double y)
{
    set_x(x);
    set_y(y);
    bound();
}

void Window::updateBounds(std::optional<kit::Rectangle> bounds)
{
    _bounds = bounds;
    // Without bounds the limit is close to the largest double, so the clamp in updateSize has no
    // effect.
    maxSize = bounds ? kit::Point{bounds->width, bounds->height} : kit::Point{1.79e308, 1.79e308};
}

void Window::setVisible(bool value)
{
    set_visible(value);
    if (!_closable)
    {
        if (core::Dynamic* data = saveData())
        {
            // A saved value that is not a list is replaced rather than indexed.
            if (!(*data)[SETTINGS].isArray())
                data->set(SETTINGS, core::Dynamic::array());
            core::Dynamic settings = (*data)[SETTINGS];
            const auto index = static_cast<std::size_t>(std::max(_id, 0));
            // Fills the list up to this window's entry, so setAt writes at most one place past the
            // end. With two entries and number 4, places 2 and 3 become false first.
            while (settings.size() < index)
                settings.push(false);
            settings.setAt(index, get_visible());
            GxG::save->flush();
        }
    }
    if (toggleButton)
        toggleButton->set_toggled(!get_visible());
    if (get_visible())
        putOnTop();
}

void Window::toggleVisible()
{
    setVisible(!get_visible());
}

void Window::putOnTop()
{
    kit::DisplayObjectContainer* parent = get_parent();
    // Adding a child again moves it to the end of the parent's list, which is drawn last. The call
    // takes a shared pointer, so a window not owned by one stays where it is.
    const std::shared_ptr<kit::EventDispatcher> self = weak_from_this().lock();
    // Off the display list there is nothing to be on top of.
    if (parent && self)
        parent->addChild(std::static_pointer_cast<kit::DisplayObject>(self));
}

void Window::update() {}

void Window::destroy()
{
    // Empty limits turn later updateSize calls into no-ops, and the empty _drag below does the
    // same for the mouse handlers.
    minSize.reset();
    maxSize.reset();
    _bounds.reset();
    for (std::shared_ptr<kit::Bitmap>* part : {&_shadow, &_background, &_header, &_handle})
    {
        if (*part && (*part)->get_parent() == this)
            removeChild(part->get());
        part->reset();
    }
    if (_title && _title->get_parent() == this)
        removeChild(_title.get());
    _title.reset();
    _drag.reset();
    _closeButton = GxDestroyUtil::destroy(_closeButton);
    removeListeners();
}

void Window::close()
{
    destroy();
}

void Window::removeListeners()
{
    // Also the wait for the stage: a window destroyed before it got there must not start listening later.
    removeEventListener(kit::Event::ENTER_FRAME, Listener::bind(this, &Window::init));
    removeEventListener(kit::MouseEvent::MOUSE_DOWN, Listener::bind(this, &Window::onMouseDown));
    // Held weakly, so a stage that is already gone is skipped instead of being touched.
    if (const auto stage = _listenedStage.lock())
    {
        stage->removeEventListener(kit::MouseEvent::MOUSE_MOVE, Listener::bind(this, &Window::onMouseMove));
        stage->removeEventListener(kit::MouseEvent::MOUSE_UP, Listener::bind(this, &Window::onMouseUp));
    }
    _listenedStage.reset();
}

void Window::loadSaveData()
{
    core::Dynamic* data = saveData();
    if (!data)
    {
        // No slot to read or write: shown, as a fresh list would say.
        set_visible(true);
        return;
    }
    // The fresh list is no longer null, so the second call goes on to read the entry and the
    // recursion ends there.
    if ((*data)[SETTINGS].isNull())
    {
        initSaveData();
        loadSaveData();
        return;
    }
    // The list comes from a file: anything but a list of booleans reads as hidden.
    const core::Dynamic& entry = (*data)[SETTINGS][static_cast<std::size_t>(std::max(_id, 0))];
    set_visible(entry.isBool() && entry.asBool());
}

void Window::initSaveData()
{
    core::Dynamic* data = saveData();
    if (!data)
        return;
    core::Dynamic settings = core::Dynamic::array();
    // A fresh list shows the windows numbered 0 to 9.
    for (std::size_t i = 0; i < SETTINGS_ENTRIES; ++i)
        settings.push(true);
    data->set(SETTINGS, settings);
    GxG::save->flush();
}

void Window::init(kit::Event& /*event*/)
{
    kit::Stage* stage = get_stage();
    if (!stage)
        return;
    // The wait ends here, so the pointer listeners are added once and not on each frame.
    removeEventListener(kit::Event::ENTER_FRAME, Listener::bind(this, &Window::init));
    _listenedStage = stage->weak_from_this();
    stage->addEventListener(kit::MouseEvent::MOUSE_MOVE, Listener::bind(this, &Window::onMouseMove));
    stage->addEventListener(kit::MouseEvent::MOUSE_UP, Listener::bind(this, &Window::onMouseUp));
    addEventListener(kit::MouseEvent::MOUSE_DOWN, Listener::bind(this, &Window::onMouseDown));
}

void Window::onMouseMove(kit::Event& /*event*/)
{
    if (!_header || !_drag)
        return;
    const double mouseX = std::max(get_mouseX(), 0.0);
    const double mouseY = std::max(get_mouseY(), 0.0);
    kit::DisplayObjectContainer* parent = get_parent();
    if (!parent || !parent->get_visible())
    {
        // Under a missing or hidden parent the flags are cleared, so that a press cannot start a
        // drag or a resize.
        _overHeader = false;
        _overHandle = false;
        return;
    }
    if (_dragging)
    {
        _overHeader = true;
        // _drag holds the grabbed point inside the window. Gripped at (40, 5) with the pointer at
        // (300, 100) in the parent, the window goes to (260, 95) before bound corrects it.
        set_x(parent->get_mouseX() - _drag->x);
        set_y(parent->get_mouseY() - _drag->y);
        bound();
    }
    else if (_resizing)
    {
        _overHandle = true;
        _width = truncatedMagnitude(mouseX - _drag->x);
        _height = truncatedMagnitude(mouseY - _drag->y);
        updateSize();
    }
    else if (mouseX >= 0 && mouseX <= _width && mouseY >= 0 && mouseY <= _height)
    {
        // These flags are only refreshed while nothing is being dragged or resized, and the next
        // press relies on them.
        _overHeader = mouseX <= _header->get_width() && mouseY <= _header->get_height();
        if (_resizable && _handle)
            _overHandle = mouseX >= _width - _handle->get_width() && mouseY >= _height - _handle->get_height();
    }
    else
    {
        _overHeader = false;
        _overHandle = false;
    }
}

void Window::onMouseDown(kit::Event& /*event*/)
{
    if (!_drag)
        return;
    // The header is tested first, so it wins where it and the grip overlap.
    if (_overHeader)
    {
        putOnTop();
        _dragging = true;
        _drag = kit::Point{get_mouseX(), get_mouseY()};
    }
    else if (_overHandle)
    {
        putOnTop();
        _resizing = true;
        _drag = kit::Point{_width - get_mouseX(), _height - get_mouseY()};
    }
}

void Window::onMouseUp(kit::Event& /*event*/)
{
    _dragging = false;
    _resizing = false;
}

void Window::bound()
{
    if (!_bounds)
        return;
    // The far edge is applied last and therefore wins. With bounds from 0 to 800 and a width of
    // 200, x 700 becomes 600; a window of 900 gets x -100 and sticks out on the left.
    set_x(std::min(std::max(get_x(), _bounds->left()), _bounds->right() - _width));
    set_y(std::min(std::max(get_y(), _bounds->top()), _bounds->bottom() - _height));
}

void Window::updateSize()
{
    if (!_header || !minSize || !maxSize)
        return;
    // The maximum is applied after the minimum, so bounds smaller than minSize still limit the
    // window.
    _width = truncatedMagnitude(std::min(std::max(static_cast<double>(_width), minSize->x), maxSize->x));
    _height = truncatedMagnitude(std::min(std::max(static_cast<double>(_height), minSize->y), maxSize->y));
    _header->set_scaleX(_width);
    _background->set_scaleX(_width);
    // The body is one pixel high before scaling, so the scale is the height left under the header:
    // 100 - 15 = 85.
    _background->set_scaleY(_height - _header->get_height());
    _shadow->set_scaleX(_width);
    _shadow->set_y(_height);
    _title->set_width(_width - 4);
    if (_resizable && _handle)
    {
        _handle->set_x(_width - _handle->get_width());
        _handle->set_y(_height - _handle->get_height());
    }
    if (_closeButton)
    {
        _closeButton->set_x(_width - _closeButton->get_width() - 3);
        _closeButton->set_y(3);
    }
}
