// The engine's cameras in drawing order (the first lowest), reached as GxG::cameras: it puts each camera's
// display sprite below the game's input container, keeps every camera's ID equal to its position, and applies
// the frame loop's steps and the effects to all cameras at once.
#pragma once
#include "gx/GxBasic.h"
#include "gx/util/GxAxes.h"
#include "gx/util/GxSignal.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class CameraFrontEnd
{
public:
    using Callback = std::function<void()>;

    /// An empty list, which becomes the default camera list of every object.
    CameraFrontEnd();
    CameraFrontEnd(const CameraFrontEnd&) = delete;
    CameraFrontEnd& operator=(const CameraFrontEnd&) = delete;

    /// Puts the camera's display sprite just below the game object's input container and appends the camera.
    std::shared_ptr<GxCamera> add(std::shared_ptr<GxCamera> camera);
    /// Takes the camera off the display and out of the list, destroying it when asked; a camera that is not in
    /// the list is left alone.
    void remove(const std::shared_ptr<GxCamera>& camera, bool destroy = true);
    /// Removes and destroys every camera, then adds newCamera (one of the game's size when null) as the main one.
    void reset(std::shared_ptr<GxCamera> newCamera = nullptr);
    /// flash on every camera.
    void flash(std::uint32_t color = 0xFFFFFFFF, double duration = 1, const Callback& onComplete = nullptr,
               bool force = false);
    /// fade on every camera.
    void fade(std::uint32_t color = 0xFF000000, double duration = 1, bool fadeIn = false,
              const Callback& onComplete = nullptr, bool force = false);
    /// shake on every camera.
    void shake(double intensity = 0.05, double duration = 0.5, const Callback& onComplete = nullptr, bool force = true,
               std::optional<GxAxes> axes = std::nullopt);
    /// Clears the draw stack and canvas of every drawable camera and fills its background.
    void lock();
    /// Renders the batches of every drawable camera.
    void render();
    /// Marks, in every drawable camera, where the drawing that rests ends (GxCamera::markResting).
    void markResting();
    /// Draws the flash and fade of every drawable camera.
    void unlock();
    /// update(elapsed) on every camera that exists and is active.
    void update(double elapsed);
    /// onResize() on every camera.
    void resize();

    /// The main camera's background colour, or opaque black without one.
    [[nodiscard]] std::uint32_t get_bgColor() const;
    /// Sets the background colour of every camera.
    std::uint32_t set_bgColor(std::uint32_t value);

    /// In drawing order; the same list object as the default camera list.
    std::shared_ptr<GxCameraList> list = std::make_shared<GxCameraList>();
    GxSignal1<GxCamera*> cameraAdded;
    GxSignal1<GxCamera*> cameraRemoved;
    /// Dispatched by a camera whose width or height changed.
    GxSignal1<GxCamera*> cameraResized;
    /// Only the blit render mode locks buffers; no effect here.
    bool useBufferLocking = false;
};
