/*
 * Holds the four state flags and the optional own camera list of an engine object. destroy, kill
 * and revive change the flags through the virtual setters, so an override of a setter takes part
 * in them. Without an own list, camera lookups fall back on GxCamera::defaultCameras.
 */
#include "gx/GxBasic.h"

#include "gx/GxCamera.h"
#include "gx/util/GxStringUtil.h"
#include "gx/util/LabelValuePair.h"

void GxBasic::destroy()
{
    set_exists(false);
    _cameras = nullptr;
}

void GxBasic::kill()
{
    set_alive(false);
    set_exists(false);
}

void GxBasic::revive()
{
    set_alive(true);
    set_exists(true);
}

void GxBasic::update(double) {}

void GxBasic::draw() {}

bool GxBasic::set_visible(bool value)
{
    visible = value;
    return value;
}

bool GxBasic::set_active(bool value)
{
    active = value;
    return value;
}

bool GxBasic::set_exists(bool value)
{
    exists = value;
    return value;
}

bool GxBasic::set_alive(bool value)
{
    alive = value;
    return value;
}

std::shared_ptr<GxCameraList> GxBasic::set_cameras(std::shared_ptr<GxCameraList> value)
{
    _cameras = value;
    return value;
}

std::shared_ptr<GxCameraList> GxBasic::get_cameras() const
{
    return _cameras ? _cameras : GxCamera::defaultCameras;
}

// An own list that is empty falls through to the default cameras here, whereas get_cameras returns
// that empty list.
std::shared_ptr<GxCamera> GxBasic::get_camera() const
{
    if (_cameras && !_cameras->empty())
        return _cameras->front();
    const auto& defaults = GxCamera::defaultCameras;
    return defaults && !defaults->empty() ? defaults->front() : nullptr;
}

// An existing list is changed in place, so everyone who shares it sees the new first camera.
std::shared_ptr<GxCamera> GxBasic::set_camera(std::shared_ptr<GxCamera> value)
{
    if (!_cameras)
        _cameras = std::make_shared<GxCameraList>(GxCameraList{value});
    else if (_cameras->empty())
        _cameras->push_back(value);
    else
        _cameras->front() = value;
    return value;
}

std::string GxBasic::toString() const
{
    return GxStringUtil::getDebugString({LabelValuePair::weak("active", active), LabelValuePair::weak("visible", visible),
                                         LabelValuePair::weak("alive", alive), LabelValuePair::weak("exists", exists)});
}

const core::ClassInfo& GxBasic::CLASS_INFO()
{
    static const core::ClassInfo info = core::makeClassInfo<GxBasic>("gx.GxBasic", nullptr);
    return info;
}
