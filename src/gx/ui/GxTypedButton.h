// The engine's three-state push button (normal, highlighted, pressed): a sprite that watches the mouse buttons
// and the touches in every camera it is drawn in, fires onOver, onDown, onUp and onOut, and draws an optional
// label sprite of type L on top. A mouse click completes in the button's own stage "mouseUp" listener, during
// the kit's event dispatch; a touch completes in the update. It never calls the label's update.
#pragma once
#include "gx/GxCamera.h"
#include "gx/GxG.h"
#include "gx/GxSprite.h"
#include "gx/animation/GxAnimationController.h"
#include "gx/graphics/GxGraphic.h"
#include "gx/graphics/atlas/GxAtlas.h"
#include "gx/graphics/atlas/GxNode.h"
#include "gx/graphics/frames/GxImageFrame.h"
#include "gx/graphics/frames/GxTileFrames.h"
#include "gx/input/GxInput.h"
#include "gx/input/GxPointer.h"
#include "gx/input/IGxInput.h"
#include "gx/input/mouse/GxMouse.h"
#include "gx/input/mouse/GxMouseButton.h"
#include "gx/input/touch/GxTouch.h"
#include "gx/input/touch/GxTouchManager.h"
#include "gx/math/GxPoint.h"
#include "gx/ui/GxButtonEvent.h"
#include "gx/util/GxDestroyUtil.h"

#include "core/Delegate.h"
#include "core/Number.h"

#include "kit/Event.h"
#include "kit/EventDispatcher.h"
#include "kit/Lib.h"
#include "kit/MouseEvent.h"
#include "kit/Stage.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

template <typename L> class GxTypedButton : public GxSprite, public IGxInput
{
    static_assert(std::is_base_of_v<GxSprite, L>, "a button's label is a GxSprite kind");

public:
    using Callback = GxButtonEvent::Callback;

    /// The button's statuses (its own values, not GxInputStatus values).
    static constexpr std::int32_t NORMAL = 0;
    static constexpr std::int32_t HIGHLIGHT = 1;
    static constexpr std::int32_t PRESSED = 2;
    /// The built-in picture: three 80 x 20 statuses one above the other.
    static constexpr std::string_view BUTTON_GRAPHIC = "gx/images/ui/button.png";

    /// A button at (x, y) showing the built-in picture; onClick becomes onUp's callback. It listens to the
    /// stage's "mouseUp" until destroy().
    explicit GxTypedButton(double buttonX = 0, double buttonY = 0, Callback onClick = nullptr)
        : GxSprite(buttonX, buttonY)
    {
        loadDefaultGraphic();
        onUp = GxButtonEvent(std::move(onClick));
        set_status(NORMAL);
        scrollFactor->set();
        if (kit::Stage* stage = kit::Lib::stage())
            _stage = stage->weak_from_this();
        listen(true);
    }

    /// A button dropped without destroy() stops listening and gives its points back.
    ~GxTypedButton() override
    {
        listen(false);
        releaseLabelScrollFactor(_spriteLabel);
        GxDestroyUtil::putArray(labelOffsets);
    }

    /// In this order: the label destroyed, the events cleared (their sounds are only let go), the offsets
    /// back to the pool, the input state cleared, the stage listener removed, then the sprite's destroy.
    void destroy() override
    {
        if (_destroyed)
            return;
        GxDestroyUtil::destroy(label);
        set_label(nullptr);
        for (GxButtonEvent* event : {&onUp, &onDown, &onOver, &onOut})
            event->destroy();
        GxDestroyUtil::putArray(labelOffsets);
        labelAlphas.clear();
        currentInput = nullptr;
        input.reset();
        listen(false);
        GxSprite::destroy();
    }

    /// The sprite's update, the own input settled, then (while visible) the status from the pointers.
    void update(double elapsed) override
    {
        if (_destroyed)
            return;
        // A callback may drop the last other holder of this button.
        const std::shared_ptr<GxBasic> keepAlive = weak_from_this().lock();
        GxSprite::update(elapsed);
        input.update();
        if (!visible)
            return;
        updateButton();
        if (_destroyed)
            return;
        if (status != lastStatus)
        {
            updateStatusAnimation();
            lastStatus = status;
        }
    }

    /// The button, then its label (when visible) on the button's cameras.
    void draw() override
    {
        GxSprite::draw();
        if (_spriteLabel != nullptr && _spriteLabel->visible)
        {
            _spriteLabel->set_cameras(get_cameras());
            _spriteLabel->draw();
        }
    }

    /// Rebuilds the three status animations for the new frames.
    void graphicLoaded() override
    {
        GxSprite::graphicLoaded();
        setupAnimation("normal", NORMAL);
        setupAnimation("highlight", HIGHLIGHT);
        setupAnimation("pressed", PRESSED);
    }

    double set_x(double value) override
    {
        GxSprite::set_x(value);
        updateLabelPosition();
        return x;
    }

    double set_y(double value) override
    {
        GxSprite::set_y(value);
        updateLabelPosition();
        return y;
    }

    /// The sprite's clamped alpha, which the label follows.
    double set_alpha(double value) override
    {
        GxSprite::set_alpha(value);
        updateLabelAlpha();
        return alpha;
    }

    /// The label shares the button's scroll factor and moves to the current status's offset; null removes it
    /// (a removed label keeps a scroll factor of its own). Returns value.
    std::shared_ptr<L> set_label(std::shared_ptr<L> value)
    {
        if (_spriteLabel != nullptr && _spriteLabel != value.get())
            releaseLabelScrollFactor(_spriteLabel);
        if (value && scrollFactor != nullptr && value->scrollFactor != scrollFactor)
        {
            if (value->scrollFactor != nullptr)
                value->scrollFactor->put();
            value->scrollFactor = scrollFactor;
        }
        label = value;
        _spriteLabel = value.get();
        updateLabelPosition();
        return value;
    }

    /// Any status, firing nothing; the label's alpha follows at once, the animation at the next visible update.
    std::int32_t set_status(std::int32_t value)
    {
        status = value;
        updateLabelAlpha();
        return status;
    }

    [[nodiscard]] bool get_justReleased() const override { return input.get_justReleased(); }
    [[nodiscard]] bool get_released() const override { return input.get_released(); }
    [[nodiscard]] bool get_pressed() const override { return input.get_pressed(); }
    [[nodiscard]] bool get_justPressed() const override { return input.get_justPressed(); }

    /// Puts the button's graphic (then the label's) into the atlas and shows it from there. False, changing
    /// nothing, when the button's graphic finds no room; with a label, whether the label's found room.
    bool stampOnAtlas(GxAtlas& atlas)
    {
        if (_destroyed || !graphic)
            return false;
        const std::shared_ptr<GxNode> node = atlas.addNode(graphic->bitmap, graphic->key);
        if (!node)
            return false;
        GxPoint tileSize(frameWidth, frameHeight);
        if (const auto tiles = std::dynamic_pointer_cast<GxTileFrames>(frames); tiles && tiles->tileSize != nullptr)
            tileSize.set(tiles->tileSize->x, tiles->tileSize->y);
        const std::shared_ptr<GxTileFrames> stamped = node->getTileFrames(tileSize);
        if (!stamped)
            return false;
        set_frames(stamped);
        if (_spriteLabel == nullptr)
            return true;
        const std::shared_ptr<GxGraphic>& labelGraphic = _spriteLabel->graphic;
        const std::shared_ptr<GxNode> labelNode =
            labelGraphic ? atlas.addNode(labelGraphic->bitmap, labelGraphic->key) : nullptr;
        if (!labelNode)
            return false;
        if (const std::shared_ptr<GxImageFrame> image = labelNode->getImageFrame())
            _spriteLabel->set_frames(image);
        return true;
    }

    [[nodiscard]] std::optional<double> getNumericProperty(std::string_view name) override
    {
        if (name == "status")
            return status;
        if (name == "maxInputMovement")
            return maxInputMovement;
        return GxSprite::getNumericProperty(name);
    }

    bool setNumericProperty(std::string_view name, double value) override
    {
        if (name == "status")
            set_status(core::toInt32(value));
        else if (name == "maxInputMovement")
            maxInputMovement = value;
        else
            return GxSprite::setNumericProperty(name, value);
        return true;
    }

    // --- the steps, open to derived buttons

    /// The built-in picture cut into 80 x 20 animated frames.
    void loadDefaultGraphic() { loadGraphic(std::string(BUTTON_GRAPHIC), true, 80, 20); }

    /// An animation of that name showing the single frame min(frameIndex, numFrames - 1).
    void setupAnimation(const std::string& animationName, std::int32_t frameIndex)
    {
        if (animation)
            animation->add(animationName, {std::max(0, std::min(frameIndex, numFrames - 1))});
    }

    /// Plays the current status's animation; a status without an entry stops the animation.
    void updateStatusAnimation()
    {
        if (!animation)
            return;
        if (status >= 0 && static_cast<std::size_t>(status) < statusAnimations.size())
            animation->play(statusAnimations[static_cast<std::size_t>(status)]);
        else
            animation->play(std::nullopt);
    }

    /// The first input over the button (mouse buttons before touches) decides the status; a lifted touch over
    /// it completes a press; no input over it, or the pressing one released, returns it to normal.
    void updateButton()
    {
        bool overlap = checkMouseOverlap();
        if (!overlap)
            overlap = checkTouchOverlap();
        // A mouse release completes a press in the stage listener, never here.
        if (overlap)
            if (GxTouch* touch = currentTouch(); touch != nullptr && touch->get_justReleased())
                onUpHandler();
        if (status != NORMAL)
        {
            const IGxInput* current = liveCurrentInput();
            if (!overlap || (current != nullptr && current->get_justReleased()))
                onOutHandler();
        }
    }

    /// In the button's camera order, each of mouseButtons in order; true at the first that is over the button.
    bool checkMouseOverlap()
    {
        const GxMouse* mouse = GxG::mouse.get();
        const std::shared_ptr<GxCameraList> cameraList = get_cameras();
        if (mouse == nullptr || !cameraList)
            return false;
        for (std::size_t c = 0; c < cameraList->size(); ++c)
        {
            GxCamera* camera = (*cameraList)[c].get();
            for (std::size_t i = 0; i < mouseButtons.size(); ++i)
            {
                GxMouseButton* button = GxMouseButton::getByID(mouseButtons[i]);
                if (button != nullptr && checkInput(*mouse, button, button->justPressedPosition, camera))
                    return true;
            }
        }
        return false;
    }

    /// In the button's camera order, each touch of GxG::touches in list order; true at the first over it.
    bool checkTouchOverlap()
    {
        const std::shared_ptr<GxCameraList> cameraList = get_cameras();
        if (!GxG::touches || !cameraList)
            return false;
        for (std::size_t c = 0; c < cameraList->size(); ++c)
        {
            GxCamera* camera = (*cameraList)[c].get();
            const auto& touches = GxG::touches->list;
            for (std::size_t i = 0; i < touches.size(); ++i)
            {
                GxTouch* touch = touches[i].get();
                if (touch != nullptr && checkInput(*touch, touch, touch->justPressedPosition, camera))
                    return true;
            }
        }
        return false;
    }

    /// Whether the pointer is over the button in camera; if so the input updates the status. The pressing
    /// input no longer counts once it moved more than maxInputMovement screen pixels from where it was pressed.
    bool checkInput(const GxPointer& pointer, IGxInput* pointerInput, GxPoint* justPressedPosition, GxCamera* camera)
    {
        if (_destroyed || _point == nullptr)
            return false;
        if (maxInputMovement != std::numeric_limits<double>::infinity() && justPressedPosition != nullptr)
        {
            // The weak point goes back to the pool inside distanceTo.
            const double moved = justPressedPosition->distanceTo(pointer.getScreenPosition(nullptr, GxPoint::weak()));
            if (moved > maxInputMovement && pointerInput == currentInput)
                return false;
        }
        pointer.getWorldPosition(camera, _point);
        if (overlapsPoint(_point, true, camera))
        {
            updateStatus(pointerInput);
            return true;
        }
        return false;
    }

    /// A fresh press presses the button in any status; otherwise only a normal button changes: pressed by a
    /// held input when swiping is allowed, else highlighted.
    void updateStatus(IGxInput* pointerInput)
    {
        if (pointerInput->get_justPressed())
        {
            currentInput = pointerInput;
            onDownHandler();
        }
        else if (status == NORMAL)
        {
            if (allowSwiping && pointerInput->get_pressed())
                onDownHandler();
            else
                onOverHandler();
        }
    }

    /// Moves the label to the button's position (floored when pixelPerfectPosition) plus the status's offset;
    /// a status without an offset leaves the label where it is.
    void updateLabelPosition()
    {
        if (_spriteLabel == nullptr || status < 0 || static_cast<std::size_t>(status) >= labelOffsets.size())
            return;
        const GxPoint* labelOffset = labelOffsets[static_cast<std::size_t>(status)];
        if (labelOffset == nullptr)
            return;
        const double bx = pixelPerfectPosition ? std::floor(x) : x;
        const double by = pixelPerfectPosition ? std::floor(y) : y;
        _spriteLabel->set_x(bx + labelOffset->x);
        _spriteLabel->set_y(by + labelOffset->y);
    }

    /// Label alpha = button alpha times the status's factor; a status without a factor leaves it alone.
    void updateLabelAlpha()
    {
        if (_spriteLabel != nullptr && status >= 0 && static_cast<std::size_t>(status) < labelAlphas.size())
            _spriteLabel->set_alpha(alpha * labelAlphas[static_cast<std::size_t>(status)]);
    }

    /// The stage's "mouseUp": a visible, existing, active pressed button completes its press.
    void onUpEventListener(kit::Event&)
    {
        if (!visible || !exists || !active || status != PRESSED)
            return;
        const std::shared_ptr<GxBasic> keepAlive = weak_from_this().lock();
        onUpHandler();
    }

    void onUpHandler()
    {
        set_status(NORMAL);
        input.release();
        currentInput = nullptr;
        onUp.fire();
    }

    void onDownHandler()
    {
        set_status(PRESSED);
        input.press();
        onDown.fire();
    }

    void onOverHandler()
    {
        set_status(HIGHLIGHT);
        onOver.fire();
    }

    void onOutHandler()
    {
        set_status(NORMAL);
        input.release();
        onOut.fire();
    }

    /// Owned; write through set_label.
    std::shared_ptr<L> label;
    /// Owned, pooled: the label's position relative to the button, by status.
    std::vector<GxPoint*> labelOffsets{GxPoint::get(0, 0), GxPoint::get(0, 0), GxPoint::get(0, 1)};
    /// The label's alpha factor, by status.
    std::vector<double> labelAlphas{0.8, 1.0, 0.5};
    /// The animation played for each status.
    std::vector<std::string> statusAnimations{"normal", "highlight", "pressed"};
    /// An input already held when it reaches the button presses it.
    bool allowSwiping = true;
    /// The GxMouseButton ids that operate the button.
    std::vector<std::int32_t> mouseButtons{GxMouseButton::LEFT};
    /// Screen pixels the pressing input may move from its press point and still count; infinity: no limit.
    double maxInputMovement = std::numeric_limits<double>::infinity();
    /// Write through set_status.
    std::int32_t status = NORMAL;
    /// Fired when a press completes on the button; carries the constructor's callback.
    GxButtonEvent onUp;
    /// Fired when the button becomes pressed.
    GxButtonEvent onDown;
    /// Fired when a pointer arrives over the idle button.
    GxButtonEvent onOver;
    /// Fired when the button returns to normal without a completed press.
    GxButtonEvent onOut;
    /// The label seen as a sprite; nullptr without one.
    GxSprite* _spriteLabel = nullptr;
    /// The button's own press state.
    GxInput input{0};
    /// The mouse button or touch whose fresh press last pressed the button; not owned, cleared by onUpHandler.
    IGxInput* currentInput = nullptr;
    /// The status whose animation was last started; -1 starts one at the first visible update.
    std::int32_t lastStatus = -1;

private:
    using Listener = core::Delegate<void(kit::Event&)>;

    void listen(bool on)
    {
        // A stage that has been closed took its listeners along.
        const std::shared_ptr<kit::EventDispatcher> stage = _stage.lock();
        if (!stage)
            return;
        const Listener listener = Listener::bind(this, &GxTypedButton::onUpEventListener);
        if (on)
            stage->addEventListener(kit::MouseEvent::MOUSE_UP, listener);
        else
            stage->removeEventListener(kit::MouseEvent::MOUSE_UP, listener);
    }

    // A label let go keeps a scroll factor of its own, so that it never gives this button's point back to the
    // pool while the button still uses it.
    void releaseLabelScrollFactor(GxSprite* old)
    {
        if (old != nullptr && scrollFactor != nullptr && old->scrollFactor == scrollFactor)
            old->scrollFactor = GxPoint::get(scrollFactor->x, scrollFactor->y);
    }

    // currentInput as long as it is still one of the engine's inputs (a replaced mouse or a destroyed touch
    // manager frees them); nullptr otherwise.
    [[nodiscard]] IGxInput* liveCurrentInput() const
    {
        if (currentInput == nullptr)
            return nullptr;
        for (const std::int32_t id : {GxMouseButton::LEFT, GxMouseButton::MIDDLE, GxMouseButton::RIGHT})
            if (const GxMouseButton* button = GxMouseButton::getByID(id);
                button != nullptr && static_cast<const IGxInput*>(button) == currentInput)
                return currentInput;
        return currentTouch();
    }

    [[nodiscard]] GxTouch* currentTouch() const
    {
        if (currentInput == nullptr || !GxG::touches)
            return nullptr;
        for (const std::shared_ptr<GxTouch>& touch : GxG::touches->list)
            if (touch && static_cast<IGxInput*>(touch.get()) == currentInput)
                return touch.get();
        return nullptr;
    }

    std::weak_ptr<kit::EventDispatcher> _stage; // where the "mouseUp" listener is; not owned
};
