/*
 * Turns stage events into state that the tools read once per update. The mouse and key handlers
 * record flags, positions and turn numbers; update then refreshes the cursor, runs the tools,
 * clears the one-turn flags and advances the turn. setActiveTool switches tools together with
 * their buttons and cursors, and postDraw outlines the selection. The constructor subscribes to
 * signals, stage and container, and unsubscribe, reached from both destroy and the destructor,
 * undoes that once.
 */
#include "gx/system/debug/interaction/Interaction.h"

#include "gx/GxCamera.h"
#include "gx/GxG.h"
#include "gx/GxObject.h"
#include "gx/group/GxTypedGroup.h"
#include "gx/input/GxPointer.h"
#include "gx/input/mouse/GxMouse.h"
#include "gx/math/GxPoint.h"
#include "gx/system/debug/GraphicInteractive.h"
#include "gx/system/debug/interaction/tools/Eraser.h"
#include "gx/system/debug/interaction/tools/Mover.h"
#include "gx/system/debug/interaction/tools/Pointer.h"
#include "gx/system/debug/interaction/tools/Tool.h"
#include "gx/system/frontEnds/DebuggerFrontEnd.h"
#include "gx/system/frontEnds/SignalFrontEnd.h"
#include "gx/system/scaleModes/BaseScaleMode.h"
#include "gx/system/ui/GxSystemButton.h"
#include "gx/util/GxDestroyUtil.h"
#include "gx/util/GxSpriteUtil.h"

#include "kit/Bitmap.h"
#include "kit/BitmapData.h"
#include "kit/Graphics.h"
#include "kit/KeyboardEvent.h"
#include "kit/Lib.h"
#include "kit/MouseEvent.h"
#include "kit/Stage.h"

#include <algorithm>

namespace
{
using Listener = kit::EventDispatcher::Listener;
using SignalListener = GxSignal0::Listener;

void setUseSystemCursor(bool value)
{
    if (GxG::mouse)
        GxG::mouse->set_useSystemCursor(value);
}

// Gives 0 for a key without a record. _turn starts at 2, so 0 passes neither the test in
// keyPressed (0 >= 2) nor the one in keyJustPressed (2 - 0 == 1).
std::int32_t lookUp(const std::unordered_map<std::int32_t, std::int32_t>& map, std::int32_t key)
{
    const auto it = map.find(key);
    return it == map.end() ? 0 : it->second;
}
} // namespace

Interaction::Interaction(const std::shared_ptr<kit::Sprite>& container)
    : Window("Tools", std::make_shared<GraphicInteractive>(0, 0), 40, 25, false, std::nullopt, false),
      selectedItems(std::make_shared<GxTypedGroup<GxObject>>()), enginePointer(GxPoint::get(0, 0)),
      _enginePointer(std::make_unique<GxPointer>())
{
    reposition(2, 100);
    _container = container;
    // Made before the tools are added, since registerCustomCursor drops an icon while there is no
    // sprite to hold it.
    _customCursor = std::make_shared<kit::Sprite>();
    // The image follows the pointer, so it must not become the target of mouse events in place of
    // what lies beneath it.
    _customCursor->set_mouseEnabled(false);
    _customCursor->set_mouseChildren(false);
    if (container)
        container->addChild(_customCursor);

    addTool(std::make_shared<Pointer>());
    addTool(std::make_shared<Mover>());
    addTool(std::make_shared<Eraser>());

    _subscribed = true;
    if (GxG::signals)
    {
        // The weak pointers remember the objects actually subscribed to, so unsubscribe returns to
        // the same ones even if the globals have changed by then.
        _signals = GxG::signals;
        GxG::signals->postDraw.add(SignalListener::bind(this, &Interaction::postDraw));
    }
    if (GxG::debugger)
    {
        _debugger = GxG::debugger;
        GxG::debugger->visibilityChanged.add(SignalListener::bind(this, &Interaction::handleDebuggerVisibilityChanged));
    }
    if (kit::Stage* stage = kit::Lib::stage())
    {
        _stage = stage->weak_from_this();
        stage->addEventListener(kit::MouseEvent::MOUSE_MOVE, Listener::bind(this, &Interaction::updateMouse));
        stage->addEventListener(kit::MouseEvent::MOUSE_DOWN, Listener::bind(this, &Interaction::handleMouseClick));
        stage->addEventListener(kit::MouseEvent::MOUSE_UP, Listener::bind(this, &Interaction::handleMouseClick));
        stage->addEventListener(kit::KeyboardEvent::KEY_DOWN, Listener::bind(this, &Interaction::handleKeyEvent));
        stage->addEventListener(kit::KeyboardEvent::KEY_UP, Listener::bind(this, &Interaction::handleKeyEvent));
    }
    if (container)
    {
        container->addEventListener(kit::MouseEvent::MOUSE_OVER,
                                    Listener::bind(this, &Interaction::handleMouseInDebugger));
        container->addEventListener(kit::MouseEvent::MOUSE_OUT,
                                    Listener::bind(this, &Interaction::handleMouseInDebugger));
    }
}

Interaction::~Interaction()
{
    // The listeners are bound to this, so they must be gone before the object is; after destroy
    // the call does nothing.
    unsubscribe();
    // A tool someone else still holds must not reach back into this window.
    for (const auto& tool : _tools)
        tool->destroy();
    enginePointer = GxDestroyUtil::put(enginePointer);
}

void Interaction::addTool(const std::shared_ptr<Tool>& tool)
{
    tool->init(this);
    _tools.push_back(tool);
    const auto n = static_cast<double>(_tools.size());
    if (tool->button)
    {
        // Buttons sit 20 apart: the first at x 10, the third at 50. The width grows with them but
        // not below 55, so three tools make it 60. A tool without a button still uses up its
        // place.
        tool->button->set_x(20 * n - 10);
        tool->button->set_y(20);
        addChild(tool->button);
        resize(std::max(20 * n, 55.0), 35);
    }
}

void Interaction::setActiveTool(const std::shared_ptr<Tool>& requested)
{
    // A copy, because the caller may pass activeTool itself, which is reassigned below.
    std::shared_ptr<Tool> value = requested;
    if (const std::shared_ptr<Tool> previous = activeTool)
    {
        previous->deactivate();
        // The buttons read the other way round: toggled is true for a tool that is off and false
        // for the active one.
        if (previous->button)
            previous->button->set_toggled(true);
    }
    // Holds when the active tool is chosen again, and for null with nothing active; null with an
    // active tool takes the other branch. All three end with no tool and the system cursor on.
    if (value == activeTool)
    {
        value = nullptr;
        activeTool = nullptr;
    }
    else
        activeTool = value;
    if (const std::shared_ptr<Tool> tool = activeTool)
    {
        setUseSystemCursor(false);
        _customCursor->set_visible(true);
        if (tool->button)
            tool->button->set_toggled(false);
        tool->activate();
        // Reads activeTool, so that must be set by now. It turns the system cursor back on if the
        // tool has no cursor or the mouse is over the debugger.
        updateCustomCursors();
    }
    else
    {
        setUseSystemCursor(true);
        if (_customCursor)
            _customCursor->set_visible(false);
    }
}

void Interaction::clearSelection()
{
    if (selectedItems)
        selectedItems->clear();
}

// A key-down stamped with turn 7 counts until update moves on to turn 8; a further key-down event
// renews the stamp.
bool Interaction::keyPressed(std::int32_t key) const
{
    return lookUp(_keysDown, key) >= _turn;
}

// A key-up stamped with turn 7 counts during turn 8, and no longer once that turn ends.
bool Interaction::keyJustPressed(std::int32_t key) const
{
    return _turn - lookUp(_keysUp, key) == 1;
}

bool Interaction::isActive() const
{
    return GxG::debugger && GxG::debugger->visible && get_visible();
}

// The name has to equal the tool's getName, by which updateCustomCursors picks the image to show;
// until then the sprite stays hidden.
void Interaction::registerCustomCursor(const std::string& name, const std::shared_ptr<kit::BitmapData>& icon)
{
    if (!icon || !_customCursor)
        return;
    auto sprite = std::make_shared<kit::Sprite>();
    sprite->set_visible(false);
    sprite->set_name(name);
    sprite->addChild(std::make_shared<kit::Bitmap>(icon));
    _customCursor->addChild(sprite);
}

void Interaction::updateCustomCursors()
{
    if (!activeTool || _debuggerInteraction || !activeTool->cursor || !_customCursor)
    {
        setUseSystemCursor(true);
        return;
    }
    for (const auto& child : _customCursor->children())
        child->set_visible(child->get_name() == activeTool->getName());
}

void Interaction::saveSystemCursorInfo()
{
    if (!GxG::mouse)
        return;
    _wasMouseVisible = GxG::mouse->visible;
    _wasUsingSystemCursor = GxG::mouse->useSystemCursor;
}

void Interaction::restoreSystemCursor()
{
    if (GxG::mouse)
    {
        GxG::mouse->set_useSystemCursor(_wasUsingSystemCursor);
        GxG::mouse->set_visible(_wasMouseVisible);
    }
    if (_customCursor)
        _customCursor->set_visible(false);
}

void Interaction::setSystemCursorVisibility(bool visible)
{
    setUseSystemCursor(visible);
    if (_customCursor)
        _customCursor->set_visible(!visible);
}

// Unlike setSystemCursorVisibility, this turns the system cursor off for either value. Hiding also
// hides each image, so after showing again the holder stays blank until updateCustomCursors picks
// one.
void Interaction::setToolsCursorVisibility(bool visible)
{
    setUseSystemCursor(false);
    if (!_customCursor)
        return;
    _customCursor->set_visible(visible);
    if (!visible)
        for (const auto& child : _customCursor->children())
            child->set_visible(false);
}

kit::Graphics* Interaction::getDebugGraphics()
{
    if (!GxG::renderBlit)
        return nullptr;
    kit::Graphics& gfx = GxSpriteUtil::flashGfx();
    // Cleared on each call, so the outlines of earlier draws don't pile up.
    gfx.clear();
    return &gfx;
}

void Interaction::drawItemsSelection()
{
    kit::Graphics* gfx = getDebugGraphics();
    if (!gfx || !selectedItems)
        return;
    GxCamera* camera = GxG::camera.get();
    const double scrollX = camera && camera->scroll ? camera->scroll->x : 0;
    const double scrollY = camera && camera->scroll ? camera->scroll->y : 0;
    for (const auto& member : selectedItems->members)
    {
        if (!member || !member->scrollFactor || !member->isOnScreen(camera))
            continue;
        gfx->lineStyle(1.5, 0xFF0000);
        // Subtracting the scroll turns a world position into a screen position: x 300 with scroll
        // 120 is drawn at 180.
        gfx->drawRect(member->x - scrollX, member->y - scrollY, member->get_width(), member->get_height());
    }
}

void Interaction::postDraw()
{
    if (!isActive())
        return;
    // The qualified call runs Tool's own draw without virtual dispatch, so an override in a
    // derived tool is not used here.
    for (const auto& tool : _tools)
        tool->Tool::draw();
    drawItemsSelection();
}

// Showing the debugger takes a snapshot of the mouse settings and hiding it puts them back, so
// changes made by the tools don't outlast it.
void Interaction::handleDebuggerVisibilityChanged()
{
    if (GxG::debugger && GxG::debugger->visible)
        saveSystemCursorInfo();
    else
        restoreSystemCursor();
}

void Interaction::updateMouse(kit::Event& event)
{
    const auto* mouse = dynamic_cast<const kit::MouseEvent*>(&event);
    if (!mouse || !enginePointer)
        return;
    double offsetX = 0, offsetY = 0;
    if (activeTool && activeTool->cursor)
    {
        const GxPoint* scale = GxG::scaleMode ? GxG::scaleMode->scale : nullptr;
        // Half the cursor's size with the game scale divided out: width 16 at scale 2 gives 16 / 2
        // * 0.5 = 4. Without a scale mode the scale counts as 1, which gives 8.
        offsetX = activeTool->cursor->get_width() / (scale ? scale->x : 1.0) * 0.5;
        offsetY = activeTool->cursor->get_height() / (scale ? scale->y : 1.0) * 0.5;
    }
    if (_customCursor)
    {
        _customCursor->set_x(mouse->stageX + offsetX);
        _customCursor->set_y(mouse->stageY + offsetY);
    }
    _enginePointer->setGlobalScreenPositionUnsafe(mouse->stageX, mouse->stageY);
    // Takes the same offset as the cursor image, so the two shift together when the tool changes.
    enginePointer->set(_enginePointer->x + offsetX, _enginePointer->y + offsetY);
}

void Interaction::handleMouseClick(kit::Event& event)
{
    // A click on a system button belongs to that button and leaves the pointer flags alone.
    if (dynamic_cast<GxSystemButton*>(event.target()) != nullptr)
        return;
    // Each event rewrites both flags, so a press and release within one turn leave only the
    // release. pointerPressed is not tied to the turn and lasts until a release is recorded.
    pointerJustPressed = event.type() == kit::MouseEvent::MOUSE_DOWN;
    pointerJustReleased = event.type() == kit::MouseEvent::MOUSE_UP;
    if (pointerJustPressed)
        pointerPressed = true;
    else if (pointerJustReleased)
        pointerPressed = false;
}

void Interaction::handleKeyEvent(kit::Event& event)
{
    const auto* key = dynamic_cast<const kit::KeyboardEvent*>(&event);
    if (!key)
        return;
    // Storing the turn instead of a yes or no lets a record expire as _turn advances, with nothing
    // to clear.
    if (event.type() == kit::KeyboardEvent::KEY_DOWN)
        _keysDown[key->keyCode] = _turn;
    else if (event.type() == kit::KeyboardEvent::KEY_UP)
        _keysUp[key->keyCode] = _turn;
}

void Interaction::handleMouseInDebugger(kit::Event& event)
{
    // While the window is inactive the flag keeps its last value and the event travels on.
    if (!isActive())
        return;
    if (event.type() == kit::MouseEvent::MOUSE_OVER)
        _debuggerInteraction = true;
    else if (event.type() == kit::MouseEvent::MOUSE_OUT)
        _debuggerInteraction = false;
    event.stopPropagation();
}

void Interaction::update()
{
    if (!isActive() || !selectedItems) // a destroyed window stays still
        return;
    updateCustomCursors();
    // Index walk: a tool may switch tools while it updates.
    for (std::size_t i = 0; i < _tools.size(); ++i)
    {
        const std::shared_ptr<Tool> tool = _tools[i];
        tool->update();
    }
    // Cleared after the loop, so every tool sees the same click. While the window is inactive,
    // update returns early and neither clears the flags nor advances the turn.
    pointerJustPressed = false;
    pointerJustReleased = false;
    ++_turn;
}

void Interaction::toggleVisible()
{
    Window::toggleVisible();
    if (!get_visible())
    {
        // The order matters: setActiveTool switches the system cursor on, and restoreSystemCursor
        // then writes the saved settings over that.
        setActiveTool(nullptr);
        restoreSystemCursor();
    }
}

void Interaction::unsubscribe()
{
    if (!_subscribed)
        return;
    // Lets the second of the calls from destroy and the destructor do nothing.
    _subscribed = false;
    // A failed lock means the object is gone and there is nothing left to remove. Each binding has
    // to name the same method as in the constructor, so a listener added there needs its
    // counterpart here.
    if (const auto signals = _signals.lock())
        signals->postDraw.remove(SignalListener::bind(this, &Interaction::postDraw));
    if (const auto debugger = _debugger.lock())
        debugger->visibilityChanged.remove(SignalListener::bind(this, &Interaction::handleDebuggerVisibilityChanged));
    if (const auto stage = _stage.lock())
    {
        stage->removeEventListener(kit::MouseEvent::MOUSE_MOVE, Listener::bind(this, &Interaction::updateMouse));
        stage->removeEventListener(kit::MouseEvent::MOUSE_DOWN, Listener::bind(this, &Interaction::handleMouseClick));
        stage->removeEventListener(kit::MouseEvent::MOUSE_UP, Listener::bind(this, &Interaction::handleMouseClick));
        stage->removeEventListener(kit::KeyboardEvent::KEY_DOWN, Listener::bind(this, &Interaction::handleKeyEvent));
        stage->removeEventListener(kit::KeyboardEvent::KEY_UP, Listener::bind(this, &Interaction::handleKeyEvent));
    }
    if (const auto container = _container.lock())
    {
        container->removeEventListener(kit::MouseEvent::MOUSE_OVER,
                                       Listener::bind(this, &Interaction::handleMouseInDebugger));
        container->removeEventListener(kit::MouseEvent::MOUSE_OUT,
                                       Listener::bind(this, &Interaction::handleMouseInDebugger));
    }
}

void Interaction::destroy()
{
    // Comes first, so that no event or signal arrives while the parts below are taken down.
    unsubscribe();
    if (_customCursor)
    {
        if (kit::DisplayObjectContainer* parent = _customCursor->get_parent())
            parent->removeChild(_customCursor.get());
        // Null tells the methods that test for it, such as updateMouse and restoreSystemCursor,
        // that the cursor image is gone.
        _customCursor = nullptr;
    }
    // The tools go while selectedItems and enginePointer still exist, as they were given this
    // window in init and can reach both through it.
    GxDestroyUtil::destroyArray(_tools);
    activeTool = nullptr;
    // The selection only points at objects the state owns: unlink them, or destroying the group would
    // destroy them too.
    clearSelection();
    selectedItems = GxDestroyUtil::destroy(selectedItems);
    enginePointer = GxDestroyUtil::put(enginePointer);
    _keysDown.clear();
    _keysUp.clear();
}
