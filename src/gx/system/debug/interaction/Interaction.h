// The debugger's "Tools" window: one toggle button per tool. While the debugger and the window are shown it
// follows the pointer and the keys on the stage, keeps the selected game objects, lets the active tool pick,
// drag or delete them, shows the tool's cursor image in place of the system cursor and, after each draw,
// outlines the selection (blit render method only). Pointer, buttons and keys are recorded even while it is
// not shown.
#pragma once
#include "gx/system/debug/Window.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace core
{
class ClassInfo;
}
namespace kit
{
class Graphics;
}
class DebuggerFrontEnd;
class GxObject;
class GxPoint;
class GxPointer;
class SignalFrontEnd;
class Tool;
template <typename T> class GxTypedGroup;

class Interaction : public Window
{
public:
    /// Builds the window at (2, 100) with the Pointer, Mover and Eraser tools; container holds the custom
    /// cursor, and its "mouseOver"/"mouseOut" tell whether the mouse is over the debugger.
    explicit Interaction(const std::shared_ptr<kit::Sprite>& container);
    ~Interaction() override;

    void addTool(const std::shared_ptr<Tool>& tool);
    /// Switches value on, or everything off when value is already the active tool (or null).
    void setActiveTool(const std::shared_ptr<Tool>& value);
    /// The first registered tool that is an instance of toolClass.
    template <typename T> [[nodiscard]] std::shared_ptr<T> getTool() const
    {
        for (const auto& tool : _tools)
            if (auto typed = std::dynamic_pointer_cast<T>(tool))
                return typed;
        return nullptr;
    }
    void clearSelection();
    /// A key-down of the key was recorded in the turn now running.
    [[nodiscard]] bool keyPressed(std::int32_t key) const;
    /// The key's last key-up was recorded in the turn before the one now running.
    [[nodiscard]] bool keyJustPressed(std::int32_t key) const;
    /// The debugger is visible and so is the window.
    [[nodiscard]] bool isActive() const;
    void registerCustomCursor(const std::string& name, const std::shared_ptr<kit::BitmapData>& icon);
    void updateCustomCursors();
    void saveSystemCursorInfo();
    void restoreSystemCursor();
    void setSystemCursorVisibility(bool visible);
    void setToolsCursorVisibility(bool visible);
    /// The graphics the outlines are drawn into (cleared), or null with the tile render method.
    [[nodiscard]] kit::Graphics* getDebugGraphics();
    void drawItemsSelection();

    void postDraw();
    void handleDebuggerVisibilityChanged();
    void updateMouse(kit::Event& event);
    void handleMouseClick(kit::Event& event);
    void handleKeyEvent(kit::Event& event);
    void handleMouseInDebugger(kit::Event& event);

    void update() override;
    void toggleVisible() override;
    void destroy() override;

    [[nodiscard]] const std::vector<std::shared_ptr<Tool>>& tools() const { return _tools; }
    [[nodiscard]] const std::shared_ptr<kit::Sprite>& customCursor() const { return _customCursor; }
    [[nodiscard]] bool debuggerInteraction() const { return _debuggerInteraction; }
    [[nodiscard]] std::int32_t turn() const { return _turn; }

    std::shared_ptr<Tool> activeTool;
    std::shared_ptr<GxTypedGroup<GxObject>> selectedItems;
    /// The pointer's world position plus the cursor offset; lent by the pool.
    GxPoint* enginePointer = nullptr;
    bool pointerJustPressed = false;
    bool pointerJustReleased = false;
    bool pointerPressed = false;

private:
    void unsubscribe();

    std::weak_ptr<kit::Sprite> _container; // the debugger's, not owned
    std::shared_ptr<kit::Sprite> _customCursor;
    std::vector<std::shared_ptr<Tool>> _tools;
    std::int32_t _turn = 2;
    std::unordered_map<std::int32_t, std::int32_t> _keysDown;
    std::unordered_map<std::int32_t, std::int32_t> _keysUp;
    bool _wasMouseVisible = false;
    bool _wasUsingSystemCursor = false;
    bool _debuggerInteraction = false;
    std::unique_ptr<GxPointer> _enginePointer;
    std::weak_ptr<SignalFrontEnd> _signals;     // where postDraw was added
    std::weak_ptr<DebuggerFrontEnd> _debugger;  // where the visibility listener was added
    std::weak_ptr<kit::EventDispatcher> _stage; // where the pointer and key listeners went
    bool _subscribed = false;
};
