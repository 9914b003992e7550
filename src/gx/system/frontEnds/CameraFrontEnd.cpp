/*
 * Membership changes run through add and remove, which keep the display children, the list and the
 * IDs in step before a signal goes out; reset is built from the two. The other methods walk the
 * same shared list, which GxCamera::defaultCameras also points to. In a frame lock has to come
 * before the drawing, since it empties the draw stacks and canvases, and render and unlock then
 * work on what has been drawn since.
 */
#include "gx/system/frontEnds/CameraFrontEnd.h"

#include "gx/GxCamera.h"
#include "gx/GxG.h"
#include "gx/GxGame.h"

#include "kit/Graphics.h"
#include "kit/Sprite.h"

#include <algorithm>

CameraFrontEnd::CameraFrontEnd()
{
    GxCamera::defaultCameras = list;
}

std::shared_ptr<GxCamera> CameraFrontEnd::add(std::shared_ptr<GxCamera> camera)
{
    if (GxG::game != nullptr && camera->flashSprite)
    {
        // Inserting at the container's own index pushes the container up by one: with it at 2, the
        // sprite takes 2 and the container moves to 3, so the next camera lands above this one, as
        // in the list. A negative index becomes 0, the bottom.
        const int index = GxG::game->getChildIndex(GxG::game->_inputContainer);
        GxG::game->addChildAt(camera->flashSprite, std::max(index, 0));
    }
    list->push_back(camera);
    // Set after the append, so the third camera gets 2, and before the dispatch, so listeners see
    // the final ID.
    camera->ID = static_cast<std::int32_t>(list->size()) - 1;
    cameraAdded.dispatch(camera.get());
    return camera;
}

void CameraFrontEnd::remove(const std::shared_ptr<GxCamera>& camera, bool destroy)
{
    if (!camera)
        return;
    const auto it = std::find(list->begin(), list->end(), camera);
    if (it == list->end())
        return;
    // The sprite is taken off only while the game is its parent, as it may never have been added
    // or may have been moved elsewhere.
    if (GxG::game != nullptr && camera->flashSprite && camera->flashSprite->get_parent() == GxG::game)
        GxG::game->removeChild(camera->flashSprite);
    list->erase(it);
    // Erasing shifts the later cameras down: with index 1 of three gone, the camera with ID 2
    // becomes 1.
    for (std::size_t i = 0; i < list->size(); ++i)
        if ((*list)[i])
            (*list)[i]->ID = static_cast<std::int32_t>(i);
    // Held, so the signal's listeners still see the camera.
    const std::shared_ptr<GxCamera> removed = camera;
    if (destroy)
        removed->destroy();
    // Comes after the renumbering and the optional destroy, so listeners find the list without the
    // camera and, when destroy is set, a camera already destroyed.
    cameraRemoved.dispatch(removed.get());
}

void CameraFrontEnd::reset(std::shared_ptr<GxCamera> newCamera)
{
    // A copy, because remove erases from the list while this loop runs and takes each camera by
    // reference.
    const GxCameraList old = *list;
    for (const auto& camera : old)
        remove(camera, true);
    // Drops null entries too, which remove passes over.
    list->clear();
    if (!newCamera)
        newCamera = std::make_shared<GxCamera>(0, 0, GxG::width, GxG::height);
    add(newCamera);
    GxG::camera = newCamera;
    newCamera->ID = 0;
    GxCamera::defaultCameras = list;
}

// The walks go by index and re-read the length, so a camera appended during a walk is visited in it.

void CameraFrontEnd::flash(std::uint32_t color, double duration, const Callback& onComplete, bool force)
{
    for (std::size_t i = 0; i < list->size(); ++i)
        if (const std::shared_ptr<GxCamera> camera = (*list)[i])
            camera->flash(color, duration, onComplete, force);
}

void CameraFrontEnd::fade(std::uint32_t color, double duration, bool fadeIn, const Callback& onComplete, bool force)
{
    for (std::size_t i = 0; i < list->size(); ++i)
        if (const std::shared_ptr<GxCamera> camera = (*list)[i])
            camera->fade(color, duration, fadeIn, onComplete, force);
}

void CameraFrontEnd::shake(double intensity, double duration, const Callback& onComplete, bool force,
                           std::optional<GxAxes> axes)
{
    for (std::size_t i = 0; i < list->size(); ++i)
        if (const std::shared_ptr<GxCamera> camera = (*list)[i])
            camera->shake(intensity, duration, onComplete, force, axes);
}

void CameraFrontEnd::lock()
{
    for (std::size_t i = 0; i < list->size(); ++i)
    {
        const std::shared_ptr<GxCamera> camera = (*list)[i];
        if (!camera || !camera->exists || !camera->visible || !camera->canvas)
            continue;
        camera->clearDrawStack();
        camera->canvas->get_graphics().clear();
        // The colour is split into RGB and an alpha from 0 to 1: 0x80FF0000 fills with 0xFF0000 at
        // 128 / 255, about 0.5.
        camera->fill(camera->bgColor & 0xFFFFFF, camera->useBgAlphaBlending,
                     static_cast<double>(camera->bgColor >> 24) / 255.0);
    }
}

void CameraFrontEnd::render()
{
    for (std::size_t i = 0; i < list->size(); ++i)
    {
        const std::shared_ptr<GxCamera> camera = (*list)[i];
        if (camera && camera->exists && camera->visible)
            camera->render();
    }
}

void CameraFrontEnd::markResting()
{
    for (std::size_t i = 0; i < list->size(); ++i)
    {
        const std::shared_ptr<GxCamera> camera = (*list)[i];
        if (camera && camera->exists && camera->visible)
            camera->markResting();
    }
}

void CameraFrontEnd::unlock()
{
    for (std::size_t i = 0; i < list->size(); ++i)
    {
        const std::shared_ptr<GxCamera> camera = (*list)[i];
        if (camera && camera->exists && camera->visible)
            camera->drawFX();
    }
}

void CameraFrontEnd::update(double elapsed)
{
    for (std::size_t i = 0; i < list->size(); ++i)
    {
        const std::shared_ptr<GxCamera> camera = (*list)[i];
        // Tests active, not visible, so a hidden camera still updates.
        if (camera && camera->exists && camera->active)
            camera->update(elapsed);
    }
}

void CameraFrontEnd::resize()
{
    for (std::size_t i = 0; i < list->size(); ++i)
        if (const std::shared_ptr<GxCamera> camera = (*list)[i])
            camera->onResize();
}

std::uint32_t CameraFrontEnd::get_bgColor() const
{
    return GxG::camera ? GxG::camera->bgColor : 0xFF000000;
}

std::uint32_t CameraFrontEnd::set_bgColor(std::uint32_t value)
{
    // The length is taken once, so a camera appended during this walk keeps its own colour; the
    // second test stops the walk if the list shrinks.
    const std::size_t count = list->size();
    for (std::size_t i = 0; i < count && i < list->size(); ++i)
        if (const std::shared_ptr<GxCamera> camera = (*list)[i])
            camera->bgColor = value;
    return value;
}
