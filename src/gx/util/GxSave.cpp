#include "gx/util/GxSave.h"

#include "kit/SharedObject.h"

#include "core/Error.h"

#include <cstdio>
#include <exception>

bool GxSave::bind(const std::string& slotName)
{
    destroy();
    name = slotName;
    try
    {
        _sharedObject = kit::SharedObject::getLocal(slotName);
    }
    catch (const std::exception& e)
    {
        // core::Error for a slot that cannot be read; anything else (out of memory) must not end the game either.
        std::fprintf(stderr, "gx: save slot %s cannot be opened: %s\n", slotName.c_str(), e.what());
        destroy();
        return false;
    }
    data = _sharedObject->data;
    return true;
}

bool GxSave::flush(int, CompletionCallback onComplete)
{
    if (!checkBinding())
        return false;
    _onComplete = std::move(onComplete);
    // What is written is this slot's data, even after erase() or a new record put in its place.
    _sharedObject->data = data;
    kit::SharedObjectFlushStatus status{};
    try
    {
        status = _sharedObject->flush();
    }
    catch (const core::Error& e)
    {
        // The record stays in memory, and the file keeps its last good content.
        std::fprintf(stderr, "gx: save slot %s was not written: %s\n", name.c_str(), e.what());
        return onDone(GxSaveStatus::ERROR);
    }
    return onDone(status == kit::SharedObjectFlushStatus::FLUSHED ? GxSaveStatus::SUCCESS : GxSaveStatus::PENDING);
}

bool GxSave::close(int minFileSize, CompletionCallback onComplete)
{
    _closeRequested = true;
    return flush(minFileSize, std::move(onComplete));
}

bool GxSave::erase()
{
    if (!checkBinding())
        return false;
    try
    {
        _sharedObject->clear();
    }
    catch (const core::Error& e)
    {
        std::fprintf(stderr, "gx: save slot %s was not erased: %s\n", name.c_str(), e.what());
        return false;
    }
    data = core::Dynamic::object();
    _sharedObject->data = data;
    return true;
}

void GxSave::destroy()
{
    data = core::Dynamic();
    name.clear();
    _sharedObject = nullptr;
    _onComplete = nullptr;
    _closeRequested = false;
}

bool GxSave::onDone(GxSaveStatus result)
{
    if (_onComplete)
    {
        // A copy: the callback may flush or bind again, which replaces the stored one.
        const CompletionCallback callback = _onComplete;
        callback(result == GxSaveStatus::SUCCESS);
    }
    if (_closeRequested)
        destroy();
    return result == GxSaveStatus::SUCCESS;
}
